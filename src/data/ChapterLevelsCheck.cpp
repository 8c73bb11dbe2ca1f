/*
 * Compares the configured chapter ranges with the list of shipped levels and returns the
 * disagreements as readable messages. Problems works purely on its two arguments;
 * ScheduleAtStartUp waits until levels are present, then passes it the live lists and logs what
 * comes back. The checks run from gaps in the numbering, through chapters beyond the last level,
 * to levels beyond the last chapter.
 */
#include "data/ChapterLevelsCheck.h"

#include <fmt/format.h>

#include "data/ConfigLoader.h"
#include "data/DataModel.h"
#include "data/ChapterDataModel.h"
#include "engine/Log.h"
#include "framework/VantorTool.h"

namespace {
constexpr int LEVELS_PER_CHAPTER = 100;  // from chapter 2 on
const std::string CONDITIONS = fmt::format("{}: ChapterManager.chapterStarCondition", ConfigLoader::CONFIG_FILE);
}

std::vector<std::string> ChapterLevelsCheck::Problems(const std::vector<Chapter>& chapters, const std::vector<int>& levels) {
    std::vector<std::string> problems;
    const int total = static_cast<int>(levels.size());
    const char* index = DataModel::LEVELS_INDEX_FILE;
    // The lists count a level by its place in the index: level n must be the n-th entry.
    for (int place = 1; place <= total; ++place) {
        int listed = levels[static_cast<std::size_t>(place - 1)];
        if (listed != place) {
            problems.push_back(fmt::format("{}: level {} is missing (the {} levels listed go up to level {}); the level lists "
                                           "show the levels in the order of the index",
                                           index, place, total, levels.back()));
            // One gap shifts all later entries, so just the first is reported: for 1, 2, 4 the
            // third place holds 4 and level 3 is named.
            break;
        }
    }
    if (chapters.empty()) {
        problems.push_back(fmt::format("{} is empty: there is no chapter to show the {} levels of {} in", CONDITIONS, total, index));
        // Nothing further can be compared, and chapters.back() below needs at least one chapter.
        return problems;
    }
    for (const Chapter& chapter : chapters) {
        int first = chapter.levelsRange[0], last = chapter.levelsRange[1];
        // With 150 levels, chapter 2 (100 to 199) reaches past the end and chapter 3 (200 to 299)
        // holds no level.
        if (first > total)
            problems.push_back(fmt::format("{}: chapter {} (levels {} to {}) holds no level of {}, whose last level is {}; it is "
                                           "shown as coming soon",
                                           CONDITIONS, chapter.ChapterID, first, last, index, total));
        else if (last > total)
            problems.push_back(fmt::format("{}: chapter {} (levels {} to {}) reaches past the last level of {} ({}); its list "
                                           "shows levels {} to {}",
                                           CONDITIONS, chapter.ChapterID, first, last, index, total, first, total));
    }
    // Relies on the chapters being in ascending order, so the last one's end is the highest level
    // covered.
    int covered = chapters.back().levelsRange[1];
    // With 250 levels and 3 entries, coverage ends at 199: levels 200 to 250 are left over, and
    // 250 / 100 + 2 = 4 entries are needed, for chapters 0 to 3.
    if (covered < total)
        problems.push_back(fmt::format("{}: levels {} to {} lie in no chapter: {} has {} entries (chapters 0 to {}) and needs {}",
                                       index, covered + 1, total, CONDITIONS, chapters.size(), chapters.size() - 1,
                                       total / LEVELS_PER_CHAPTER + 2));
    return problems;
}

void ChapterLevelsCheck::ScheduleAtStartUp() {
    // The index is read over a few frames; an index that fails to load is reported by its loader.
    VantorFramework::VantorTool::VantorTool::WaitUntilFunction(
        [] { return DataModel::Instance().TotalLevels() > 0; },
        [] {
            // Both lists are fetched when the wait ends, not when it is scheduled, so the check
            // sees the loaded index.
            for (const std::string& problem :
                 Problems(ChapterDataModel::Instance().GetChapterList(), DataModel::Instance().TotalLevelsList()))
                Log::Error(problem);
        });
}
