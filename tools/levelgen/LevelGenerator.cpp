/*
 * Builds a numbered set of tile boards from one seed and writes them out as level files. BuildAll
 * goes through the levels in ascending order and passes BuildOne a running record of outlines,
 * names, shape counts and the previous level's shape and size. ShapeOrder lists the shapes to try;
 * for each, BuildOne makes a stack for every size, depth and variant, scores those that meet the
 * plan and tests them from the lowest score up until one passes. What a level becomes depends on
 * that record, so levels cannot be built out of order.
 */
#include "levelgen/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "levelcommon/LevelChecks.h"
#include "levelcommon/LevelFile.h"
#include "levelcommon/LevelRules.h"
#include "levelcommon/LevelSetChecker.h"
#include "levelgen/GenRandom.h"
#include "levelgen/LevelPlanner.h"
#include "levelgen/ShapeLibrary.h"
#include "levelgen/StackOps.h"

namespace LevelTools {
namespace {

constexpr int VARIANTS = 3;
// The limit holds per shape. Candidates dropped because their outline is already in the set do not
// count towards it.
constexpr std::size_t CANDIDATES_CHECKED = 24;

// Makes the tile count even by taking tiles that carry nothing, preferring a tile on the middle
// column (so a symmetric shape stays symmetric) high up in the stack.
void MakeEven(Stack& stack) {
    // The count is taken again after each removal, since Settle runs in between and it is the
    // settled stack that has to be even.
    while (StackOps::Count(stack) % 2 != 0) {
        int minC = 1 << 30, maxC = -(1 << 30);
        for (const Cells& layer : stack)
            for (const Cell& p : layer) minC = std::min(minC, p.c), maxC = std::max(maxC, p.c);
        int bestLayer = -1, bestScore = 1 << 30;
        Cell best{};
        for (int l = static_cast<int>(stack.size()) - 1; l >= 0; --l)
            for (const Cell& p : stack[static_cast<std::size_t>(l)]) {
                // Positions are in half-tile steps, so a tile one layer up and at most one step
                // away in both directions overlaps this one and rests on it.
                bool carries = l + 1 < static_cast<int>(stack.size()) &&
                               std::any_of(stack[l + 1].begin(), stack[l + 1].end(), [&](const Cell& q) {
                                   return std::abs(q.r - p.r) <= 1 && std::abs(q.c - p.c) <= 1;
                               });
                if (carries) continue;
                // The lowest score wins. In a stack of three layers a free tile on the middle
                // column scores 10 on top and 30 at the bottom, while one off that column scores
                // at least 1010, so symmetry outweighs height. Comparing 2 * c with the sum avoids
                // halving: with columns 0 to 7 no tile is in the middle and all get the 1000.
                const int score = (2 * p.c == minC + maxC ? 0 : 1000) + (static_cast<int>(stack.size()) - l) * 10;
                if (score < bestScore) bestScore = score, bestLayer = l, best = p;
            }
        if (bestLayer < 0) return;
        stack[static_cast<std::size_t>(bestLayer)].erase(best);
        StackOps::Settle(stack);
    }
}

// Tiles at (0,0) and (0,2) on one layer give "0,0;0,2;|". The separators keep 1,12 apart from
// 11,2, and equal layers give equal text because Cells is walked in its own sorted order.
std::string Fingerprint(const Stack& stack) {
    std::string print;
    for (const Cells& layer : stack) {
        for (const Cell& p : layer) print += std::to_string(p.r) + "," + std::to_string(p.c) + ";";
        print += "|";
    }
    return print;
}

// To thousandths, divided back so the file shows the short decimal (-2.28, not -2.2800000000000002).
double RoundToThousandths(double value) { return std::round(value * 1000.0) / 1000.0; }

struct Candidate {
    int score;
    int order;
    Stack stack;
    std::string recipe;
    int size;
};

// Size and depth are the values asked of the shape, not what came out, so "60:cat:3:2:1" together
// with the seed names one build. Refused recipes are matched as whole strings, so a change of
// format would make an existing record match nothing.
std::string Recipe(int level, const std::string& shape, int size, int depth, int variant) {
    return std::to_string(level) + ":" + shape + ":" + std::to_string(size) + ":" + std::to_string(depth) + ":" +
           std::to_string(variant);
}

}  // namespace

LevelGenerator::LevelGenerator(std::uint64_t seed, int count)
    : _seed(seed), _count(count), _plans(LevelPlanner::Plan(count)) {}

LevelLayout LevelGenerator::ToLayout(const Stack& stack, const LevelPlan& plan) {
    int maxR = 0, maxC = 0;
    for (const Cells& layer : stack)
        for (const Cell& p : layer) maxR = std::max(maxR, p.r), maxC = std::max(maxC, p.c);
    LevelLayout level;
    level.LevelID = plan.level;
    // A tile covers two half steps, so one at column 8 reaches into column 9 and the grid needs 10
    // columns. A tile at row 2, column 4 then gets index 2 * 10 + 4 = 24. This needs coordinates
    // counted from zero, which is why BuildOne normalises the stack first.
    level.RowNum = maxR + 2;
    level.ColNum = maxC + 2;
    level.LayerNum = static_cast<int>(stack.size());
    for (std::size_t l = 0; l < stack.size(); ++l) {
        LevelLayer layer;
        layer.LayerID = static_cast<int>(l);
        for (const Cell& p : stack[l]) layer.LayerIndexList.push_back(p.r * level.ColNum + p.c);  // row-major order
        level.IndexListPerLayerList.push_back(std::move(layer));
    }
    const int tiles = level.TileCount();
    // Leaves at least one ordinary pair: a board of 8 tiles has 4 pairs, so at most 3 are flowers.
    // The reduced number goes into a copy of the plan, because ColorNumFor works out the ordinary
    // pairs from the plan's flowerNum.
    level.FlowerNum = std::min(plan.flowerNum, tiles / 2 - 1);
    LevelPlan counted = plan;
    counted.flowerNum = level.FlowerNum;
    level.ColorNum = LevelPlanner::ColorNumFor(counted, tiles);
    level.CanPairNum = tiles / 2;
    level.FullStarTime = LevelPlanner::FullStarTimeFor(plan, tiles, level.LayerNum);
    auto [cx, cy] = LevelChecks::DrawnCentre(level);
    level.GridOffsetX = RoundToThousandths(-cx) + 0.0;  // + 0.0 turns a negative zero into zero
    level.GridOffsetY = RoundToThousandths(-cy) + 0.0;
    return level;
}

std::set<std::string> LevelGenerator::ReadRefused(const std::string& text) {
    std::set<std::string> recipes;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string recipe;
        // A blank line yields no word and is skipped. Whatever follows the first word is ignored,
        // so a recipe can carry a note.
        if (words >> recipe && recipe[0] != '#') recipes.insert(recipe);
    }
    return recipes;
}

