// The level file record: where the tiles of one level stand, layer by layer, and the level's face
// counts. Parsed from "level_{0}.dat" (JSON) and checked against every invariant the board relies
// on, so a malformed file is refused with a clear message instead of corrupting the board.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

/// One layer: its number (0 = bottom) and the grid indices of its tiles, in dealing order.
struct LayerData {
    int LayerID = 0;
    std::vector<int> LayerIndexList;
};

struct LevelData {
    int LevelID = 0;
    /// The level's title ("Koi Pond"), for the screens; empty in a file without one. The board
    /// itself never reads it.
    std::string LevelName;
    int RowNum = 0;
    int ColNum = 0;
    int LayerNum = 0;
    int ColorNum = 0;
    int FlowerNum = 0;
    int CanPairNum = 0;
    double GridOffsetX = 0;
    double GridOffsetY = 0;
    int FullStarTime = 0;
    std::vector<LayerData> IndexListPerLayerList;

    /// The number of tiles of all layers.
    int TotalTiles() const;
};

/// A level file that cannot be played; the message names the file and what is wrong.
class LevelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The largest level the board can hold: its pool has this many tile records.
constexpr int MAX_LEVEL_TILES = 140;
/// A generous bound on grid rows and columns, so R × C never overflows.
constexpr int MAX_GRID_SIDE = 1000;

/// Parses and checks a level file's text. `fileName` ("level_12.dat") prefixes every message.
/// The face counts are checked here except the case the face choice itself reports (more flower
/// tiles than the level holds), whose message the game keeps.
LevelData ParseLevelData(const std::string& text, const std::string& fileName);
