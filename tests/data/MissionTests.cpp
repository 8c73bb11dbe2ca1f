// Daily missions: counting only after the prologue, FINISH and DelMissionCollect once per reach,
// collecting, the day check across midnight and back, stored progress, malformed rewards.
#include <gtest/gtest.h>

#include <utility>

#include "DataTest.h"
#include "data/DataModel.h"
#include "data/MissionConfig.h"
#include "data/MissionDataModel.h"
#include "data/RewardStringError.h"
#include "engine/PreferenceStore.h"

namespace {
// Small targets so a test reaches them in a few reports.
constexpr const char* SMALL_TARGETS = R"({"MissionConfig": {
    "StarsNum": 3, "GangNum": 2, "FlowerMatchNum": 4, "SeasonMatchNum": 4, "WatchAdNum": 1, "FinishGameNum": 2,
    "Rewards1": "1-2|2-2", "Rewards2": "2-5", "Rewards3": "1-1", "Rewards4": "3-9|1-4", "Rewards5": "1-1", "Rewards6": "2-1"}})";

// Mission ids count from 0, while the configuration fields, names and analytics events count from
// 1: M(1) is built from Rewards2 and reports as QUEST_DAILY_DQ2.
class MissionTest : public DataTest {
protected:
    MissionDataModel& Model() { return MissionDataModel::Instance(); }
    // at() throws for a mission that was not built, so a short list fails the test instead of
    // reading past the end.
    Mission& M(int id) { return Model().TodayMission().at(static_cast<std::size_t>(id)); }
    PreferenceStore& Store() { return PreferenceStore::Current(); }

    /// Builds the scene's configuration and today's missions; `prologueDone` wins level 10 first.
    void Load(bool prologueDone = true, const std::string& config = SMALL_TARGETS) {
        BuildConfig(config);
        // A stored time for level 10 is what marks the prologue as complete. It has to be there
        // before LoadConfig, which decides whether counting is switched on.
        if (prologueDone) DataModel::Instance().SetLevelTime(10, 60, false);
        // Must come before LoadConfig, which can already announce missions restored from the store
        // as ready to collect.
        Watch();
        Model().LoadConfig();
    }
    /// Records analytics events, collect announcements and updates.
    void Watch() {
        // This callback is a single slot that is assigned, while the two below are subscriber
        // lists. A second Watch() on the same model would therefore record each collect and update
        // twice.
        Model().DelSendDOT = [this](const std::string& name, const std::string& value) { dots.emplace_back(name, value); };
        Model().DelMissionCollect.Subscribe([this](int id) { collected.push_back(id); });
        Model().DelMissionUpdate.Subscribe([this] { ++updates; });
    }

    std::vector<std::pair<std::string, std::string>> dots;
    std::vector<int> collected;
    int updates = 0;
};

using Dot = std::pair<std::string, std::string>;
}  // namespace

TEST_F(MissionTest, BuildsSixMissionsFromTheConfiguration) {
    // An empty configuration, so the rows below are the built-in targets and rewards.
    Load(true, "{}");
    struct Row {
        int target;
        const char* name;
        std::vector<std::pair<int, int>> rewards;
    } rows[] = {
        {10, "This is Mission 1", {{1, 1}, {2, 1}}}, {5, "This is Mission 2", {{1, 2}, {2, 2}}},
        {10, "This is Mission 3", {{1, 3}, {2, 3}}}, {10, "This is Mission 4", {{1, 4}, {2, 4}}},
        {10, "This is Mission 5", {{1, 4}, {2, 4}}}, {10, "This is Mission 6", {{1, 4}, {2, 4}}},
    };
    ASSERT_EQ(Model().TodayMission().size(), 6u);
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE(id);
        const Row& row = rows[id];
        EXPECT_EQ(M(id).ID, id);
        EXPECT_EQ(M(id).Target, row.target);
        EXPECT_EQ(M(id).Name, row.name);
        EXPECT_EQ(M(id).Des, "This is Mission Desc " + std::to_string(id + 1));
        EXPECT_EQ(M(id).Current(), 0);
        EXPECT_EQ(M(id).MissionStatus, MissionStatus::InProgress);
        std::vector<std::pair<int, int>> rewards;
        // Flattened in the order in which the mission holds them, because rewards are granted in
        // that order.
        for (auto& [kind, amount] : M(id).Rewards) rewards.emplace_back(kind, amount);
        EXPECT_EQ(rewards, row.rewards);
    }
    // Missions built without stored progress have nothing to collect, so building them announces
    // nothing.
    EXPECT_TRUE(dots.empty());
    EXPECT_TRUE(collected.empty());
}

