// The shape of the whole set: a prologue of ten small teaching levels, then chapters 1 to 3 that
// rise smoothly in tiles and depth, with an easier level every fifth and a showpiece every tenth,
// and shapes dealt from shuffled bags so none repeats back to back.
#pragma once

#include <cstdint>
#include <vector>

#include "levelgen/LevelPlan.h"

namespace LevelTools {

class LevelPlanner {
public:
    /// Plans for levels 1 to `count`.
    static std::vector<LevelPlan> Plan(std::uint64_t seed, int count);
    /// ColorNum for a level of `tiles` tiles under its plan.
    static int ColorNumFor(const LevelPlan& plan, int tiles);
    /// FullStarTime in seconds, a multiple of five.
    static int FullStarTimeFor(const LevelPlan& plan, int tiles, int layers);
};

}  // namespace LevelTools
