// Chapters: opening by the prologue and by stars, announced once and lifting the unlocked level;
// chapters open at start-up announce nothing; the chapter rules at their boundaries.
#include <gtest/gtest.h>

#include <limits>

#include "DataTest.h"
#include "data/ChapterDataModel.h"
#include "data/ChapterManager.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "engine/PreferenceStore.h"

namespace {
// Plays a player's record against the chapter rules and watches which chapters open, what is
// announced and how far the unlocked level moves. Start builds the scene, sets the level index and
// subscribes the listener; Install then works out the chapter list from the record as it stands.
// Progress stored before Install opens chapters silently, while progress stored after it takes
// effect, and is announced, at the next ReCalculateStars. The order of these calls is therefore
// what most tests here are about. The last tests feed the star sums extreme stored values.
class ChapterTest : public DataTest {
protected:
    /// A scene with these star conditions and prologue, an index of `levels` levels, and a
    /// listener recording what is announced.
    void Start(const std::string& conditions, int levels = 299, int prologue = 10) {
        BuildConfig(R"({"GameConfig": {"PrologueLevelNum": )" + std::to_string(prologue) +
                    R"(}, "ChapterManager": {"chapterStarCondition": )" + conditions + "}}");
        SetLevels(levels);
        Model().DelChapterUnlockInform.Subscribe([this](int id) { announced.push_back(id); });
    }
    void Install() { ChapterManager::Instance().Install(); }
    ChapterDataModel& Model() { return ChapterDataModel::Instance(); }
    DataModel& Record() { return DataModel::Instance(); }
    // The checked access throws for a chapter that is not in the list, so a wrong number fails the
    // test instead of reading past the end.
    ChapterStatus StatusOf(int chapter) { return Model().GetChapterList().at(static_cast<std::size_t>(chapter)).Status; }
    void GiveStars(int first, int last, int stars) {
        for (int level = first; level <= last; ++level) Record().SetLevelStarNum(level, stars, true);
    }
    // A stored time on the last prologue level is what makes the prologue count as won.
    void WinPrologue() { Record().SetLevelTime(Model().PrologueLevelNum, 55, false); }

    std::vector<int> announced;
};
}  // namespace

TEST_F(ChapterTest, FreshPlayerHasOnlyThePrologueOpen) {
    Start("[0, 0, 150, 300]");
    Install();
    EXPECT_EQ(Model().PrologueLevelNum, 10);
    EXPECT_EQ(Model().SelectChapter, -1);
    EXPECT_TRUE(Model().NeedPrologue());
    // Chapter 1 has a target of 0 and is still locked: it waits for the prologue, not for stars.
    // It covers levels 11 to 99, what the prologue leaves of the first hundred.
    struct Row {
        ChapterStatus status;
        int first, last, target;
    } rows[] = {
        {ChapterStatus::UnLock, 1, 10, 0},
        {ChapterStatus::Lock, 11, 99, 0},
        {ChapterStatus::Lock, 100, 199, 150},
        {ChapterStatus::Lock, 200, 299, 300},
    };
    auto& list = Model().GetChapterList();
    // The size is asserted first because the loop below uses the same index for both the list and
    // the rows.
    ASSERT_EQ(list.size(), std::size(rows));
    for (std::size_t k = 0; k < list.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(list[k].ChapterID, static_cast<int>(k));
        EXPECT_EQ(list[k].Status, rows[k].status);
        EXPECT_EQ(list[k].levelsRange[0], rows[k].first);
        EXPECT_EQ(list[k].levelsRange[1], rows[k].last);
        EXPECT_EQ(list[k].Target, rows[k].target);
    }
    EXPECT_TRUE(announced.empty());
}

