// The building blocks of layouts: base patterns laid out in tile units, and the rules that raise
// one layer on another (straight up, or shifted half a tile so an upper tile rests on two or four
// below). Every rule keeps tiles of a layer apart and every upper tile on the layer under it.
#pragma once

#include <string>
#include <vector>

#include "levelgen/Cell.h"

namespace LevelTools {

class StackOps {
public:
    // --- Base patterns (tile units: tile x, y sits at grid row 2y, column 2x) --------------------
    static Cells Rect(int x0, int y0, int w, int h);
    /// One character per tile, '#' a tile; a line starting with '>' is shifted half a tile right.
    static Cells Art(const std::vector<std::string>& lines);
    /// Rows of the given widths, each centred on grid column `axis`; odd and even widths alternate
    /// naturally into half-tile steps, which makes slopes.
    static Cells Rows(const std::vector<int>& widths, int axis);

    // --- Raising a layer on the one below ------------------------------------------------------
    /// Half a tile right and down, on every square of four: the classic pyramid step.
    static Cells Quad(const Cells& below);
    /// Half a tile right, on every pair side by side.
    static Cells PairH(const Cells& below);
    /// Half a tile down, on every pair one above the other.
    static Cells PairV(const Cells& below);
    /// Straight up on the tiles whose four neighbours are all present.
    static Cells Erode4(const Cells& below);
    /// Straight up on the tiles with a neighbour on both sides.
    static Cells ErodeH(const Cells& below);

    // --- Combining and repairing ------------------------------------------------------------------
    /// All of `first`, then every tile of `rest` that does not overlap what is already taken.
    static Cells Merge(const Cells& first, const Cells& rest);
    static bool Overlaps(const Cell& a, const Cell& b);
    /// Whether a tile of `layer` lies under (covers) the point.
    static bool Covered(const Cell& point, const Cells& layer);
    /// Drops floating tiles, tiles that would look buried to the eye but free to the board (covered
    /// from two or more layers up with the layer between open), and empty layers on top.
    static void Settle(Stack& stack);
    /// Moves the stack so that its outermost centres sit on row 1 and column 1.
    static void Normalise(Stack& stack);

    static Stack Transpose(const Stack& stack);
    static Stack MirrorCols(const Stack& stack);
    static Stack MirrorRows(const Stack& stack);

    static int Count(const Stack& stack);
    /// Rows and columns between the outermost centres, in grid points.
    static int SpanRows(const Stack& stack);
    static int SpanCols(const Stack& stack);
    /// Mirror-symmetric about its middle column.
    static bool Symmetric(const Stack& stack);
};

}  // namespace LevelTools
