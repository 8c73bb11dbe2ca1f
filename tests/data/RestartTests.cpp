// A restart: progress written in one run is read back, value for value, by the next run on the
// same data folder, after every singleton has gone.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataTest.h"
#include "data/ChapterDataModel.h"
#include "data/ChapterManager.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/MissionDataModel.h"
#include "engine/PreferenceStore.h"

namespace {
constexpr const char* CONFIG = R"({"ChapterManager": {"chapterStarCondition": [0, 0, 30, 60]},
                                   "MissionConfig": {"StarsNum": 2, "GangNum": 2, "FlowerMatchNum": 4}})";
const LocalDateTime TODAY{2024, 3, 9, 21, 0, 0};

class RestartTest : public DataTest {
protected:
    /// One start of the game on the data folder: the store, the scene's configuration, the index,
    /// today's missions and the chapters, in the order of module registration.
    void StartRun() {
        PreferenceStore::Open(TempDir());
        BuildConfig(CONFIG);
        SetLevels(30);
        MissionDataModel::Instance().DelSendDOT = [this](const std::string& name, const std::string&) { dots.push_back(name); };
        MissionDataModel::Instance().LoadConfig();
        ChapterManager::Instance().Install();
        MissionDataModel::Instance().CheckDay(TODAY);
    }
    void EndRun() {
        ResetSingletons();
        PreferenceStore::CloseCurrent();
    }
    std::vector<std::string> dots;
};
}  // namespace

TEST_F(RestartTest, ProgressSurvivesARestart) {
    StartRun();
    DataModel& record = DataModel::Instance();
    record.SetLevelTime(10, 75, false);  // the prologue is complete
    record.SetLevelStarNum(10, 3, false);
    record.SetLevelTime(12, 80, false);
    record.SetLevelStarNum(12, 2, false);
    record.SetCurrentLevel(12);
    record.SetUnLockedMaxLevel(13);
    record.AddHints(5);
    record.AddShuffles(2);
    record.SetUseZoom(false);
    record.SetUseNotify(false);
    DataModel2& state = DataModel2::Instance();
    state.SetIsFirstIn(false);
    state.SetNotFirtstIn(2);
    state.SetHasRated(true);
    MissionDataModel& missions = MissionDataModel::Instance();
    missions.RefreshMissionDelegate();  // as the result screen does
    ChapterDataModel::Instance().ReCalculateStars();
    ASSERT_TRUE(missions.CountingOn());
    missions.DelCollectStars(2);
    missions.TodayMission()[0].Accomplish();  // Done
    missions.DelMakeGang();
    missions.DelMakeGang();  // Collect
    missions.DelMakeFlowerMatch();
    const int hints = record.HintNum();
    record.CurrentStarNum = 3;  // held in memory only: it shows whether the record was rebuilt
    EndRun();
    ASSERT_TRUE(std::filesystem::exists(TempDir() + "/prefs.json"));

    dots.clear();
    StartRun();
    DataModel& again = DataModel::Instance();
    EXPECT_EQ(again.CurrentStarNum, 0) << "the second run reads a new record, not the first one's";
    EXPECT_EQ(again.CurrentLevel(), 12);
    EXPECT_EQ(again.UnLockedMaxLevel(), 13);
    EXPECT_EQ(again.GetLevelTime(12), 80);
    EXPECT_EQ(again.GetLevelStarNum(12), 2);
    EXPECT_EQ(again.GetLevelStarNum(10), 3);
    EXPECT_EQ(again.HintNum(), hints);
    EXPECT_EQ(again.HintNum(), 1000 + 5 + 1);  // with mission 0's "1-1|2-1"
    EXPECT_EQ(again.ShuffleNum(), 1000 + 2 + 1);
    EXPECT_FALSE(again.UseZoom());
    EXPECT_FALSE(again.UseNotify());
    EXPECT_TRUE(again.GetUseVibrate());
    EXPECT_FALSE(DataModel2::Instance().IsFirstIn());
    EXPECT_FALSE(DataModel2::Instance().IsFirstInLevel(2));
    EXPECT_TRUE(DataModel2::Instance().IsFirstInLevel(3));
    EXPECT_TRUE(DataModel2::Instance().HasRated());
    EXPECT_EQ(DataModel2::Instance().NewUnLockChapterID(), 1);  // chapter 1 opened in the first run

    // Same day: nothing was reset by the start-up day check.
    auto& today = MissionDataModel::Instance().TodayMission();
    EXPECT_EQ(today[0].MissionStatus, MissionStatus::Done);
    EXPECT_EQ(today[0].Current(), 2);
    EXPECT_EQ(today[1].MissionStatus, MissionStatus::Collect);
    EXPECT_EQ(today[1].Current(), 2);
    EXPECT_EQ(today[2].MissionStatus, MissionStatus::InProgress);
    EXPECT_EQ(today[2].Current(), 1);
    EXPECT_EQ(dots, std::vector<std::string>{"QUEST_DAILY_DQ2"});  // the waiting mission, announced again
    EXPECT_TRUE(MissionDataModel::Instance().CountingOn());
    EXPECT_EQ(ChapterDataModel::Instance().GetChapterList()[1].Status, ChapterStatus::UnLock);
    EndRun();
}
