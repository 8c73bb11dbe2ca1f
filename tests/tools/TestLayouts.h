// Small hand-made layouts for the level-tool tests: tiles given as (row, column) centres per layer,
// with the counts and offsets filled in so that the layout passes every check unless a test
// breaks it on purpose.
#pragma once

#include <utility>
#include <vector>

#include "levelcommon/LevelChecks.h"
#include "levelcommon/LevelLayout.h"

namespace LevelTools::Testing {

using Centres = std::vector<std::pair<int, int>>;

inline LevelLayout MakeLayout(int rows, int cols, const std::vector<Centres>& layers, int levelId = 1) {
    LevelLayout level;
    level.LevelID = levelId;
    level.RowNum = rows;
    level.ColNum = cols;
    level.LayerNum = static_cast<int>(layers.size());
    for (std::size_t l = 0; l < layers.size(); ++l) {
        LevelLayer layer;
        layer.LayerID = static_cast<int>(l);
        for (auto [r, c] : layers[l]) layer.LayerIndexList.push_back(r * cols + c);
        level.IndexListPerLayerList.push_back(layer);
    }
    const int tiles = level.TileCount();
    level.ColorNum = tiles >= 2 ? 1 : 0;
    level.FlowerNum = 0;
    level.CanPairNum = tiles / 2;
    level.FullStarTime = 60;
    auto [cx, cy] = LevelChecks::DrawnCentre(level);
    level.GridOffsetX = -cx;
    level.GridOffsetY = -cy;
    return level;
}

/// A 3 x 2 block of tiles with two tiles on top, half a tile in: valid in every respect.
inline LevelLayout GoodLayout() {
    return MakeLayout(7, 9, {{{1, 1}, {1, 3}, {1, 5}, {3, 1}, {3, 3}, {3, 5}}, {{2, 2}, {2, 4}}});
}

}  // namespace LevelTools::Testing
