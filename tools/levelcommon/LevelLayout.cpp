/*
 * Counts a level's tiles by adding up its layers' list lengths, so a repeated index counts each
 * time.
 */
#include "levelcommon/LevelLayout.h"

namespace LevelTools {

int LevelLayout::TileCount() const {
    int total = 0;
    for (const LevelLayer& layer : IndexListPerLayerList) total += static_cast<int>(layer.LayerIndexList.size());
    return total;
}

}  // namespace LevelTools