TEST_F(ChapterTest, PrologueWinOpensChapterOneOnceAtTheReEvaluation) {
    Start("[0, 0, 150, 300]");
    // The unlocked level stands at the end of the prologue, so the rise to 11, the first level of
    // chapter 1, can be seen below.
    Record().SetUnLockedMaxLevel(10);
    Install();
    WinPrologue();
    EXPECT_EQ(StatusOf(1), ChapterStatus::Lock);  // a win alone opens nothing before the result screen asks

    Model().ReCalculateStars();
    EXPECT_EQ(StatusOf(1), ChapterStatus::UnLock);
    EXPECT_FALSE(Model().NeedPrologue());
    EXPECT_EQ(announced, std::vector<int>{1});
    EXPECT_EQ(DataModel2::Instance().NewUnLockChapterID(), 1);
    EXPECT_EQ(Record().UnLockedMaxLevel(), 11);

    // Asking again with an unchanged record must stay silent, since the chapter is already open.
    Model().ReCalculateStars();
    Model().ReCalculateStars();
    EXPECT_EQ(announced, std::vector<int>{1});
}

TEST_F(ChapterTest, OpeningNeverLowersTheUnlockedLevel) {
    Start("[0, 0, 150, 300]");
    // 40 lies above level 11, where chapter 1 starts; simply storing the chapter's first level
    // would take 29 levels away from the player.
    Record().SetUnLockedMaxLevel(40);
    Install();
    WinPrologue();
    Model().ReCalculateStars();
    EXPECT_EQ(announced, std::vector<int>{1});
    EXPECT_EQ(Record().UnLockedMaxLevel(), 40);
}

TEST_F(ChapterTest, StarsOnUnlockedLevelsOpenLaterChapters) {
    Start("[0, 0, 150, 300]");
    WinPrologue();
    Record().SetUnLockedMaxLevel(60);
    // 49 levels with 3 stars make 147, three short of the 150 for chapter 2. The 39 levels of the
    // next line would add 117 and open it if they were counted.
    GiveStars(1, 49, 3);  // 147
    GiveStars(61, 99, 3);  // above the unlocked level: not counted
    Install();
    Model().ReCalculateStars();
    EXPECT_EQ(StatusOf(2), ChapterStatus::Lock);
    EXPECT_EQ(Model().GetChapterList()[2].Current(), 147);

    GiveStars(50, 50, 3);  // 150
    Model().ReCalculateStars();
    // The sum is now exactly 150, so reaching the condition is enough and it need not be exceeded.
    EXPECT_EQ(StatusOf(2), ChapterStatus::UnLock);
    EXPECT_EQ(StatusOf(3), ChapterStatus::Lock);
    EXPECT_EQ(announced, std::vector<int>{2});
    EXPECT_EQ(DataModel2::Instance().NewUnLockChapterID(), 2);
    EXPECT_EQ(Record().UnLockedMaxLevel(), 100);  // the opened chapter's first level
}

TEST_F(ChapterTest, ChaptersOpenAtStartUpAreNeverAnnounced) {
    Start("[0, 0, 150, 300]");
    WinPrologue();
    Record().SetUnLockedMaxLevel(120);
    GiveStars(1, 100, 2);  // 200: chapter 2 is open, chapter 3 not
    // The newest chapter is stored beforehand, so the check at the end shows that neither Install
    // nor the re-evaluations overwrite it.
    DataModel2::Instance().SetNewUnLockChapterID(2);
    Install();
    EXPECT_EQ(StatusOf(1), ChapterStatus::UnLock);
    EXPECT_EQ(StatusOf(2), ChapterStatus::UnLock);
    EXPECT_EQ(StatusOf(3), ChapterStatus::Lock);

    // Chapters that Install found open count as known, so later re-evaluations do not take them
    // for new ones.
    Model().ReCalculateStars();
    Model().ReCalculateStars();
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(DataModel2::Instance().NewUnLockChapterID(), 2);  // still the newest chapter
    EXPECT_EQ(Record().UnLockedMaxLevel(), 120);
}

TEST_F(ChapterTest, ZeroConditionOpensOnlyOnceAStarIsCollected) {
    Start("[0, 0, 0, 0]");
    WinPrologue();
    Record().SetUnLockedMaxLevel(11);
    Install();
    // A sum of 0 would satisfy a plain comparison with the condition 0, yet the chapters stay
    // locked until the sum is above zero.
    EXPECT_EQ(StatusOf(2), ChapterStatus::Lock);
    EXPECT_EQ(StatusOf(3), ChapterStatus::Lock);
    Model().ReCalculateStars();
    EXPECT_EQ(StatusOf(2), ChapterStatus::Lock);

    GiveStars(11, 11, 1);
    Model().ReCalculateStars();
    // One star meets both conditions in a single re-evaluation. The chapters are announced in
    // ascending order, so the last one decides the newest chapter, 3, and the unlocked level, 200.
    EXPECT_EQ(announced, (std::vector<int>{2, 3}));
    EXPECT_EQ(DataModel2::Instance().NewUnLockChapterID(), 3);
    EXPECT_EQ(Record().UnLockedMaxLevel(), 200);
}