std::vector<LevelGenerator::Built> LevelGenerator::BuildAll(int upTo) const {
    // BuildOne indexes _plans by level - 1 without a check of its own, so the range is settled
    // here.
    if (upTo < 1 || upTo > _count) throw std::out_of_range("level " + std::to_string(upTo) + " is not in the set");
    SetSoFar soFar;
    std::vector<Built> built;
    for (int level = 1; level <= upTo; ++level) {
        built.push_back(BuildOne(level, soFar));
        soFar.previousShape = built.back().shape;
        soFar.previousTiles = built.back().layout.TileCount();
    }
    return built;
}

std::string LevelGenerator::Outline(const Stack& stack) {
    if (stack.empty()) return {};
    Stack bottom{stack.front()};
    StackOps::Normalise(bottom);
    return Fingerprint(bottom);
}

bool LevelGenerator::PlainRectangle(const Cells& layer) {
    if (layer.empty()) return false;
    int minR = layer.begin()->r, maxR = minR, minC = layer.begin()->c, maxC = minC;
    for (const Cell& p : layer) {
        if ((p.r - layer.begin()->r) % 2 != 0 || (p.c - layer.begin()->c) % 2 != 0) return false;  // half-tile steps
        minR = std::min(minR, p.r), maxR = std::max(maxR, p.r), minC = std::min(minC, p.c), maxC = std::max(maxC, p.c);
    }
    // With distinct tiles on one grid, a full rectangle has exactly as many as its bounds hold:
    // rows 0 to 2 and columns 0 to 4 hold 2 * 3 = 6, and a hole leaves 5. A single tile counts as
    // a rectangle.
    return static_cast<int>(layer.size()) == ((maxR - minR) / 2 + 1) * ((maxC - minC) / 2 + 1);
}

