// The mission dialog as the player uses it, on a fixed calendar: a level won by the player's taps
// finishes the day's win mission, which the in-game mission button opens and collects; a finished
// mission is collected (its rewards reach the counts and fly to the counters), reads done after a
// restart and starts again on the next day; a mission in progress leads to play; the video mission without a video
// says so and counts nothing; and a configuration the game cannot read costs only what it must.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "DialogTest.h"
#include "analysis/BoardSnapshot.h"
#include "analysis/BoardSolver.h"
#include "app/GameManager.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "data/MissionDataModel.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/InputControlManager.h"
#include "framework/NodeUtil.h"
#include "screens/UIGame.h"
#include "screens/UIMission.h"
#include "screens/UIMissionBtnClick.h"

namespace {
using UI = DataModel::UI;
// The level won in the journeys: small, and its deal with the journeys' seed can be cleared.
constexpr int kWinLevel = 4;
constexpr int WIN_MISSION = 5;  // "Win {0} levels", 5 a day in the shipped configuration

LocalDateTime Day(int day) {
    LocalDateTime t;
    t.year = 2026;
    t.month = 12;
    t.day = day;
    t.hour = 10;
    return t;
}

class MissionJourney : public DialogTest {
protected:
    MissionJourney() {
        Clock::SetSource([this] { return today; });
        // The prologue is behind the player (missions count only then).
        RestartWith({{"LevelTime_10", 80}});
    }
    ~MissionJourney() override {
        Clock::Reset();
    }

    UIMission* Missions() { return ScreenAs<UIMission>(UI::UI_MISSION); }
    static std::string Row(int index) { return "Cell_Mission_" + std::to_string(index); }
    /// Which of the row's three states is shown.
    std::string StateOf(int index) {
        Node* row = Missions()->RowNode(index);
        std::string state;
        for (const char* name : {"Container_Progress", "Container_Collect", "Container_Fin"})
            if (NodeUtil::FindTheChildNode(row, name)->ActiveSelf()) state += name;
        return state;
    }
    std::string TextOf(int index, const char* name) {
        return NodeUtil::GetTheChildNodeComponetScripts<ui::Text>(Missions()->RowNode(index), name)->GetText();
    }
    Mission& TodayMission(int index) { return MissionDataModel::Instance().TodayMission()[static_cast<std::size_t>(index)]; }

    /// Restarts with the house video provider configured so (the shipped configuration's fields).
    void SetVideo(const std::string& fields) {
        const std::string file = CopyOfAssets() + "/config/game.json";
        nlohmann::json config = nlohmann::json::parse(std::ifstream(file));
        config["GameConfig"].update(nlohmann::json::parse(fields));
        std::ofstream(file) << config.dump();
        Restart();
    }

    LocalDateTime today = Day(25);
};
}  // namespace

TEST_F(MissionJourney, ACollectedMissionPaysOutReadsDoneAfterARestartAndStartsAgainTheNextDay) {
    RestartWith({{"Mission_Current_5", 5}});  // today's wins already reach the target
    Open(UI::UI_MISSION);
    EXPECT_EQ(StateOf(WIN_MISSION), "Container_Collect");
    EXPECT_EQ(TextOf(WIN_MISSION, "Text_Name"), "Win 5 levels");
    EXPECT_EQ(TextOf(WIN_MISSION, "Text_ProgressReady"), "5/5") << "the ready row tells its count beside its full bar";
    EXPECT_EQ(StateOf(0), "Container_Progress");
    EXPECT_EQ(TextOf(0, "Text_Progress"), "0/10");
    EXPECT_FALSE(Manager().IsGame());

    DataModel& record = DataModel::Instance();
    int hints = record.HintNum(), shuffles = record.ShuffleNum();
    TakeEvents();
    Tap(UI::UI_MISSION, Row(WIN_MISSION));
    EXPECT_EQ(record.HintNum(), hints + 4);  // "1-4|2-4"
    EXPECT_EQ(record.ShuffleNum(), shuffles + 4);
    EXPECT_EQ(StateOf(WIN_MISSION), "Container_Fin");
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"QUEST_DAILY_DQ6:GET"});
    EXPECT_TRUE(Missions()->RewardsFlying());
    EXPECT_TRUE(NodeUtil::FindTheChildNode(Missions()->Root(), "Image_FlyHint")->ActiveSelf());
    Run(UIMission::FLY_SECONDS + 0.1);
    EXPECT_FALSE(Missions()->RewardsFlying());
    EXPECT_FALSE(NodeUtil::FindTheChildNode(Missions()->Root(), "Image_FlyHint")->ActiveSelf());
    EXPECT_EQ(NodeUtil::GetTheChildNodeComponetScripts<ui::Text>(Missions()->Root(), "Text_HintCount")->GetText(), "\u221E");

    // A second tap on the collected row only clicks.
    Tap(UI::UI_MISSION, Row(WIN_MISSION));
    EXPECT_EQ(record.HintNum(), hints + 4);

    Restart();
    EXPECT_EQ(TodayMission(WIN_MISSION).MissionStatus, MissionStatus::Done);
    EXPECT_EQ(DataModel::Instance().HintNum(), hints + 4);
    Open(UI::UI_MISSION);
    EXPECT_EQ(StateOf(WIN_MISSION), "Container_Fin");

    today = Day(26);
    Run(0.05);
    EXPECT_EQ(StateOf(WIN_MISSION), "Container_Progress") << "a new day starts every mission again, while the list is open";
    EXPECT_EQ(TextOf(WIN_MISSION, "Text_Progress"), "0/5");
    EXPECT_EQ(TodayMission(WIN_MISSION).Current(), 0);
}

