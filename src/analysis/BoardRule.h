// The board's free-tile rule worked out once for a snapshot, so it can be asked again and again
// as tiles leave: a tile is blocked when both points beside its centre on its layer count more
// than one tile, or when its centre counts any tile of the next layer. The counts are kept as the
// board keeps them, including the points outside the grid that it counts by its own history.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "analysis/BoardSnapshot.h"

class BoardRule {
public:
    /// Counted points are numbered 0 … PointCount()−1; a count vector holds one raw number per
    /// point, which may fall below zero where the board would stop at zero.
    using Counts = std::vector<int>;

    /// Throws std::invalid_argument on a board the game could not hold (a centre outside the
    /// grid, two tiles on one centre, a face out of range, more tiles than the board's pool).
    explicit BoardRule(const BoardSnapshot& snapshot);

    int TileCount() const { return static_cast<int>(_watch.size()); }
    int PointCount() const { return static_cast<int>(_start.size()); }

    /// The counts with only the tiles marked in `remaining` (one entry per tile) left.
    Counts CountsFor(const std::vector<bool>& remaining) const;
    /// The counts of the snapshot itself, every tile present.
    Counts StartCounts() const { return _start; }
    bool IsFree(int tile, const Counts& counts) const {
        const auto& [left, right, above] = _watch[tile];
        if (Effective(counts[left]) > 1 && Effective(counts[right]) > 1) return false;
        return Effective(counts[above]) == 0;
    }
    /// Counts as the board lowers them when `tile` leaves, and raises them when it comes back.
    void Take(int tile, Counts& counts) const {
        for (int p : _touches[tile]) --counts[p];
    }
    void PutBack(int tile, Counts& counts) const {
        for (int p : _touches[tile]) ++counts[p];
    }
    /// Whether `tile` is free with nobody left but itself and `other` (−1 for none). Freedom only
    /// grows as tiles leave, so a tile not free so is never free while `other` remains.
    bool IsFreeWith(int tile, int other) const;
    /// Other tiles whose freedom reads a point this tile covers: only they can change when it leaves.
    const std::vector<int>& Dependents(int tile) const { return _dependents[tile]; }

private:
    static int Effective(int raw) { return raw > 0 ? raw : 0; }

    std::vector<int> _start;                       // per point: the board's count in the snapshot
    std::vector<int> _bottom;                      // per point: the count once every tile has left
    std::vector<bool> _lowers;                     // per point: lowered when a covering tile leaves (not below 0)
    std::vector<std::vector<std::pair<int, int>>> _coverers;  // per point: (tile, how many of its nine points land here)
    std::vector<std::array<int, 3>> _watch;        // per tile: left side, right side, centre on the layer above
    std::vector<std::vector<int>> _touches;        // per tile: points it lowers when it leaves, repeated by multiplicity
    std::vector<std::vector<int>> _dependents;
};