std::vector<std::string> LevelGenerator::ShapeOrder(int level, const LevelPlan& plan, const SetSoFar& soFar) const {
    // The planned shape first; then the shapes used least so far, in an order of this level's own,
    // so the whole library takes its turn before any shape comes back.
    std::vector<std::string> others;
    for (const ShapeInfo& shape : ShapeLibrary::All())
        if (plan.shape != shape.name && !shape.reserved) others.push_back(shape.name);
    // The salt depends on the level alone, so the shuffle does not change with what earlier levels
    // drew.
    GenRandom order(GenRandom::Derive(_seed, 0xF00D0000u + static_cast<std::uint64_t>(level)));
    order.Shuffle(others);
    auto uses = [&](const std::string& name) {
        auto it = soFar.uses.find(name);
        return it == soFar.uses.end() ? 0 : it->second;
    };
    // Both this sort and the partition after it must be stable, or the shuffled order among
    // equally used shapes would be lost. The shuffle fish, bird, cat with fish used once becomes
    // bird, cat, fish; if bird was the previous shape, it ends as cat, fish, bird.
    std::stable_sort(others.begin(), others.end(), [&](const std::string& a, const std::string& b) { return uses(a) < uses(b); });
    // Falling back to the previous level's shape would put two alike side by side.
    std::stable_partition(others.begin(), others.end(), [&](const std::string& name) { return name != soFar.previousShape; });
    std::vector<std::string> shapes;
    if (!plan.shape.empty()) shapes.push_back(plan.shape);
    shapes.insert(shapes.end(), others.begin(), others.end());
    return shapes;
}

