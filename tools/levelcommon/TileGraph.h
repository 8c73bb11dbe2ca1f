// The free-tile rule of the board worked out once per layout: for every tile, which tiles of its own
// layer close its left and right sides and which tiles of the next layer cover its centre. A tile
// is free when one side is open and nothing of the next layer covers it. Faces play no part here.
#pragma once

#include <bitset>
#include <vector>

#include "levelcommon/LevelLayout.h"
#include "levelcommon/LevelRules.h"

namespace LevelTools {

/// One bit per tile of a TileGraph: the tiles still on the board.
using TileSet = std::bitset<LevelRules::MAX_TILES>;

class TileGraph {
public:
    struct Tile {
        int layer = 0;
        int index = 0;  // grid index of the centre
        int row = 0;
        int col = 0;
    };

    /// Needs ColNum >= 1 and at most MAX_TILES tiles (throws std::invalid_argument otherwise).
    explicit TileGraph(const LevelLayout& level);

    const std::vector<Tile>& Tiles() const { return _tiles; }
    int Count() const { return static_cast<int>(_tiles.size()); }
    TileSet All() const;

    /// The board's rule: blocked when both sides are closed by tiles still present, or when a tile
    /// of the next layer still present covers the centre. Layers further up are not consulted.
    bool IsFree(int tile, const TileSet& remaining) const;
    /// Tiles whose freedom depends on `tile` (it closes their side or covers them).
    const std::vector<int>& Dependents(int tile) const { return _dependents[tile]; }

private:
    std::vector<Tile> _tiles;
    std::vector<std::vector<int>> _left, _right, _above, _dependents;
};

}  // namespace LevelTools
