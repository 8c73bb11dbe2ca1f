#include "screens/ScrollIndexCallback3.h"

#include <stdexcept>

#include "data/ChapterDataModel.h"
#include "data/DataModel.h"
#include "engine/Node.h"
#include "screens/UILevelBtnClick.h"

void ScrollIndexCallback3::Awake() {
    levelBtnClick = GetNode().GetComponent<UILevelBtnClick>();
    if (!levelBtnClick) throw std::runtime_error(GetNode().Name() + ": a level cell needs its UILevelBtnClick");
}

void ScrollIndexCallback3::ScrollCellIndex(int idx) {
    // A cell made under a hidden list has not woken yet and cannot show a level; the level
    // select shows its list before counting it, so every cell it tells is awake.
    if (!levelBtnClick) return;
    ChapterDataModel& chapters = ChapterDataModel::Instance();
    int chapID = chapters.SelectChapter != -1 ? chapters.SelectChapter : chapters.CurrentChapterReal();
    const auto& list = chapters.GetChapterList();
    if (chapID < 0 || chapID >= static_cast<int>(list.size())) return;
    int level = list[static_cast<std::size_t>(chapID)].levelsRange[0] + idx;
    DataModel& record = DataModel::Instance();
    int frontier = record.UnLockedMaxLevel();
    // Showing a chapter's levels opens its first one.
    if (idx == 0 && level > frontier) frontier = level;
    record.SetUnLockedMaxLevel(frontier);
    levelBtnClick->UpdateLevelInfo(level);
    levelBtnClick->SetIsLock(level > frontier);
}