TEST_F(ChapterTest, OpeningAChapterBeyondTheLevelsLeavesTheUnlockedLevel) {
    Start("[0, 0, 0, 0]", 150);
    WinPrologue();
    Record().SetUnLockedMaxLevel(11);
    GiveStars(1, 1, 3);
    Install();  // chapters 2 and 3 open at start-up, silently
    EXPECT_EQ(Record().UnLockedMaxLevel(), 11);

    // The same player on a fresh start-up where the stars come during play:
    ResetSingletons();
    announced.clear();
    Start("[0, 0, 0, 0]", 150);
    // The star of level 1 is set back to 0 before Install. If it were still there, the chapters
    // would open silently at start-up again and the announcements could not be tested.
    Record().SetLevelStarNum(1, 0, true);
    Install();
    GiveStars(1, 1, 3);
    Model().ReCalculateStars();
    EXPECT_EQ(announced, (std::vector<int>{2, 3}));
    EXPECT_EQ(Record().UnLockedMaxLevel(), 100);  // chapter 3 starts at 200, above the 150 levels
}

TEST_F(ChapterTest, ChapterRulesAtTheirBoundaries) {
    struct Case {
        int level;
        int real, analytics;
        bool last;
    };
    // The two rules part at level 10: by the real rule it still belongs to the prologue, chapter
    // 0, and ends it, while the analytics rule already puts it in chapter 1.
    const Case p10[] = {
        {1, 0, 0, false},    {9, 0, 0, false},    {10, 0, 1, true},     {11, 1, 1, false},
        {99, 1, 1, true},    {100, 2, 2, false},  {101, 2, 2, false},   {199, 2, 2, true},
        {200, 3, 3, false},  {299, 3, 3, true},
        // Above TotalLevels the chapter is that of the last level; 399 is not its chapter's end.
        {300, 3, 3, false},  {399, 3, 3, false},
    };
    Start("[0, 0, 150, 300]");
    Install();
    for (const Case& c : p10) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(Model().GetCHRNum_Real(c.level), c.real);
        EXPECT_EQ(ChapterDataModel::GetAnalyticsCHRNum(c.level), c.analytics);
        EXPECT_EQ(Model().IsLastOfChap(c.level), c.last);
        Record().SetCurrentLevel(c.level);
        // Levels 300 and 399 lie above the 299 of the index, so they are checked through the calls
        // that take a level and not through the current one.
        if (c.level <= Record().TotalLevels()) {
            EXPECT_EQ(Model().CurrentChapterReal(), c.real);
            EXPECT_EQ(Model().CurrentChapter(), c.analytics);
        }
    }

    // A shorter prologue moves the real rule but not the analytics one.
    ResetSingletons();
    // With a prologue of 5, levels 6 to 9 are in chapter 1 by the real rule, while the analytics
    // rule keeps them in 0 until level 10.
    const Case p5[] = {{5, 0, 0, true}, {6, 1, 0, false}, {9, 1, 0, false}, {10, 1, 1, false}, {99, 1, 1, true}};
    Start("[0, 0, 150, 300]", 299, 5);
    Install();
    for (const Case& c : p5) {
        SCOPED_TRACE(testing::Message() << "prologue 5, level " << c.level);
        EXPECT_EQ(Model().GetCHRNum_Real(c.level), c.real);
        EXPECT_EQ(ChapterDataModel::GetAnalyticsCHRNum(c.level), c.analytics);
        EXPECT_EQ(Model().IsLastOfChap(c.level), c.last);
    }
}

