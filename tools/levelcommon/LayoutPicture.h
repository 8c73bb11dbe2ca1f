// A text picture of a layout for reviewing levels in a terminal: one character per grid point,
// the number of the highest layer whose tile covers it (1 = bottom), '.' where no tile lies.
#pragma once

#include <string>

#include "levelcommon/LevelLayout.h"

namespace LevelTools {

class LayoutPicture {
public:
    /// Needs a valid grid (RowNum, ColNum >= 1, indices inside it); other tiles are skipped.
    static std::string Draw(const LevelLayout& level);
};

}  // namespace LevelTools