LevelGenerator::Built LevelGenerator::BuildOne(int level, SetSoFar& soFar) const {
    LevelPlan plan = _plans[static_cast<std::size_t>(level - 1)];
    // After a level of 60 tiles the upper bound is at most 58. The lower bound comes down with it
    // so that the range never turns empty.
    if (plan.breather && soFar.previousTiles > 0) {
        plan.maxTiles = std::min(plan.maxTiles, soFar.previousTiles - 2);
        plan.minTiles = std::min(plan.minTiles, plan.maxTiles);
    }
    const bool prologue = level <= LevelPlanner::PROLOGUE_LEVELS;
    for (const std::string& name : ShapeOrder(level, plan, soFar)) {
        const ShapeInfo& shape = ShapeLibrary::Find(name);
        const std::uint64_t shapeSalt = static_cast<std::uint64_t>(ShapeLibrary::IndexOf(name));
        std::vector<Candidate> candidates;
        int order = 0;
        for (int size = 0; size <= shape.maxSize; ++size)
            for (int depth = plan.minLayers; depth <= plan.maxLayers; ++depth)
                for (int variant = 0; variant < VARIANTS; ++variant) {
                    const std::uint64_t salt = static_cast<std::uint64_t>(level) * 1000003u + shapeSalt * 10007u +
                                               static_cast<std::uint64_t>(size) * 101u +
                                               static_cast<std::uint64_t>(depth) * 11u +
                                               static_cast<std::uint64_t>(variant);
                    // Each candidate gets a generator of its own, so its draws do not depend on
                    // how many candidates came before it.
                    GenRandom random(GenRandom::Derive(_seed, salt));
                    Stack stack = shape.build(size, depth, random);
                    StackOps::Settle(stack);
                    const bool trimmed = StackOps::Count(stack) % 2 != 0;
                    MakeEven(stack);
                    StackOps::Normalise(stack);
                    // Measured on the finished stack, since a shape can run out of tiles before
                    // the depth asked for.
                    const int layers = static_cast<int>(stack.size()), tiles = StackOps::Count(stack);
                    if (layers < plan.minLayers || layers > plan.maxLayers) continue;
                    if (tiles < plan.minTiles || tiles > plan.maxTiles || tiles % 2 != 0) continue;
                    if (StackOps::SpanCols(stack) > LevelRules::MAX_CENTRE_SPAN_COLS ||
                        StackOps::SpanRows(stack) > LevelRules::MAX_CENTRE_SPAN_ROWS)
                        continue;
                    // After the prologue a plain rectangle has no character of its own.
                    if (!prologue && PlainRectangle(stack.front())) continue;
                    // A shape that came out even by itself is nicer than one with a tile taken off, and
                    // a very long or very flat board reads badly on a portrait screen.
                    const double width = StackOps::SpanCols(stack) * LevelRules::CARDS_HALFWIDTH +
                                         2 * LevelRules::CARDS_HALFWIDTH;
                    const double height = StackOps::SpanRows(stack) * LevelRules::CARDS_HALFHEIGHT +
                                          2 * LevelRules::CARDS_HALFHEIGHT;
                    const bool awkward = width / height < 0.45 || width / height > 1.6;
                    // The flatter board of two alike, but the deeper for a showpiece.
                    const int deeper = 3 * (plan.showpiece ? plan.maxLayers - layers : layers - plan.minLayers);
                    // The lowest score wins, in units of one tile off target. With a target of 60
                    // and at least 2 layers, a trimmed board of 62 tiles on 3 layers scores 2 + 3
                    // + 3 = 8 and loses to an untrimmed one of 66 tiles on 2 layers, which scores
                    // 6.
                    candidates.push_back({std::abs(tiles - plan.targetTiles) + (trimmed ? 3 : 0) + (awkward ? 4 : 0) + deeper,
                                          order++, std::move(stack), Recipe(level, shape.name, size, depth, variant), size});
                }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
        std::size_t checked = 0;
        for (std::size_t i = 0; i < candidates.size() && checked < CANDIDATES_CHECKED; ++i) {
            // No two levels share a bottom outline: a mirrored or resized figure is a new one.
            const std::string outline = Outline(candidates[i].stack);
            if (soFar.outlines.count(outline)) continue;
            ++checked;
            LevelLayout layout = ToLayout(candidates[i].stack, plan);
            LevelChecks::Options options;
            options.expectedLevelId = level;
            if (!LevelChecks::Check(layout, LevelFile::FileName(level), options).empty()) continue;
            const std::string& recipe = candidates[i].recipe;
            // The record is consulted first, so the judge is never asked about a recipe already
            // refused. With no judge set, passing the checks is enough.
            if (_refused.count(recipe) || (_judge && !_judge(layout, recipe))) continue;
            // The record changes only once a candidate is accepted, so rejected ones use up no
            // outline, name or turn.
            soFar.outlines.insert(outline);
            int& uses = soFar.uses[shape.name];
            layout.LevelName = UniqueName(shape.Title(uses, candidates[i].size), soFar.names);
            ++uses;
            return {std::move(layout), shape.name, recipe};
        }
    }
    throw std::runtime_error("no shape makes level " + std::to_string(level) + " (" +
                             std::to_string(plan.targetTiles) + " tiles on " + std::to_string(plan.minLayers) + " to " +
                             std::to_string(plan.maxLayers) + " layers)");
}

std::string LevelGenerator::UniqueName(const std::string& title, std::set<std::string>& taken) {
    static const char* const NUMERALS[] = {" II", " III", " IV", " V", " VI", " VII", " VIII", " IX", " X", " XI", " XII"};
    std::string name = title;
    for (const char* numeral : NUMERALS) {
        // With "Fox" and "Fox II" taken, the name moves on to "Fox III" and the loop stops there.
        if (!taken.count(name)) break;
        name = title + numeral;
    }
    taken.insert(name);
    return name;
}

void LevelGenerator::WriteAll(const std::filesystem::path& folder, std::vector<Built>* built) const {
    // The whole set is built before the first file is opened, so a level that cannot be made
    // leaves the folder untouched.
    std::vector<Built> levels = BuildAll(_count);
    for (const Built& one : levels) {
        const std::string name = LevelFile::FileName(one.layout.LevelID);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out << LevelFile::Write(one.layout);
        if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
    }
    if (built) *built = std::move(levels);
    std::ofstream index(folder / "levels.dat", std::ios::binary | std::ios::trunc);
    index << LevelSetChecker::IndexText(_count);
    if (!index) throw std::runtime_error("cannot write " + (folder / "levels.dat").string());
}

}  // namespace LevelTools