TEST_F(MissionJourney, ARealWinFinishesTheWinMissionWhichTheInGameButtonCollects) {
    RestartWith({{"Mission_Current_5", 4}});  // four wins today: the next one finishes the mission
    PlayLevel(kWinLevel);
    EXPECT_TRUE(IsShown("Button_Mission"));
    EXPECT_FALSE(IsShown("Image_Dot")) << "nothing to collect yet";
    TakeEvents();

    // The level won by the player's own taps, pair by pair in an order the exact solver finds: with
    // one pair a face a careless order can jam even a small board.
    CardManager& board = CardManager::Instance();
    for (int pairs = 0; pairs < 40 && board.CardsOnBoard() > 0; ++pairs) {
        const BoardSolver::Result plan = BoardSolver(BoardSnapshot::FromBoard(board)).Solve();
        ASSERT_EQ(plan.verdict, BoardSolver::Verdict::Solvable) << board.CardsOnBoard() << " tiles left";
        std::vector<BaseCard*> tiles;  // in the snapshot's order
        for (const auto& [layer, onLayer] : board.CurrentAllLevelsCards())
            for (const auto& [index, tile] : onLayer) tiles.push_back(tile);
        const int before = board.CardsOnBoard();
        for (int t : {plan.pairs.front().first, plan.pairs.front().second}) {
            Vector3 p = Camera::Main()->WorldToScreenPoint(tiles[static_cast<std::size_t>(t)]->cardObj->Position());
            Game().Click({p.x, p.y});
        }
        // Both pairs of a face one after the other start a gang, which takes further pairs itself.
        ASSERT_TRUE(Game().StepUntil(
            [&] { return board.MovingQueueLeftNum() == 0 && InputControlManager::Instance().IsEnable(); }, 10));
        Run(0.1);
        ASSERT_LE(board.CardsOnBoard(), before - 2) << "the taps matched nothing";
    }
    ASSERT_TRUE(StepUntil([&] { return Screen(UI::UI_RESULT) && Screen(UI::UI_RESULT)->IsShowing(); }, 5));
    EXPECT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Success);
    EXPECT_EQ(TodayMission(WIN_MISSION).Current(), 5);
    EXPECT_EQ(TodayMission(WIN_MISSION).MissionStatus, MissionStatus::Collect);
    std::vector<std::string> events = TakeEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "QUEST_DAILY_DQ6:FINISH"), events.end());
    EXPECT_EQ(JourneyTest::TextOf("Text_MissionName"), "Win 5 levels") << "the banner tells the finished mission";

    // Played again, the in-game button shows its dot and opens the list over a stopped clock.
    Run(1.6);
    Tap(UI::UI_RESULT, "Button_Replay");
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
    EXPECT_TRUE(IsShown("Image_Dot")) << "the mission button tells a reward waits";
    Tap(UI::UI_GAME, "Button_Mission");
    Run(0.4);
    ASSERT_TRUE(Missions()->IsShowing());
    EXPECT_FALSE(Manager().IsGame());
    const float time = ScreenAs<UIGame>(UI::UI_GAME)->GameTime();
    Run(1);
    EXPECT_EQ(ScreenAs<UIGame>(UI::UI_GAME)->GameTime(), time) << "play stands still under the list";
    EXPECT_EQ(StateOf(WIN_MISSION), "Container_Collect");
    DataModel& record = DataModel::Instance();
    const int hints = record.HintNum(), shuffles = record.ShuffleNum();
    Tap(UI::UI_MISSION, Row(WIN_MISSION));
    EXPECT_EQ(record.HintNum(), hints + 4);
    EXPECT_EQ(record.ShuffleNum(), shuffles + 4);
    EXPECT_EQ(StateOf(WIN_MISSION), "Container_Fin");
    Run(UIMission::FLY_SECONDS + 0.1);
    Tap(UI::UI_MISSION, "Button_Exit");
    Run(0.5);
    EXPECT_FALSE(Missions()->IsShowing());
    EXPECT_TRUE(Manager().IsGame()) << "the level plays on";
    EXPECT_FALSE(IsShown("Image_Dot"));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"RESULT_WIN_CHR00:LEVEL0004:RESET", "UI_GAMESCENE_QUEST", "QUEST_DAILY_DQ6:GET", "QUEST_DAILY_CLOSE"}));

    Restart();
    EXPECT_EQ(TodayMission(WIN_MISSION).MissionStatus, MissionStatus::Done);
    EXPECT_EQ(DataModel::Instance().HintNum(), hints + 4);
    today = Day(26);
    Run(0.05);
    EXPECT_EQ(TodayMission(WIN_MISSION).MissionStatus, MissionStatus::InProgress) << "a new day starts it again";
    EXPECT_EQ(TodayMission(WIN_MISSION).Current(), 0);
}