TEST_F(MissionTest, NothingCountsDuringThePrologue) {
    Load(false);
    EXPECT_FALSE(Model().CountingOn());
    EXPECT_FALSE(Model().DelCollectStars);
    EXPECT_FALSE(Model().DelMakeGang);
    EXPECT_FALSE(Model().DelMakeFlowerMatch);
    EXPECT_FALSE(Model().DelMakeSeasonMatch);
    EXPECT_FALSE(Model().DelWatchAdMatch);
    EXPECT_FALSE(Model().DelFinishGame);

    // The result screen asks again after each result; the prologue's last win switches counting on.
    std::vector<bool> icon;
    // Set after Load, so the list holds only the calls made by the refreshes below.
    Model().DelShowMissionIcon = [&](bool on) { icon.push_back(on); };
    Model().RefreshMissionDelegate();
    EXPECT_FALSE(Model().CountingOn());
    DataModel::Instance().SetLevelTime(10, 60, false);
    Model().RefreshMissionDelegate();
    Model().RefreshMissionDelegate();
    EXPECT_TRUE(Model().CountingOn());
    // Three refreshes give two calls: false while the prologue is open, true once it is won, and
    // none for the last refresh because counting is already on.
    EXPECT_EQ(icon, (std::vector<bool>{false, true}));
}

TEST_F(MissionTest, EachCallbackCountsItsOwnMission) {
    Load();
    ASSERT_TRUE(Model().CountingOn());
    // The stars callback adds its argument, here 2. The others take none and add 1 for each call.
    Model().DelCollectStars(2);
    Model().DelMakeGang();
    Model().DelMakeFlowerMatch();
    Model().DelMakeSeasonMatch();
    Model().DelMakeSeasonMatch();  // one season pair: two tiles
    Model().DelWatchAdMatch();
    Model().DelFinishGame();
    const int counts[] = {2, 1, 1, 2, 1, 1};
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(M(id).Current(), counts[id]);
        // The fallback -1 is no possible count here, so a count kept only in memory fails the
        // check.
        EXPECT_EQ(Store().GetInt("Mission_Current_" + std::to_string(id), -1), counts[id]);
    }
}

TEST_F(MissionTest, ReachingTheTargetAnnouncesOnceAndDoneStaysDone) {
    Load();
    Model().DelMakeGang();
    EXPECT_EQ(M(1).MissionStatus, MissionStatus::InProgress);
    EXPECT_FALSE(Model().IsReadyToCollect());
    Model().DelMakeGang();
    EXPECT_EQ(M(1).MissionStatus, MissionStatus::Collect);
    EXPECT_TRUE(Model().IsReadyToCollect());
    Model().DelMakeGang();  // beyond the target: no second announcement
    // The second of the three reports reached the target of 2 and made the only announcement.
    EXPECT_EQ(dots, (std::vector<Dot>{{"QUEST_DAILY_DQ2", "FINISH"}}));
    EXPECT_EQ(collected, std::vector<int>{1});

    M(1).Accomplish();
    EXPECT_EQ(M(1).MissionStatus, MissionStatus::Done);
    // The status key has no underscore before the id, unlike "Mission_Current_1". Saved progress
    // depends on both spellings.
    EXPECT_EQ(Store().GetInt("Mission_Status1", -1), 1);
    EXPECT_FALSE(Model().IsReadyToCollect());
    Model().DelMakeGang();
    EXPECT_EQ(M(1).MissionStatus, MissionStatus::Done);
    // Three reports before collecting and one after it. The count passes the target of 2 and does
    // not bring the mission back to Collect.
    EXPECT_EQ(M(1).Current(), 4);  // the count goes on and is stored
    EXPECT_EQ(Store().GetInt("Mission_Current_1", -1), 4);
    EXPECT_EQ(dots.size(), 1u);
    EXPECT_EQ(collected.size(), 1u);
}