TEST_F(ChapterTest, LevelOutsideTheConfiguredChaptersIsAnError) {
    Start("[0, 0]");
    Install();
    // Two conditions give chapters 0 and 1, and chapter 1 ends at 99. Level 150 would need chapter
    // 2, so the call throws and names both numbers.
    EXPECT_TRUE(Model().IsLastOfChap(99));
    try {
        Model().IsLastOfChap(150);
        ADD_FAILURE() << "accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("level 150 is in chapter 2"), std::string::npos) << e.what();
    }

    ResetSingletons();
    Start("[]");
    Install();
    EXPECT_TRUE(Model().GetChapterList().empty());
    // With no conditions there is no prologue entry either, so even level 1 has no chapter to be
    // the last of.
    EXPECT_THROW(Model().IsLastOfChap(1), std::out_of_range);
}

// The stored unlocked level comes from the player's file: at the int maximum a walk from level 1
// to it never ended. The sum follows the stored stars instead, and only levels that exist count.
TEST_F(ChapterTest, AHugeStoredUnlockedLevelCostsNoMoreThanTheStoredStars) {
    for (int unlocked : {100000000, 2147483646, 2147483647}) {
        SCOPED_TRACE(unlocked);
        ResetSingletons();
        // The store is closed before the reference to the current one is taken, so the values
        // below go into the store that the rest of this round reads.
        PreferenceStore::CloseCurrent();
        PreferenceStore& prefs = PreferenceStore::Current();
        prefs.SetInt("Player_UnLockedMaxLevel", unlocked);
        for (int level = 1; level <= 80; ++level) prefs.SetInt("LevelStarNum_" + std::to_string(level), 2);
        prefs.SetInt("LevelStarNum_5000", 3);  // beyond the levels of the index
        prefs.SetInt("LevelStarNum_012", 3);   // not the key of any level
        prefs.SetInt("LevelStarNum_-4", 3);
        prefs.SetInt("LevelStarNum_2147483647", 3);
        // 80 levels with 2 stars give 160, and level 5000 adds 3 because it lies below all three
        // limits. The entry at the int maximum counts only when the limit is that number. The keys
        // ending in 012 and -4 add nothing.
        EXPECT_EQ(Record().StarsUpTo(unlocked), 160 + 3 + (unlocked == 2147483647 ? 3 : 0)) << "before the index is read, every stored level counts";

        Start("[0, 0, 150, 300]");
        Install();
        EXPECT_EQ(Record().StarsUpTo(unlocked), 160) << "with the index read, only its levels count";
        EXPECT_EQ(Record().StarsUpTo(40), 80);
        EXPECT_EQ(Record().StarsBetween(11, 20), 20);
        // A range that starts below 1 is no error: just levels 1 and 2 count, with 2 stars each.
        EXPECT_EQ(Record().StarsBetween(-5, 2), 4);
        // 160 stars reach the 150 of chapter 2 but not the 300 of chapter 3.
        EXPECT_EQ(StatusOf(2), ChapterStatus::UnLock);
        EXPECT_EQ(StatusOf(3), ChapterStatus::Lock);
        EXPECT_EQ(Model().GetChapterList()[3].Current(), 160);
        Model().ReCalculateStars();
        EXPECT_EQ(StatusOf(3), ChapterStatus::Lock);
    }
}

TEST_F(ChapterTest, StarSumsHoldAtTheIntRangeWhateverTheFileHolds) {
    Start("[0, 0, 150, 300]");
    for (int level = 1; level <= 3; ++level) PreferenceStore::Current().SetInt("LevelStarNum_" + std::to_string(level), 2147483647);
    // Three times the int maximum does not fit an int, so the sum has to stop at the limit;
    // wrapped round, it could turn negative and lock chapters.
    EXPECT_EQ(Record().StarsUpTo(299), 2147483647);
    EXPECT_EQ(Record().StarsBetween(1, 3), 2147483647);
    for (int level = 1; level <= 3; ++level) PreferenceStore::Current().SetInt("LevelStarNum_" + std::to_string(level), -2147483647);
    // The lower limit holds in the same way: the true sum is about -6.4 billion and the result is
    // the smallest int.
    EXPECT_EQ(Record().StarsBetween(1, 3), std::numeric_limits<int>::min());
}
