// Proves that a layout can be emptied by the board's rule when faces are left aside: some order of
// taking two free tiles at a time removes every tile. The exact question with faces dealt belongs
// to the board; a layout that fails here can never be won, whatever faces it gets.
#pragma once

#include <utility>
#include <vector>

#include "levelcommon/TileGraph.h"

namespace LevelTools {

class LayoutSolver {
public:
    enum class Outcome { Cleared, Stuck, Undecided };

    struct Result {
        Outcome outcome = Outcome::Undecided;
        /// For Cleared: the pairs of tiles (positions in TileGraph::Tiles()) in removal order.
        std::vector<std::pair<int, int>> pairs;
        /// Search states visited; the search gives up (Undecided) past the budget.
        long nodes = 0;
    };

    static constexpr long DEFAULT_BUDGET = 200000;

    static Result Solve(const TileGraph& graph, long budget = DEFAULT_BUDGET);
    /// Free tiles of the full layout, before any move.
    static int FreeAtStart(const TileGraph& graph);
};

}  // namespace LevelTools
