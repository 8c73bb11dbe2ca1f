// One entry of a level file's layer list: the layer's number and the grid indices of its tiles, in
// the order the board deals faces to them.
#pragma once

#include <vector>

namespace LevelTools {

struct LevelLayer {
    int LayerID = 0;
    std::vector<int> LayerIndexList;

    bool operator==(const LevelLayer&) const = default;
};

}  // namespace LevelTools
