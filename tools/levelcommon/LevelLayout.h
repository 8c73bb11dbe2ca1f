// A level as the level tools read and write it: exactly the fields of a level file, in the order the
// file declares them. The board keeps records of its own; this one lets the generator and the
// checker work on files before, and apart from, the board.
#pragma once

#include <string>
#include <vector>

#include "levelcommon/LevelLayer.h"

namespace LevelTools {

struct LevelLayout {
    int LevelID = 0;
    /// The level's title; the board keeps it for the screens and reads nothing else from it. A
    /// level without one leaves the field out of its file.
    std::string LevelName;
    int RowNum = 0;
    int ColNum = 0;
    int LayerNum = 0;
    int ColorNum = 0;
    int FlowerNum = 0;
    int CanPairNum = 0;  // carried for the file's sake; the board does not read it
    double GridOffsetX = 0.0;
    double GridOffsetY = 0.0;
    int FullStarTime = 0;
    std::vector<LevelLayer> IndexListPerLayerList;

    /// Tiles over all layers.
    int TileCount() const;

    bool operator==(const LevelLayout&) const = default;
};

}  // namespace LevelTools
