// The chapters checked against the shipped levels: agreement says nothing; a chapter past the last
// level, a chapter without levels, levels in no chapter and a gap in the numbering are each named
// with the file and field; at start-up the messages reach the log once the index is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTest.h"
#include "EngineTest.h"
#include "data/ChapterDataModel.h"
#include "data/ChapterLevelsCheck.h"
#include "data/ChapterManager.h"
#include "data/DataModel.h"

namespace {
// Exercises the chapter check in two ways: by calling Problems directly with a chapter list and
// level numbers, and by letting ChapterManager run it while the app steps. Check rebuilds the
// singletons, the scene and the chapter list from the given star conditions, so a test can call it
// for many configurations. The direct tests compare the returned messages, while the start-up test
// counts lines in the log.
class ChapterLevelsCheckTest : public DataTest {
protected:
    std::vector<std::string> Check(const std::string& conditions, const std::vector<int>& levels) {
        ResetSingletons();
        BuildConfig(R"({"ChapterManager": {"chapterStarCondition": )" + conditions + "}}");
        ChapterDataModel::Instance().Init();
        return ChapterLevelsCheck::Problems(ChapterDataModel::Instance().GetChapterList(), levels);
    }
    static std::vector<int> Levels(int count) {
        std::vector<int> levels;
        for (int level = 1; level <= count; ++level) levels.push_back(level);
        return levels;
    }
};
}  // namespace

TEST_F(ChapterLevelsCheckTest, ShippedChaptersAgreeWithTheirLevels) {
    // Four conditions give chapters for levels 1 to 10, 11 to 99, 100 to 199 and 200 to 299, so
    // 299 levels fill them exactly. A single condition gives the prologue alone, which ends at
    // level 10.
    EXPECT_TRUE(Check("[0, 0, 150, 300]", Levels(299)).empty());
    EXPECT_TRUE(Check("[0]", Levels(10)).empty()) << "a prologue alone";
}

TEST_F(ChapterLevelsCheckTest, EachDisagreementIsNamedWithItsFileAndField) {
    struct Case {
        const char* conditions;
        int levels;
        std::vector<std::string> expected;
    } cases[] = {
        {"[0, 0, 150, 300]", 250,
         {"config/game.json: ChapterManager.chapterStarCondition: chapter 3 (levels 200 to 299) reaches past the last level "
          "of levels.dat (250); its list shows levels 200 to 250"}},
        {"[0, 0, 150, 300, 450]", 299,
         {"config/game.json: ChapterManager.chapterStarCondition: chapter 4 (levels 300 to 399) holds no level of levels.dat, "
          "whose last level is 299; it is shown as coming soon"}},
        {"[0, 0, 150]", 299,
         {"levels.dat: levels 200 to 299 lie in no chapter: config/game.json: ChapterManager.chapterStarCondition has 3 "
          "entries (chapters 0 to 2) and needs 4"}},
        {"[]", 299, {"config/game.json: ChapterManager.chapterStarCondition is empty: there is no chapter to show the 299 "
                     "levels of levels.dat in"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        // Whole lists are compared, so a case also fails on an extra message. With 250 levels
        // chapter 3 is cut short, with a fifth condition chapter 4 would start at 300 and is
        // empty.
        EXPECT_EQ(Check(c.conditions, Levels(c.levels)), c.expected);
    }
}

TEST_F(ChapterLevelsCheckTest, AGapInTheLevelNumbersIsNamed) {
    std::vector<int> levels = Levels(299);
    // The list starts at level 1, so index 41 holds level 42. That leaves 298 entries ending at
    // 299, the two numbers the message sets against each other.
    levels.erase(levels.begin() + 41);  // no level 42
    auto problems = Check("[0, 0, 150, 300]", levels);
    ASSERT_FALSE(problems.empty());
    // The gap has to be the first problem reported; the test leaves open whether others follow.
    EXPECT_EQ(problems.front(), "levels.dat: level 42 is missing (the 298 levels listed go up to level 299); the level "
                                "lists show the levels in the order of the index");
}

TEST_F(ChapterLevelsCheckTest, StartUpLogsTheProblemsOnceTheIndexIsRead) {
    BuildConfig(R"({"ChapterManager": {"chapterStarCondition": [0, 0, 150, 300, 450]}})");
    ChapterManager::Instance().Install();
    App().Step(0.1);
    EXPECT_EQ(log.Count(LogLevel::Error, "chapter 4"), 0) << "nothing is said before the index is there";
    SetLevels(299);
    App().Step(0.1);
    EXPECT_EQ(log.Count(LogLevel::Error, "chapter 4 (levels 300 to 399) holds no level of levels.dat"), 1);
    App().Step(0.1);
    // The shorter search text also catches a second line about chapter 4 in other words.
    EXPECT_EQ(log.Count(LogLevel::Error, "chapter 4"), 1) << "said once";
}
