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
// and ends on its largest board, a small pagoda.
struct PrologueLevel {
    const char* shape;
    int tiles, minLayers, maxLayers, flowers;
};
constexpr PrologueLevel PROLOGUE[] = {
    {"pyramid", 8, 1, 1, 0},   {"cross", 12, 1, 1, 0},   {"pyramid", 14, 2, 2, 0}, {"heart", 16, 1, 2, 0},
    {"terraces", 18, 2, 2, 0},   {"star", 20, 2, 2, 1},   {"diamond", 22, 2, 2, 1}, {"bell", 24, 2, 2, 1},
    {"ring", 24, 2, 2, 1}, {"pagoda", 26, 2, 2, 1},
};
static_assert(sizeof(PROLOGUE) / sizeof(PROLOGUE[0]) == LevelPlanner::PROLOGUE_LEVELS);

// The last level of each chapter is its showpiece: the largest board of the chapter, on a motif
// kept for it, and the deepest, its upper layers a figure of their own. No other level of the
// chapter may come as large.
struct Finale {
    int level;
    const char* shape;
    int minTiles, maxTiles;
    int layers;  // as deep as the chapter goes, or a layer deeper
};
constexpr Finale FINALES[] = {{99, "pavilion", 100, 116, 4}, {199, "castle", 130, 140, 5}, {299, "temple", 130, 140, 5}};

const Finale* FinaleOf(int level) {
    for (const Finale& finale : FINALES)
        if (level == finale.level) return &finale;
    return nullptr;
}
// The most tiles another level of the chapter may have: a little under its finale.
int ChapterCap(int level) {
    for (const Finale& finale : FINALES)
        if (level < finale.level) return finale.minTiles - 2;
    return LevelRules::MAX_TILES;
}

}  // namespace

std::vector<LevelPlan> LevelPlanner::Plan(int count) {
    std::vector<LevelPlan> plans;
    for (int level = 1; level <= std::min(count, PROLOGUE_LEVELS); ++level) {
        const PrologueLevel& p = PROLOGUE[level - 1];
        LevelPlan plan;
        plan.level = level;
        plan.shape = p.shape;
        plan.targetTiles = p.tiles;
        // The prologue ends on its largest board.
        const int last = PROLOGUE[PROLOGUE_LEVELS - 1].tiles;
        plan.minTiles = level == PROLOGUE_LEVELS ? last - 2 : std::max(8, p.tiles - 4);
        plan.maxTiles = level == PROLOGUE_LEVELS ? last : std::min(last - 2, p.tiles + 4);
        plan.minLayers = p.minLayers;
        plan.maxLayers = p.maxLayers;
        plan.flowerNum = p.flowers;
        plan.pairsPerFace = 2.0;
        plan.secondsPerPair = 6.0;
        plans.push_back(plan);
    }

    for (int level = PROLOGUE_LEVELS + 1; level <= count; ++level) {
        LevelPlan plan;
        plan.level = level;
        double target;
        // Depth makes a board hard far more than its size does: each chapter starts low and rises
        // a layer or two, and the generator takes the flatter of two boards alike in size.
        if (level < 100) {  // chapter 1: two layers rising to three
            const double t = (level - 11) / 88.0;
            target = Lerp(32, 88, t);
            plan.maxLayers = 2 + static_cast<int>(t * 1.99);
            plan.flowerNum = level < 50 ? 1 : 2;
            plan.pairsPerFace = Lerp(6.0, 4.0, t);
                plan.secondsPerPair = Lerp(5.5, 4.5, t);
        } else if (level < 200) {  // chapter 2: two to four layers
            const double t = (level - 100) / 99.0;
            target = Lerp(84, 120, t);
            plan.maxLayers = 2 + static_cast<int>(std::lround(t * 2));
            plan.flowerNum = level < 150 ? 2 : 3;
            plan.pairsPerFace = Lerp(6.0, 4.0, t);
                plan.secondsPerPair = Lerp(4.3, 3.6, t);
        } else {  // chapter 3 and beyond: three to five layers, up to a full pool
            const double t = (level - 200) / 99.0;
            target = Lerp(96, 128, t);
            plan.maxLayers = 3 + static_cast<int>(std::lround(t * 2));
            plan.flowerNum = level < 250 ? 3 : 4;
            plan.pairsPerFace = Lerp(5.5, 4.0, t);
                plan.secondsPerPair = Lerp(3.5, 3.0, t);
        }
        plan.minLayers = std::max(2, plan.maxLayers - 1);
        plan.breather = level % 5 == 0;
        if (plan.breather) target *= 0.85;
        if (level % 10 == 9) target *= 1.06;  // a showpiece
        plan.targetTiles = std::min(ChapterCap(level), static_cast<int>(std::lround(target)));
        plan.minTiles = static_cast<int>(std::lround(plan.targetTiles * 0.85));
        plan.maxTiles = std::min(ChapterCap(level), static_cast<int>(std::lround(plan.targetTiles * 1.15)));
        if (const Finale* finale = FinaleOf(level)) {
            plan.shape = finale->shape;
            plan.minTiles = finale->minTiles;
            plan.maxTiles = finale->maxTiles;
            plan.targetTiles = finale->maxTiles;
            plan.minLayers = finale->layers - 1;
            plan.maxLayers = finale->layers;
            plan.showpiece = true;
        }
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
