// The player record: stored values and their defaults, the guarded and best-only setters, the
// switches, the counts, the level events and the levels index (read through the loader).
#include <gtest/gtest.h>

#include <fstream>

#include "DataTest.h"
#include "data/DataModel.h"
#include "engine/PreferenceStore.h"
#include "framework/AssetPathManager.h"
#include "framework/VantorTool.h"

using VantorFramework::AssetPathManager;

namespace {
// Record() and Store() fetch the current instance at each call, so a test that resets the
// singletons goes on with the new record and never with a reference to the old one.
class DataModelTest : public DataTest {
protected:
    DataModel& Record() { return DataModel::Instance(); }
    PreferenceStore& Store() { return PreferenceStore::Current(); }

    /// A streaming-assets folder holding levels.dat with this text.
    void ShipIndex(const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the path is set and a read can start.
        std::ofstream(TempDir() + "/levels.dat", std::ios::binary) << text;
        AssetPathManager::Instance().SetStreamingAssetsPath(TempDir());
    }
    /// No routine is left running: the index read has ended, however it ended. (The loader
    /// reads on a worker thread, so a fixed number of frames would not do.)
    bool ReadsDone() { return App().GetEngine().Routines().ActiveCount() == 0; }
};
}  // namespace

TEST_F(DataModelTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(Record().CurrentLevel(), 1);
    EXPECT_EQ(Record().UnLockedMaxLevel(), 1);
    EXPECT_EQ(Record().HintNum(), 1000);
    EXPECT_EQ(Record().ShuffleNum(), 1000);
    EXPECT_TRUE(Record().UseNotify());
    EXPECT_TRUE(Record().UseZoom());
    EXPECT_TRUE(Record().GetUseVibrate());
    for (int level : {1, 10, 299, 1000}) {
        // An unplayed level reads -1 as its time but 0 as its stars, so a time of 0 can still be
        // told from a level never won.
        EXPECT_EQ(Record().GetLevelTime(level), -1) << level;
        EXPECT_EQ(Record().GetLevelStarNum(level), 0) << level;
    }
    EXPECT_EQ(Record().TotalLevels(), 0);
    EXPECT_TRUE(Record().TotalLevelsList().empty());
    // Reading never writes.
    EXPECT_FALSE(Store().HasKey("CurrentLevel"));
    EXPECT_FALSE(Store().HasKey("HintNum"));
    EXPECT_FALSE(Store().HasKey("LevelTime_1"));
}

TEST_F(DataModelTest, PerLevelKeysCarryTheLevelInPlainDecimal) {
    // Unforced writes are enough here, since the first values, 40 and 2, beat the defaults -1 and
    // 0. The checks below fall back to 0, so a missing key fails them.
    Record().SetLevelTime(12, 40, false);
    Record().SetLevelStarNum(12, 2, false);
    EXPECT_EQ(Store().GetInt("LevelTime_12", 0), 40);
    EXPECT_EQ(Store().GetInt("LevelStarNum_12", 0), 2);
}