TEST_F(MissionJourney, AMissionInProgressLeadsToPlay) {
    Open(UI::UI_MISSION);
    Tap(UI::UI_MISSION, Row(1));  // from the menus: into the current level
    EXPECT_TRUE(Manager().InGame());
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
    EXPECT_FALSE(Missions()->IsShowing()) << "entering the level took the list away";

    Open(UI::UI_MISSION);
    EXPECT_FALSE(Manager().IsGame()) << "play stands still under the list";
    Tap(UI::UI_MISSION, Row(3));  // from inside the level: back to it
    Run(0.5);
    EXPECT_FALSE(Missions()->IsShowing());
    EXPECT_TRUE(Manager().IsGame());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"QUEST_DAILY_DQ2:PROCESS", "QUEST_DAILY_DQ4:PROCESS", "QUEST_DAILY_CLOSE"}));
}

TEST_F(MissionJourney, TheVideoMissionWithoutAVideoSaysSoAndCountsNothing) {
    SetVideo(R"({"HouseVideoOff": true})");
    Open(UI::UI_MISSION);
    EXPECT_EQ(TextOf(UIMissionBtnClick::VIDEO_MISSION, "Text_Go"), "Watch");
    Tap(UI::UI_MISSION, Row(UIMissionBtnClick::VIDEO_MISSION));
    auto* notice = NodeUtil::GetTheChildNodeComponetScripts<ui::Text>(Missions()->Root(), "Text_Notice");
    EXPECT_TRUE(notice->GetNode().ActiveSelf());
    EXPECT_NE(notice->GetText().find("No video"), std::string::npos);
    EXPECT_EQ(TodayMission(UIMissionBtnClick::VIDEO_MISSION).Current(), 0);
    Run(UIMission::NOTICE_SECONDS + 0.1);
    EXPECT_FALSE(notice->GetNode().ActiveSelf());
}

TEST_F(MissionJourney, AVideoWatchedToItsEndCountsOnce) {
    SetVideo(R"({"HouseVideoOff": false, "HouseVideoDelay": 0, "HouseVideoLength": 0.2})");
    Open(UI::UI_MISSION);
    Tap(UI::UI_MISSION, Row(UIMissionBtnClick::VIDEO_MISSION));
    ASSERT_TRUE(StepUntil([&] { return IsShown("Button_Close"); }, 2)) << "the video spot is on the screen";
    Vector2 row = ui::EventSystem::ScreenPointOf(*Missions()->RowNode(UIMissionBtnClick::VIDEO_MISSION));
    TapAt(row.x, row.y);  // the row under the spot: nothing more happens
    // The spot's countdown runs in real time.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < until) Run(0.05);
    EXPECT_EQ(TodayMission(UIMissionBtnClick::VIDEO_MISSION).Current(), 1);
    Tap("Button_Close");
    Run(0.5);
    EXPECT_FALSE(IsShown("Button_Close"));
    EXPECT_EQ(TodayMission(UIMissionBtnClick::VIDEO_MISSION).Current(), 1);
    EXPECT_EQ(TextOf(UIMissionBtnClick::VIDEO_MISSION, "Text_Progress"), "1/3");
}

TEST_F(MissionJourney, AnUnreadableRewardCostsOnlyTheMissionsFromItOnAndSaysWhy) {
    const std::string file = CopyOfAssets() + "/config/game.json";
    nlohmann::json config = nlohmann::json::parse(std::ifstream(file));
    config["MissionConfig"]["Rewards4"] = "1-4|2";
    config["MissionConfig"]["Rewards2"] = "1-2|3-5";  // a kind that is neither hints nor shuffles
    std::ofstream(file) << config.dump();
    Restart();
    EXPECT_TRUE(log.Contains("MissionConfig.Rewards4 \"1-4|2\": the entry \"2\" is not a kind"));
    ASSERT_EQ(MissionDataModel::Instance().TodayMission().size(), 3u);

    Open(UI::UI_MISSION);
    ASSERT_EQ(Missions()->Rows().size(), 3u);
    EXPECT_EQ(TextOf(2, "Text_Name"), "Match 10 flower tiles");
    EXPECT_TRUE(log.Contains("mission 2 rewards kind 3"));
    EXPECT_TRUE(Missions()->Rows()[1].txtHintNum->GetNode().Parent()->ActiveSelf());
    Tap(UI::UI_MISSION, "Button_Exit");
    Run(0.5);
    EXPECT_FALSE(Missions()->IsShowing()) << "the rest of the game is there: the list closes";
}
