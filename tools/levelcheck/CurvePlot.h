// The curve of the level set, as a picture: per level its tiles, its layers, how often the greedy
// bot met a stuck position and how much search the exact solver needed, one column per level,
// the chapters banded and each chapter's finale marked, so the rise within a chapter, the
// breathers and the showpieces can be judged by eye. Drawn with SDL surfaces, saved as PNG.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "levelcommon/ChapterRanges.h"

namespace LevelTools {

class CurvePlot {
public:
    struct Point {
        int level = 0;
        int tiles = 0;
        int layers = 0;
        double stuckShare = 0;  // 0 to 1
        double meanNodes = 0;   // solver positions per deal
    };

    /// Writes the plot. Throws std::runtime_error when no font opens or the file cannot be written.
    static void Write(const std::vector<Point>& points, const ChapterRanges& chapters, const std::filesystem::path& file,
                      const std::string& fontPath = "");
};

}  // namespace LevelTools