TEST_F(MissionTest, EveryChangeRaisesAnUpdate) {
    Load();
    // Load may already have raised updates, so the count starts from here.
    updates = 0;
    Model().DelFinishGame();
    EXPECT_EQ(updates, 1);
    Model().DelFinishGame();  // reaches the target
    // The report that reaches the target changes both count and status, but raises one update, not
    // two.
    EXPECT_EQ(updates, 2);
    M(5).Accomplish();
    EXPECT_EQ(updates, 3);
    Model().DelFinishGame();  // Done, still an update
    EXPECT_EQ(updates, 4);
}

TEST_F(MissionTest, CollectingGrantsTheRewardsInTheirOrder) {
    Load();
    DataModel& record = DataModel::Instance();
    // The cases share one record, so the totals add up from the default 1000. Kind 1 adds hints
    // and kind 2 shuffles: mission 0 gives 2 of each, mission 1 adds 5 shuffles to make 1007, and
    // mission 3 adds 4 hints to make 1006.
    struct Case {
        int id;
        int hints, shuffles;  // after collecting
    } cases[] = {
        {0, 1002, 1002},  // "1-2|2-2"
        {1, 1002, 1007},  // "2-5"
        {3, 1006, 1007},  // "3-9|1-4": kind 3 grants nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Setting the count to the target in one go moves the mission to Collect just as single
        // reports do.
        M(c.id).SetCurrent(M(c.id).Target);
        ASSERT_EQ(M(c.id).MissionStatus, MissionStatus::Collect);
        M(c.id).Accomplish();
        EXPECT_EQ(record.HintNum(), c.hints);
        EXPECT_EQ(record.ShuffleNum(), c.shuffles);
        EXPECT_EQ(PreferenceStore::Current().GetInt("HintNum", 0), c.hints);
    }
}

TEST_F(MissionTest, FreshInstallStartsANewDayOnItsFirstCheck) {
    Load();
    // With no date stored the record reads 1 January 1970, so the first check on a later date
    // finds a new day.
    EXPECT_EQ(Model().RecordDay(), 1);
    EXPECT_EQ(Model().RecordMonth(), 1);
    EXPECT_EQ(Model().RecordYear(), 1970);
    Model().DelMakeGang();
    EXPECT_TRUE(Model().CheckDay(LocalDateTime{2024, 5, 17}));
    EXPECT_EQ(Store().GetInt("dd", 0), 17);
    EXPECT_EQ(Store().GetInt("mm", 0), 5);
    EXPECT_EQ(Store().GetInt("yy", 0), 2024);
    EXPECT_EQ(M(1).Current(), 0);
    // Only the date is compared, so a later time on the recorded day resets nothing.
    EXPECT_FALSE(Model().CheckDay(LocalDateTime{2024, 5, 17, 23, 59, 59}));
}

