// Compares the chapters of the configuration with the levels the levels index ships, once the
// index has been read at start-up: a chapter reaching past the last level, a chapter with no level
// at all, levels that no chapter holds and gaps in the level numbers are reported in the log,
// each naming the file and the field. The menus then show what there is (a chapter without
// levels as "coming soon", a chapter's list cut at the last level).
#pragma once

#include <string>
#include <vector>

#include "data/Chapter.h"

class ChapterLevelsCheck {
public:
    /// One message per disagreement; none when the chapters and the levels agree.
    static std::vector<std::string> Problems(const std::vector<Chapter>& chapters, const std::vector<int>& levels);
    /// Waits for the levels index, then logs each problem of the chapter model's list as an error.
    static void ScheduleAtStartUp();
};
