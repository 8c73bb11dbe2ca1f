// Decides exactly whether a board can be emptied under the game's rules, faces known: a tile is
// free when one side is open on its layer and nothing of the next layer covers its centre, and
// two free tiles go together when their faces pair. Depth-first over free pairs, with a table of
// positions known to jam, moves that can be shown never to matter left out, positions shown
// hopeless without search cut off, and a node budget past which the answer is "unknown".
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "analysis/BoardSnapshot.h"

class BoardSolver {
public:
    enum class Verdict { Solvable, Unsolvable, Unknown };

    struct Result {
        Verdict verdict = Verdict::Unknown;
        /// For Solvable: the pairs to take, as positions in the snapshot's tiles, in order.
        std::vector<std::pair<int, int>> pairs;
        /// Search positions visited; past the budget the search stops with Unknown.
        long nodes = 0;
    };

    /// A position costs from a microsecond to some tens of them. The game's own deals of the
    /// shipped levels need at most a few thousand; a handful of the loader's plain deals would
    /// need more than this and are left unknown.
    static constexpr long DEFAULT_BUDGET = 400000;

    /// Works the board's rule out once for this snapshot. Throws std::invalid_argument on a board
    /// the game could not hold (a centre outside the grid, two tiles on one centre, a face out of
    /// range, more tiles than the board's pool).
    explicit BoardSolver(const BoardSnapshot& snapshot);
    ~BoardSolver();
    BoardSolver(const BoardSolver&) = delete;
    BoardSolver& operator=(const BoardSolver&) = delete;

    Result Solve(long budget = DEFAULT_BUDGET) const;

    int TileCount() const;
    /// Whether a tile (a position in the snapshot's tiles) is free when only the tiles marked in
    /// `remaining` are left on the board; `remaining` has one entry per tile.
    bool IsFree(int tile, const std::vector<bool>& remaining) const;

    static const char* Name(Verdict verdict);

    /// The rule worked out for one snapshot; opaque outside the solver's source.
    struct Model;

private:
    std::unique_ptr<const Model> _model;
};
