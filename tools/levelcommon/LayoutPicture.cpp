/*
 * Turns a layout into lines of text by painting each tile as a 3 by 3 block around its centre,
 * from the bottom layer up, so that higher layers overwrite lower ones.
 */
#include "levelcommon/LayoutPicture.h"

#include <vector>

namespace LevelTools {

std::string LayoutPicture::Draw(const LevelLayout& level) {
    if (level.RowNum < 1 || level.ColNum < 1 || level.RowNum > 1000 || level.ColNum > 1000) return "";
    std::vector<std::string> rows(level.RowNum, std::string(level.ColNum, '.'));
    for (std::size_t l = 0; l < level.IndexListPerLayerList.size(); ++l) {
        // Layers from the tenth up share '+', which keeps one character per grid point.
        const char mark = l < 9 ? static_cast<char>('1' + l) : '+';
        for (int index : level.IndexListPerLayerList[l].LayerIndexList) {
            if (index < 0 || index >= level.RowNum * level.ColNum) continue;
            // With 10 columns, index 23 is row 2, column 3.
            int row = index / level.ColNum, col = index % level.ColNum;
            for (int r = row - 1; r <= row + 1; ++r)
                for (int c = col - 1; c <= col + 1; ++c)
                    if (r >= 0 && c >= 0 && r < level.RowNum && c < level.ColNum) rows[r][c] = mark;
        }
    }
    std::string out;
    for (const std::string& row : rows) out += row + "\n";
    return out;
}

}  // namespace LevelTools
