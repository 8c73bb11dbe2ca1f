/*
 * Takes the star conditions from the configuration and builds the chapter model from them, so
 * Configure has to run before Install for configured values to count.
 */
#include "data/ChapterManager.h"

#include <limits>

#include "data/ChapterDataModel.h"
#include "data/ChapterLevelsCheck.h"
#include "data/ConfigFields.h"

void ChapterManager::Install() {
    ChapterDataModel::Instance().Init();
    ChapterLevelsCheck::ScheduleAtStartUp();
}

void ChapterManager::Configure(const nlohmann::json& values) {
    ConfigFields f(values, "ChapterManager");
    f.Read("chapterStarCondition", chapterStarCondition, 0);
    f.Finish();
}
