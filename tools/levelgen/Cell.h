// A tile centre on the grid while a layout is being built: row and column in grid points (half a
// tile apart). A layer is a set of centres, a stack is the layers from the bottom up.
#pragma once

#include <compare>
#include <set>
#include <vector>

namespace LevelTools {

struct Cell {
    int r = 0;
    int c = 0;
    auto operator<=>(const Cell&) const = default;
};

using Cells = std::set<Cell>;
using Stack = std::vector<Cells>;

}  // namespace LevelTools