TEST_F(MissionTest, AnyChangeOfDateResetsEveryMission) {
    const LocalDateTime recorded{2024, 5, 17};
    struct Case {
        const char* what;
        LocalDateTime today;
    } cases[] = {
        {"the next day", {2024, 5, 18}},
        {"the clock set back a day", {2024, 5, 16}},
        {"same day, next month", {2024, 6, 17}},
        {"same day and month, next year", {2025, 5, 17}},
        {"a year back", {2023, 5, 17}},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the recorded date back before each case, since the case before it left its own. The
        // result does not matter here.
        Model().CheckDay(recorded);
        // Leaves one mission Done, one in Collect and one with a count from an advert, so the
        // reset has to clear each kind of progress.
        M(0).SetCurrent(M(0).Target);
        M(0).Accomplish();
        Model().DelMakeGang();
        Model().DelMakeGang();  // Collect
        Model().DelWatchAdMatch();
        ASSERT_EQ(M(0).MissionStatus, MissionStatus::Done);
        ASSERT_EQ(M(1).MissionStatus, MissionStatus::Collect);

        updates = 0;
        EXPECT_TRUE(Model().CheckDay(c.today));
        for (int id = 0; id < 6; ++id) {
            SCOPED_TRACE(id);
            EXPECT_EQ(M(id).Current(), 0);
            EXPECT_EQ(M(id).MissionStatus, MissionStatus::InProgress);
            EXPECT_EQ(Store().GetInt("Mission_Current_" + std::to_string(id), -1), 0);
            // With the fallback -1 a removed key would fail: the reset has to write the zeros, or
            // a restart would read the old progress.
            EXPECT_EQ(Store().GetInt("Mission_Status" + std::to_string(id), -1), 0);
        }
        // At least one, as the number of updates a reset raises is not fixed.
        EXPECT_GE(updates, 1);
        EXPECT_EQ(Model().RecordDay(), c.today.day);
        EXPECT_EQ(Model().RecordMonth(), c.today.month);
        EXPECT_EQ(Model().RecordYear(), c.today.year);
    }
}

TEST_F(MissionTest, DayCheckFollowsTheInjectedClockAcrossMidnight) {
    LocalDateTime now{2024, 12, 31, 23, 59, 58};
    // The source refers to the local, so changing `now` below moves the clock for the next
    // CheckDay().
    Clock::SetSource([&] { return now; });
    Load();
    EXPECT_TRUE(Model().CheckDay());  // the fresh install's first frame
    Model().DelMakeGang();
    App().Step(0.05);
    EXPECT_FALSE(Model().CheckDay());
    EXPECT_EQ(M(1).Current(), 1);
    // Three seconds later, yet day, month and year all differ from the recorded date.
    now = {2025, 1, 1, 0, 0, 1};
    EXPECT_TRUE(Model().CheckDay());
    EXPECT_EQ(M(1).Current(), 0);
    EXPECT_EQ(Model().RecordYear(), 2025);
}

TEST_F(MissionTest, StoredProgressComesBackAndACollectIsAnnouncedAgain) {
    // The store is filled before Load, because LoadConfig reads the counts and statuses while it
    // builds the missions.
    Store().SetInt("Mission_Current_0", 5);  // above its target 3, not collected: Collect
    Store().SetInt("Mission_Current_1", 7);
    Store().SetInt("Mission_Status1", 1);  // collected today: Done, whatever the count
    Store().SetInt("Mission_Current_2", 1);
    Store().SetInt("Mission_Status3", 2);  // any value but 0 is Done
    Load();
    EXPECT_EQ(M(0).MissionStatus, MissionStatus::Collect);
    EXPECT_EQ(M(0).Current(), 5);
    EXPECT_EQ(M(1).MissionStatus, MissionStatus::Done);
    EXPECT_EQ(M(1).Current(), 7);
    EXPECT_EQ(M(2).MissionStatus, MissionStatus::InProgress);
    EXPECT_EQ(M(2).Current(), 1);
    EXPECT_EQ(M(3).MissionStatus, MissionStatus::Done);
    // Only mission 0 is announced. Mission 1 is also past its target, 7 against 2, but its stored
    // status makes it Done, which is not announced again.
    EXPECT_EQ(dots, (std::vector<Dot>{{"QUEST_DAILY_DQ1", "FINISH"}}));
    EXPECT_EQ(collected, std::vector<int>{0});
}

