#include "levelgen/LevelPlanner.h"

#include <algorithm>
#include <cmath>

#include "levelcommon/LevelRules.h"
#include "levelgen/GenRandom.h"
#include "levelgen/ShapeLibrary.h"

namespace LevelTools {
namespace {

double Lerp(double a, double b, double t) { return a + (b - a) * std::clamp(t, 0.0, 1.0); }

// The prologue teaches one thing at a time: one layer, then a second, then flowers from level 6,
// and ends on a small pagoda.
struct PrologueLevel {
    const char* shape;
    int tiles, minLayers, maxLayers, flowers;
};
constexpr PrologueLevel PROLOGUE[] = {
    {"pyramid", 8, 1, 1, 0},   {"cross", 12, 1, 1, 0},   {"pyramid", 14, 2, 2, 0}, {"heart", 16, 1, 2, 0},
    {"terraces", 18, 2, 2, 0},   {"arrow", 20, 2, 2, 1},   {"diamond", 22, 2, 2, 1}, {"letter", 24, 2, 2, 1},
    {"ring", 28, 2, 2, 1}, {"pagoda", 30, 2, 2, 1},
};
constexpr int PROLOGUE_LEVELS = static_cast<int>(sizeof(PROLOGUE) / sizeof(PROLOGUE[0]));

}  // namespace

std::vector<LevelPlan> LevelPlanner::Plan(std::uint64_t seed, int count) {
    std::vector<LevelPlan> plans;
    for (int level = 1; level <= std::min(count, PROLOGUE_LEVELS); ++level) {
        const PrologueLevel& p = PROLOGUE[level - 1];
        LevelPlan plan;
        plan.level = level;
        plan.shape = p.shape;
        plan.targetTiles = p.tiles;
        plan.minTiles = std::max(8, p.tiles - 4);
        plan.maxTiles = std::min(30, p.tiles + 4);
        plan.minLayers = p.minLayers;
        plan.maxLayers = p.maxLayers;
        plan.flowerNum = p.flowers;
        plan.pairsPerFace = 2.0;
        plan.secondsPerPair = 6.0;
        plans.push_back(plan);
    }

    // Shapes for the chapters: every shape once per bag, bags shuffled, no shape twice running.
    GenRandom bags(GenRandom::Derive(seed, 0xBA65));
    std::vector<std::string> sequence;
    while (static_cast<int>(sequence.size()) < count) {
        std::vector<std::string> bag;
        for (const ShapeInfo& shape : ShapeLibrary::All()) bag.push_back(shape.name);
        bags.Shuffle(bag);
        if (!sequence.empty() && bag.front() == sequence.back()) std::swap(bag.front(), bag.back());
        sequence.insert(sequence.end(), bag.begin(), bag.end());
    }

    for (int level = PROLOGUE_LEVELS + 1; level <= count; ++level) {
        LevelPlan plan;
        plan.level = level;
        plan.shape = sequence[static_cast<std::size_t>(level - PROLOGUE_LEVELS - 1)];
        double target;
        if (level < 100) {  // chapter 1: two layers rising to four
            const double t = (level - 11) / 88.0;
            target = Lerp(32, 88, t);
            plan.maxLayers = 2 + static_cast<int>(t * 2.99);
            plan.flowerNum = level < 50 ? 1 : 2;
            plan.pairsPerFace = Lerp(2.0, 1.7, t);
            plan.secondsPerPair = Lerp(5.5, 4.5, t);
        } else if (level < 200) {  // chapter 2: three to five layers
            const double t = (level - 100) / 99.0;
            target = Lerp(84, 120, t);
            plan.maxLayers = 3 + static_cast<int>(std::lround(t * 2));
            plan.flowerNum = level < 150 ? 2 : 3;
            plan.pairsPerFace = Lerp(1.7, 1.5, t);
            plan.secondsPerPair = Lerp(4.3, 3.6, t);
        } else {  // chapter 3 and beyond: four to six layers, up to a full pool
            const double t = (level - 200) / 99.0;
            target = Lerp(112, 140, t);
            plan.maxLayers = 4 + static_cast<int>(std::lround(t * 2));
            plan.flowerNum = level < 250 ? 3 : 4;
            plan.pairsPerFace = Lerp(1.5, 1.35, t);
            plan.secondsPerPair = Lerp(3.5, 3.0, t);
        }
        plan.minLayers = std::max(2, plan.maxLayers - 1);
        if (level % 5 == 0) target *= 0.85;  // a breather
        if (level % 10 == 9) target *= 1.06;  // a showpiece
        // The last level of each chapter is its grand finale.
        if (level == 99) plan.shape = "pagoda";
        if (level == 199) plan.shape = "fortress";
        if (level == 299) plan.shape = "pyramid";
        plan.targetTiles = std::min(LevelRules::MAX_TILES, static_cast<int>(std::lround(target)));
        plan.minTiles = static_cast<int>(std::lround(plan.targetTiles * 0.85));
        plan.maxTiles = std::min(LevelRules::MAX_TILES, static_cast<int>(std::lround(plan.targetTiles * 1.15)));
        plans.push_back(plan);
    }
    return plans;
}

int LevelPlanner::ColorNumFor(const LevelPlan& plan, int tiles) {
    const int ordinaryPairs = (tiles - 2 * plan.flowerNum) / 2;
    if (ordinaryPairs <= 0) return 0;
    const int faces = static_cast<int>(std::lround(ordinaryPairs / plan.pairsPerFace));
    return std::clamp(faces, 1, std::min(LevelRules::ALL_COLORS_NUM, ordinaryPairs));
}

int LevelPlanner::FullStarTimeFor(const LevelPlan& plan, int tiles, int layers) {
    const double seconds = 15.0 + (tiles / 2) * plan.secondsPerPair + 3.0 * (layers - 1);
    return static_cast<int>(std::lround(seconds / 5.0)) * 5;
}

}  // namespace LevelTools
