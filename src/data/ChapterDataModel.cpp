/*
 * Builds the chapter list from the star conditions and the player record, then reopens the
 * question of what is unlocked after each result. Stars or the finished prologue open a chapter
 * through Chapter::UpdateStatus, whose one-time callback leads to ChapterUnlockInform, which
 * updates the records and raises the public event. The level-to-chapter rule and LevelsRange must
 * agree, since IsLastOfChap uses one to index the list and the other to find the end.
 */
#include "data/ChapterDataModel.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "data/ChapterManager.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/GameConfig.h"

namespace {
constexpr int LEVELS_PER_CHAPTER = 100;
// The analytics labels always count a prologue of 9 levels, whatever the configuration says.
constexpr int ANALYTICS_PROLOGUE_END = 10;

int LimitToTotal(int level) { return std::min(level, DataModel::Instance().TotalLevels()); }
}  // namespace

void ChapterDataModel::Init() {
    SelectChapter = -1;
    PrologueLevelNum = GameConfig::Instance().PrologueLevelNum;
    _chapterList.clear();

    const std::vector<int>& conditions = ChapterManager::Instance().chapterStarCondition;
    const int stars = CollectedStars();
    _chapterList.reserve(conditions.size());
    for (std::size_t k = 0; k < conditions.size(); ++k) {
        Chapter chapter;
        chapter.Status = ChapterStatus::Lock;
        chapter.ChapterID = static_cast<int>(k);
        chapter.Target = conditions[k];
        // May open the chapter at once when the stars suffice. Chapter 1 is exempt inside Chapter
        // and is opened below by the prologue instead.
        chapter.SetCurrent(stars);
        chapter.levelsRange = LevelsRange(chapter.ChapterID, PrologueLevelNum);
        if (k == 0) chapter.UpdateStatus(ChapterStatus::UnLock);
        if (k == 1 && !NeedPrologue()) chapter.UpdateStatus(ChapterStatus::UnLock);
        // Attached only now, so chapters open at start-up announce nothing.
        chapter.DelChildChapterUnlockInform = [this](int chrID) { ChapterUnlockInform(chrID); };
        _chapterList.push_back(std::move(chapter));
    }
}

bool ChapterDataModel::NeedPrologue() const { return DataModel::Instance().GetLevelTime(PrologueLevelNum) == -1; }

int ChapterDataModel::CurrentChapterReal() const { return GetCHRNum_Real(DataModel::Instance().CurrentLevel()); }

int ChapterDataModel::CurrentChapter() const { return GetAnalyticsCHRNum(DataModel::Instance().CurrentLevel()); }

bool ChapterDataModel::IsLastOfChap(int levelID) const {
    int chapter = GetCHRNum_Real(levelID);
    if (chapter < 0 || chapter >= static_cast<int>(_chapterList.size()))
        throw std::out_of_range(fmt::format("level {} is in chapter {}, but only {} chapters are configured", levelID, chapter,
                                            _chapterList.size()));
    return levelID == _chapterList[static_cast<std::size_t>(chapter)].levelsRange[1];
}

void ChapterDataModel::ReCalculateStars() {
    // Taken once before the loop: a chapter that opens raises the unlocked level, which
    // CollectedStars depends on, so all chapters of this pass are judged by the same count.
    const int stars = CollectedStars();
    for (Chapter& chapter : _chapterList) {
        if (chapter.ChapterID == 0) continue;
        if (chapter.ChapterID == 1) {
            if (!NeedPrologue()) chapter.UpdateStatus(ChapterStatus::UnLock);
        } else {
            chapter.SetCurrent(stars);
        }
    }
}

int ChapterDataModel::GetCHRNum_Real(int level) const {
    level = LimitToTotal(level);
    // With a prologue of 10, level 10 gives 0, level 11 gives 11 / 100 + 1 = 1, level 99 still 1
    // and level 250 gives 3.
    return level <= PrologueLevelNum ? 0 : level / LEVELS_PER_CHAPTER + 1;
}

int ChapterDataModel::GetAnalyticsCHRNum(int level) {
    level = LimitToTotal(level);
    return level < ANALYTICS_PROLOGUE_END ? 0 : level / LEVELS_PER_CHAPTER + 1;
}

std::array<int, 2> ChapterDataModel::LevelsRange(int chapter, int prologue) {
    if (chapter == 0) return {1, prologue};
    if (chapter == 1) return {prologue + 1, LEVELS_PER_CHAPTER - 1};
    // Chapter 2 starts at 100 * 1 = 100 and ends at 199; chapter 1 is cut short by the prologue,
    // so for 10 prologue levels it runs from 11 to 99.
    int first = LEVELS_PER_CHAPTER * (chapter - 1);
    return {first, first + LEVELS_PER_CHAPTER - 1};
}

void ChapterDataModel::ChapterUnlockInform(int chrID) {
    DataModel2::Instance().SetNewUnLockChapterID(chrID);
    DataModel& record = DataModel::Instance();
    int first = _chapterList.at(static_cast<std::size_t>(chrID)).levelsRange[0];
    // The maximum keeps a player who is already further on from being set back to the chapter's
    // first level. Both records are updated before the event, so subscribers read the new state.
    record.SetUnLockedMaxLevel(std::max(record.UnLockedMaxLevel(), first));
    if (DelChapterUnlockInform.HasSubscribers()) DelChapterUnlockInform.Raise(chrID);
}

int ChapterDataModel::CollectedStars() {
    DataModel& record = DataModel::Instance();
    return record.StarsUpTo(record.UnLockedMaxLevel());
}