TEST_F(MissionTest, MalformedRewardStringStopsTheBuildAtItsMission) {
    struct Case {
        const char* field;
        const char* rewards;
        std::size_t built;  // missions built before the failure
        // Looked for as a part of the message. In "1-1|" the separator at the end opens a second,
        // empty entry, which is why that case quotes "".
        const char* message;
    } cases[] = {
        {"Rewards1", "1-1|22", 0, "MissionConfig.Rewards1 \"1-1|22\": the entry \"22\""},
        {"Rewards3", "1-x", 2, "MissionConfig.Rewards3 \"1-x\": the entry \"1-x\""},
        {"Rewards4", "one-1", 3, "the entry \"one-1\""},
        {"Rewards5", "1-1|2-2|1-3", 4, "MissionConfig.Rewards5 \"1-1|2-2|1-3\": the kind 1 is given twice"},
        {"Rewards6", "1-1|", 5, "the entry \"\""},
        {"Rewards2", "", 1, "MissionConfig.Rewards2 \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewards);
        // Only the field under test is given and the others keep their defaults, so the build can
        // fail only at that mission.
        BuildConfig(std::string(R"({"MissionConfig": {")") + c.field + R"(": ")" + c.rewards + R"("}})");
        // The prologue is won, so counting stays off below because the build failed and for no
        // other reason.
        DataModel::Instance().SetLevelTime(10, 60, false);
        try {
            Model().LoadConfig();
            ADD_FAILURE() << "accepted";
        } catch (const RewardStringError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Missions are built in order and kept: a bad Rewards3 leaves the two before it, ids 0 and
        // 1.
        EXPECT_EQ(Model().TodayMission().size(), c.built);
        // Counting was never switched on; switching it on later counts only the built missions.
        EXPECT_FALSE(Model().CountingOn());
        Model().RefreshMissionDelegate();
        // A callback is bound only if its mission exists. Stars belong to id 0 and finished games
        // to id 5, so the latter stays empty even when five missions were built.
        EXPECT_EQ(static_cast<bool>(Model().DelCollectStars), c.built > 0);
        EXPECT_EQ(static_cast<bool>(Model().DelFinishGame), c.built > 5);
        if (Model().DelCollectStars) Model().DelCollectStars(1);
        EXPECT_TRUE(Model().CheckDay(LocalDateTime{2030, 1, 1}));  // the day check still runs
        ResetSingletons();
        // Drops the level 10 time and the 2030 date with the store, so the next case starts as a
        // fresh install.
        PreferenceStore::CloseCurrent();
    }
}

TEST_F(MissionTest, MalformedRewardInTheStartStepIsLoggedAndTheFrameLoopGoesOn) {
    // What module registration does: the failure ends the start step, the engine logs it.
    struct Starter : Component {
        void Start() override { MissionDataModel::Instance().LoadConfig(); }
    };
    BuildConfig(R"({"MissionConfig": {"Rewards2": "1-2|2"}})");
    GetScene().CreateNode("Starter")->AddComponent<Starter>();
    int frames = 0;
    struct Counter : Component {
        int* frames = nullptr;
        void Update() override { ++*frames; }
    };
    // The pointer is set before the first step, so it is valid when Update first runs.
    GetScene().CreateNode("Counter")->AddComponent<Counter>()->frames = &frames;
    App().Step(0.1);
    EXPECT_EQ(log.Count(LogLevel::Error, "MissionConfig.Rewards2 \"1-2|2\": the entry \"2\""), 1);
    EXPECT_GE(frames, 9);
    // Mission 0 was built from its default rewards before Rewards2 failed, and it stays.
    EXPECT_EQ(Model().TodayMission().size(), 1u);
}
