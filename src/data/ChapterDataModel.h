// The chapters (a prologue, chapter 1 up to level 99, then 100 levels each), rebuilt at every start
// from the star conditions and the player record and re-evaluated after each result. A chapter
// that opens during play lifts the unlocked level to its first level and is announced once.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "data/Chapter.h"
#include "engine/Event.h"
#include "framework/Singleton.h"

class ChapterDataModel : public VantorFramework::Base::Singleton<ChapterDataModel> {
public:
    /// Raised by the chapter list when the player opens a chapter; the level select answers.
    std::function<void(int)> DelChapterEnter;
    /// A chapter opened during play (not at start-up).
    Event<int> DelChapterUnlockInform;
    /// 10 until Init takes the configured value.
    int PrologueLevelNum = 10;
    /// The chapter chosen in the chapter list; -1 for none.
    int SelectChapter = -1;

    /// Builds the chapter list from ChapterManager.chapterStarCondition and the record; chapters
    /// open at this point announce nothing.
    void Init();
    std::vector<Chapter>& GetChapterList() { return _chapterList; }
    /// The prologue's last level has never been won.
    bool NeedPrologue() const;
    /// The chapter of the current level (GetCHRNum_Real).
    int CurrentChapterReal() const;
    /// The chapter of the current level by the analytics rule (GetAnalyticsCHRNum).
    int CurrentChapter() const;
    /// Whether the level is the last of its chapter. A level whose chapter is not configured
    /// throws std::out_of_range.
    bool IsLastOfChap(int levelID) const;
    /// Re-evaluates the chapters after a level result: chapter 1 by the prologue, the later ones
    /// by the stars on levels 1 to the unlocked level.
    void ReCalculateStars();

    /// The chapter rule: the level is first lowered to TotalLevels when above it; then 0 up to
    /// PrologueLevelNum, otherwise level / 100 + 1 (so level 100 is in chapter 2).
    int GetCHRNum_Real(int level) const;
    /// The analytics rule: the same with a prologue fixed at 9 levels (0 below level 10).
    static int GetAnalyticsCHRNum(int level);
    /// First and last level of chapter `chapter` for a prologue of `prologue` levels.
    static std::array<int, 2> LevelsRange(int chapter, int prologue);

private:
    /// A chapter opened during play (through its one-time callback).
    void ChapterUnlockInform(int chrID);
    /// Stars of levels 1 to the unlocked level.
    static int CollectedStars();

    std::vector<Chapter> _chapterList;
};
