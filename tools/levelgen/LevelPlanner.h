// The shape of the whole set: a prologue of ten small teaching levels, then chapters 1 to 3 that
// rise smoothly in tiles and depth, with an easier level every fifth, a showpiece every tenth and
// the chapter's largest board as its last level. The generator picks the shapes of the others.
#pragma once

#include <cstdint>
#include <vector>

#include "levelgen/LevelPlan.h"

namespace LevelTools {

class LevelPlanner {
public:
    static constexpr int PROLOGUE_LEVELS = 10;

    /// Plans for levels 1 to `count`.
    static std::vector<LevelPlan> Plan(int count);
    /// ColorNum for a level of `tiles` tiles under its plan.
    static int ColorNumFor(const LevelPlan& plan, int tiles);
    /// FullStarTime in seconds, a multiple of five.
    static int FullStarTimeFor(const LevelPlan& plan, int tiles, int layers);
};

}  // namespace LevelTools