TEST_F(DataModelTest, LevelsIndexGivesDistinctLevelsAscending) {
    struct Case {
        const char* text;
        std::vector<int> levels;
    } cases[] = {
        {"level_1|level_3|level_2|level_3", {1, 2, 3}},
        {"level_1", {1}},
        {"level_10|level_9|level_100", {9, 10, 100}},
        // Only the text between the first "_" and the next counts as the level.
        {"level_7_hard|level_2_x_y", {2, 7}},
        // A file saved with a final line break still reads.
        {"level_1|level_2\n", {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Order is by number, not by text: "level_10|level_9|level_100" gives 9, 10, 100, where a
        // text sort would put 9 last.
        EXPECT_EQ(DataModel::ParseLevelsIndex(c.text), c.levels);
    }

    // The same text through the record itself: four entries, but level_3 is listed twice, so the
    // total is the 3 distinct levels.
    Record().OnLevelsIndexLoaded("level_1|level_3|level_2|level_3");
    EXPECT_EQ(Record().TotalLevelsList(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Record().TotalLevels(), 3);
}

TEST_F(DataModelTest, MalformedIndexEntryFailsWithTheEntryAndKeepsTheIndex) {
    // A good index of five levels goes in first, so that a failed load has something to spoil.
    SetLevels(5);
    struct Case {
        const char* text;
        const char* quoted;  // what the message must quote
    } cases[] = {
        {"level_1|level2|level_3", "\"level2\""},
        {"level_1|level_x|level_3", "\"level_x\""},
        {"level_1|level_3a", "\"level_3a\""},
        {"level_1|level_", "\"level_\""},
        {"level_1||level_2", "\"\""},
        {"", "\"\""},
        {"level_99999999999", "\"level_99999999999\""},
        {"level_0", "\"level_0\""},
        {"level_-4", "\"level_-4\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Record().OnLevelsIndexLoaded(c.text);
            // Reached only when no exception was thrown. It records the failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const LevelsIndexError& e) {
            // The message has to name the file as well as quote the bad entry, because the entry
            // alone would not tell a reader of the log where to look.
            EXPECT_NE(std::string(e.what()).find("levels.dat"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.quoted), std::string::npos) << e.what();
        }
        // Checked after each bad text: had "level_1|level2|level_3" been taken up to its bad
        // entry, the total would be 1 here instead of 5.
        EXPECT_EQ(Record().TotalLevels(), 5);
        EXPECT_EQ(Record().TotalLevelsList().size(), 5u);
    }
}

TEST_F(DataModelTest, LoadConfigsReadsTheShippedIndexInALaterFrame) {
    ShipIndex("level_1|level_2|level_3|level_4");
    Record().LoadConfigs();
    EXPECT_EQ(Record().TotalLevels(), 0);  // the loader answers in a later frame
    // Frames run until the index arrives or the limit of 60.0 is reached. ASSERT ends the test on
    // a timeout, since the list check below would then only repeat the same failure.
    ASSERT_TRUE(App().StepUntil([&] { return Record().TotalLevels() == 4; }, 60.0));
    EXPECT_EQ(Record().TotalLevelsList(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(DataModelTest, BrokenIndexFileIsLoggedAndTheGameRunsOn) {
    struct Case {
        const char* text;  // none: no file at all
        const char* logged;
    } cases[] = {
        {nullptr, "levels.dat"},  // first: the later messages name the file too
        {"level_1|level2", "\"level2\""},
        {"level_1|level_two", "\"two\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        if (c.text) {
            ShipIndex(c.text);
        } else {
            // Makes sure no index is in the folder. The result is ignored because the file may not
            // exist in the first place. The path is set here too, as this branch does not go
            // through ShipIndex.
            std::remove((TempDir() + "/levels.dat").c_str());
            AssetPathManager::Instance().SetStreamingAssetsPath(TempDir());
        }
        Record().LoadConfigs();
        // A failed read leaves the total at 0, the value it started with, so the total cannot show
        // when the read is over. The end of the routine can.
        ASSERT_TRUE(App().StepUntil([&] { return ReadsDone(); }, 60.0));
        // Exactly one error is expected for each broken file. The log is not emptied between
        // cases, so each search text must not occur in the messages of an earlier case.
        EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1);
        EXPECT_EQ(Record().TotalLevels(), 0);
        // The frame loop goes on.
        bool later = false;
        // The callback is due after 0.1 and the step below covers 0.2, so it runs while the local
        // flag it refers to still exists.
        VantorFramework::VantorTool::VantorTool::DelayPlayFunction(0.1f, [&] { later = true; });
        App().Step(0.2);
        EXPECT_TRUE(later);
        // Until the index has been read, the guarded setters take nothing.
        Record().SetCurrentLevel(1);
        Record().SetUnLockedMaxLevel(1);
        // The key is checked instead of the value: a refused level 1 and a stored level 1 would
        // both read back as 1, which is also the default.
        EXPECT_FALSE(Store().HasKey("CurrentLevel"));
        EXPECT_FALSE(Store().HasKey("Player_UnLockedMaxLevel"));
        // The next case needs a record without an index and a new read of its own.
        ResetSingletons();
    }
}

TEST_F(DataModelTest, IndexReadOfAResetRecordTouchesNoOne) {
    ShipIndex("level_1|level_2");
    Record().LoadConfigs();
    // The reset also runs one frame, so the loader goes on after the record it was reading for has
    // been destroyed.
    ResetSingletons();  // the record goes while its read is in flight
    ASSERT_TRUE(App().StepUntil([&] { return ReadsDone(); }, 60.0));
    // Record() makes a new record here. Its total of 0 shows that the late result of the old read
    // was not handed to it.
    EXPECT_EQ(Record().TotalLevels(), 0);
}

TEST_F(DataModelTest, GuardedSettersIgnoreLevelsAboveTotalLevels) {
    SetLevels(20);
    struct Case {
        int value;
        bool taken;
    } cases[] = {{20, true}, {21, false}, {5, true}, {1000, false}};
    // Both start at 1, the default on a fresh install, and then follow the last value that was
    // accepted.
    int current = 1, unlocked = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The cases build on each other. With 20 levels, 20 itself is taken, 21 is refused and
        // leaves 20, 5 is taken although it is lower, and 1000 leaves 5. The guard is only an
        // upper limit, so the highest unlocked level can also go down.
        Record().SetCurrentLevel(c.value);
        Record().SetUnLockedMaxLevel(c.value);
        if (c.taken) current = unlocked = c.value;
        EXPECT_EQ(Record().CurrentLevel(), current);
        EXPECT_EQ(Store().GetInt("CurrentLevel", 1), current);
        EXPECT_EQ(Record().UnLockedMaxLevel(), unlocked);
    }
}

TEST_F(DataModelTest, StarsAndTimesKeepTheBestUnlessForced) {
    struct Step {
        int value;
        bool force;
        int stored;
    };
    // The steps share one level, so each starts from the value stored before it: an unforced 2
    // leaves the 3, a forced 2 replaces it, and after that an unforced 0 leaves the 2.
    const Step stars[] = {{3, false, 3}, {2, false, 3}, {3, false, 3}, {2, true, 2}, {0, false, 2}, {0, true, 0}};
    for (const Step& s : stars) {
        SCOPED_TRACE(testing::Message() << "stars " << s.value << (s.force ? " forced" : ""));
        Record().SetLevelStarNum(5, s.value, s.force);
        EXPECT_EQ(Record().GetLevelStarNum(5), s.stored);
    }
    // -1 (never won) is below every time, so the first win is always stored.
    const Step times[] = {{40, false, 40}, {30, false, 40}, {41, false, 41}, {30, true, 30}, {-1, true, -1}, {0, false, 0}};
    // For times the larger value wins: 30 does not replace 40, but 41 does. Once -1 has been
    // forced the level counts as never won, so even an unforced 0 is stored.
    for (const Step& s : times) {
        SCOPED_TRACE(testing::Message() << "time " << s.value << (s.force ? " forced" : ""));
        Record().SetLevelTime(5, s.value, s.force);
        EXPECT_EQ(Record().GetLevelTime(5), s.stored);
    }
    // Level 6 was never written and still reads its defaults, so the values of level 5 stay under
    // their own keys.
    EXPECT_EQ(Record().GetLevelStarNum(6), 0);
    EXPECT_EQ(Record().GetLevelTime(6), -1);
}

TEST_F(DataModelTest, SwitchesAreOnOnlyForAStoredOne) {
    struct Case {
        int stored;
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written straight to the store while the same record lives on, so the getters have to
        // follow the store on each pass.
        for (const char* key : {"Notify", "Zoom", "Vibrate"}) Store().SetInt(key, c.stored);
        EXPECT_EQ(Record().UseNotify(), c.on);
        EXPECT_EQ(Record().UseZoom(), c.on);
        EXPECT_EQ(Record().GetUseVibrate(), c.on);
    }
    Record().SetUseNotify(true);
    Record().SetUseZoom(false);
    Record().SetUseVibrate(true);
    // The fallback -5 is neither on nor off, so a switch that was never written cannot pass as a
    // stored 0 or 1.
    EXPECT_EQ(Store().GetInt("Notify", -5), 1);
    EXPECT_EQ(Store().GetInt("Zoom", -5), 0);
    EXPECT_EQ(Store().GetInt("Vibrate", -5), 1);
}

TEST_F(DataModelTest, CountsAreCachedStoredAsGivenAndStayUnlimited) {
    // Stored before the record first reads the count, so the reward below builds on 1200 and not
    // on the default 1000.
    Store().SetInt("HintNum", 1200);
    EXPECT_EQ(Record().HintNum(), 1200);
    Record().AddHints(5);
    EXPECT_EQ(Record().HintNum(), 1205);
    EXPECT_EQ(Store().GetInt("HintNum", 0), 1205);

    EXPECT_EQ(Record().ShuffleNum(), 1000);
    Record().AddShuffles(5);
    EXPECT_EQ(Record().ShuffleNum(), 1005);
    // Unlimited begins at 1000: 1005 and 1000 count as unlimited, 999 does not.
    EXPECT_TRUE(DataModel::IsUnlimited(Record().ShuffleNum()));
    EXPECT_TRUE(DataModel::IsUnlimited(1000));
    EXPECT_FALSE(DataModel::IsUnlimited(999));

    // The record neither clamps nor checks what it is given...
    Record().SetHintNum(-3);
    EXPECT_EQ(Record().HintNum(), -3);
    EXPECT_EQ(Store().GetInt("HintNum", 0), -3);
    // ...but a reward never wraps the count round.
    Record().SetShuffleNum(2147483000);
    // The plain sum, 2147485000, is 1353 above the largest 32-bit int, so the count stops at that
    // limit, 2147483647.
    Record().AddShuffles(2000);
    EXPECT_EQ(Record().ShuffleNum(), 2147483647);
}

TEST_F(DataModelTest, LevelEventsReachTheirSubscribers) {
    DataModel& r = Record();
    int started = 0, over = 0, cleared = 0, restarted = 0;
    std::vector<int> added;
    // The handlers refer to locals of this test, so the events may be raised only while its body
    // runs.
    r.DelStartGame.Subscribe([&] { ++started; });
    r.DelLevelOver.Subscribe([&] { ++over; });
    r.DelLevelClearCards.Subscribe([&] { ++cleared; });
    r.DelLevelAddCard.Subscribe([&](int id) { added.push_back(id); });
    r.DelLevelRestartCallBack.Subscribe([&] {
        ++restarted;
        EXPECT_EQ(r.CurrentStarNum, 3);  // set before the event
    });
    r.StartGame();
    r.LevelOver();
    r.AddCard(44);
    r.ClearCards();
    // Set to something other than 3, so that the handler can tell whether Restart() put the 3 back
    // before it raised the event.
    r.CurrentStarNum = 1;
    r.Restart();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(added, std::vector<int>{44});
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(r.CurrentStarNum, 3);
}
