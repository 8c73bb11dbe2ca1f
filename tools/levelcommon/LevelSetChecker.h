// Checks a whole streaming-assets folder as it ships: the levels index "levels.dat", every
// "level_N.dat" against LevelChecks, that index and files agree, and that the chapters' level
// ranges are filled. Also renders the designer's table of the set.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "levelcommon/ChapterRanges.h"
#include "levelcommon/LevelChecks.h"
#include "levelcommon/LevelFault.h"

namespace LevelTools {

class LevelSetChecker {
public:
    struct Options {
        int prologueLevelNum = ChapterRanges::DEFAULT_PROLOGUE_LEVEL_NUM;
        /// The highest chapter the set fills; chapters 0 (the prologue) to this one must be complete.
        int lastChapter = 3;
        LevelChecks::Options level;
    };

    /// One line of the designer's table.
    struct Row {
        int level = 0;
        int chapter = 0;
        int tiles = 0;
        int layers = 0;
        int colorNum = 0;
        int flowerNum = 0;
        int fullStarTime = 0;
        int freeAtStart = 0;
        int rows = 0;
        int cols = 0;
        std::string name;
    };

    struct Report {
        std::vector<Row> rows;  // every level file that could be read, by level number
        std::vector<LevelFault> faults;
    };

    static Report CheckFolder(const std::filesystem::path& folder, const Options& options);
    /// The index against the level numbers of the files shipped beside it.
    static std::vector<LevelFault> CheckIndex(const std::string& text, const std::set<int>& shipped,
                                              const Options& options);
    /// "level_1|level_2|...|level_N", the index for levels 1 to N.
    static std::string IndexText(int count);

    static std::string FormatTable(const std::vector<Row>& rows);
};

}  // namespace LevelTools
