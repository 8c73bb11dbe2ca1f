// The numbers every level must respect and the tile geometry the board draws with, gathered so the
// generator and the checker agree on them. These mirror the board's own constants; the tools keep
// their copy so they build without the board.
#pragma once

namespace LevelTools {

struct LevelRules {
    /// The board's record pool holds this many tiles; a level never needs more.
    static constexpr int MAX_TILES = 140;
    /// The loader refuses grids larger than this on a side.
    static constexpr int MAX_GRID_SIDE = 1000;
    /// Ordinary faces 0 to 41; flower faces come on top of these in pairs.
    static constexpr int ALL_COLORS_NUM = 42;

    /// World size of half a tile, and the shift of each layer up and to the left.
    static constexpr double CARDS_HALFWIDTH = 0.57;
    static constexpr double CARDS_HALFHEIGHT = 0.76;
    static constexpr double CARDS_XOFFSET = 0.16;
    static constexpr double CARDS_YOFFSET = 0.28;

    /// A portrait phone shows about nine tiles across and eleven down; a board larger than that
    /// would have to be zoomed out until the faces are hard to read. In grid points between the
    /// outermost centres: 9 tiles are 8 steps of two points.
    static constexpr int MAX_CENTRE_SPAN_COLS = 16;
    static constexpr int MAX_CENTRE_SPAN_ROWS = 20;

    /// How far the board's drawn extent may sit from the world origin after the offsets.
    static constexpr double CENTRE_TOLERANCE = 0.01;
};

}  // namespace LevelTools
