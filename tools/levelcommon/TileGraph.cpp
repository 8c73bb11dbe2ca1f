/*
 * Works out once, from grid indices alone, which tiles can block which, so that IsFree needs just
 * a few bit tests for any set of remaining tiles. The constructor numbers the tiles layer by
 * layer, then fills the left, right and above lists and their reverse, the dependents. Those tile
 * numbers are also the bit positions in a TileSet. Nothing changes after construction; the caller
 * holds the state of play in the set it passes.
 */
#include "levelcommon/TileGraph.h"

#include <algorithm>
#include <stdexcept>

namespace LevelTools {
namespace {

// The nine grid points a tile covers, with the board's plain row-major arithmetic (not clamped at
// the grid's edge, so a centre in column 0 reaches the end of the row above).
bool Covers(int centre, int point, int cols) {
    // With 10 columns, centre 37 covers 26 to 28, 36 to 38 and 46 to 48.
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if (centre + dr * cols + dc == point) return true;
    return false;
}

}  // namespace

TileGraph::TileGraph(const LevelLayout& level) {
    if (level.ColNum < 1) throw std::invalid_argument("a layout needs at least one grid column");
    // TileSet has exactly this many bits, so a further tile would have none.
    if (level.TileCount() > LevelRules::MAX_TILES)
        throw std::invalid_argument("a layout holds at most " + std::to_string(LevelRules::MAX_TILES) + " tiles");
    const int cols = level.ColNum;
    std::vector<std::vector<int>> byLayer(level.IndexListPerLayerList.size());
    for (std::size_t l = 0; l < level.IndexListPerLayerList.size(); ++l) {
        for (int index : level.IndexListPerLayerList[l].LayerIndexList) {
            // The size before the push is the number the new tile is about to get.
            byLayer[l].push_back(static_cast<int>(_tiles.size()));
            // Rounds down for negative indices, where plain division rounds towards zero. With 10
            // columns, -3 gives row -((3 + 9) / 10) = -1 and column 7, so columns stay within 0 to
            // cols - 1.
            int row = index >= 0 ? index / cols : -((-index + cols - 1) / cols);
            _tiles.push_back({static_cast<int>(l), index, row, index - row * cols});
        }
    }
    const std::size_t n = _tiles.size();
    _left.resize(n);
    _right.resize(n);
    _above.resize(n);
    _dependents.resize(n);
    // A second pass, because a tile's cover lies in the next layer, which must already be
    // numbered.
    for (std::size_t l = 0; l < byLayer.size(); ++l) {
        for (int t : byLayer[l]) {
            const int centre = _tiles[t].index;
            for (int u : byLayer[l]) {
                if (u == t) continue;
                // With 10 columns, a tile at 37 is closed on the left by one at 35, and also by
                // one at 25 or 45, half a tile up or down, as each covers point 36.
                if (Covers(_tiles[u].index, centre - 1, cols)) _left[t].push_back(u);
                if (Covers(_tiles[u].index, centre + 1, cols)) _right[t].push_back(u);
            }
            if (l + 1 < byLayer.size())
                for (int u : byLayer[l + 1])
                    if (Covers(_tiles[u].index, centre, cols)) _above[t].push_back(u);
            // One tile can be in two lists: with 10 columns, a tile at 27 covers both 36 and 38
            // beside 37. The search keeps it from listing the same dependent twice.
            for (const auto* list : {&_left[t], &_right[t], &_above[t]})
                for (int u : *list)
                    if (std::find(_dependents[u].begin(), _dependents[u].end(), t) == _dependents[u].end())
                        _dependents[u].push_back(t);
        }
    }
}

// Sets bits for existing tiles and leaves the unused high bits clear, so the set becomes empty
// once every tile is removed.
TileSet TileGraph::All() const {
    TileSet all;
    for (std::size_t i = 0; i < _tiles.size(); ++i) all.set(i);
    return all;
}

bool TileGraph::IsFree(int tile, const TileSet& remaining) const {
    // "Left" here means still on the board, not the left side. An empty list gives false, so a
    // side without neighbours is open.
    auto anyLeft = [&](const std::vector<int>& list) {
        return std::any_of(list.begin(), list.end(), [&](int u) { return remaining.test(u); });
    };
    if (anyLeft(_left[tile]) && anyLeft(_right[tile])) return false;
    return !anyLeft(_above[tile]);
}

}  // namespace LevelTools
