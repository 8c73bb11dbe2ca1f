// The stuck screen as a player meets it: a board with no free pair left offers a shuffle — free
// for a new player, after a rewarded video for a returning one — the house spot is watched (or
// closed early), the "no video" notice opens over the offer when videos are off, and declining
// ends the level as a loss on the result screen. The video mission counts only videos watched.
// Drawn on demand (only the frames the game asks for), the offer, the spot, the notice and the
// loss's result play to their end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "JourneyTest.h"
#include "app/AutoPlayer.h"
#include "app/GameManager.h"
#include "board/BaseCard.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "data/MissionDataModel.h"
#include "engine/Clock.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "services/AdManager.h"
#include "services/HouseVideoSdk.h"
#include "services/ServicePlatforms.h"

namespace {

// A chapter level with fewer free tiles than blocked ones, so every free tile's partner can be
// hidden among the blocked and the board jammed.
constexpr int kLevel = 13;

class StuckJourney : public JourneyTest {
protected:
    /// A player whose furthest level is `unlocked`, playing `level`, with the prologue behind
    /// them when `unlocked` is above it (so the daily missions count).
    void StartAs(int level, int unlocked, HouseVideoSettings videos = {0.2f, 1.0f, false}) {
        nlohmann::json prefs = {{"IsIn", 1}, {"CurrentLevel", level}, {"Player_UnLockedMaxLevel", unlocked}};
        if (unlocked > 10) prefs["LevelTime_10"] = 60;
        // Today's missions, so the first frame does not start a new day over them.
        LocalDateTime today = Clock::Now();
        prefs["dd"] = today.day;
        prefs["mm"] = today.month;
        prefs["yy"] = today.year;
        for (const auto& [key, value] : extraPrefs.items()) prefs[key] = value;
        std::filesystem::create_directories(DataDir());
        std::ofstream(DataDir() + "/prefs.json") << prefs.dump();
        ServicePlatforms::Instance().HouseVideo = videos;
        StartGame();
        Manager().EnterGame(level);  // as the level select's cell does
        ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 5)) << "level " << level << " never became live";
        ASSERT_EQ(DataModel::Instance().CurrentLevel(), level);
    }

    /// Deals the board so that every free tile shows a face no other free tile shows (their
    /// partners are all blocked), then runs the board's end-of-move check: the board is stuck,
    /// and the stuck screen has come in.
    void JamTheBoard() {
        Jam();
        ASSERT_TRUE(StepUntil([&] { return IsShown("Button_WatchVedio"); }, 2)) << "no stuck screen";
        Step(0.4);  // its entrance
    }
    /// The deal and the check alone: the stuck screen is on its way.
    void Jam() {
        CardManager& board = CardManager::Instance();
        std::vector<BaseCard*> free, blocked;
        std::set<BaseCard*> isFree;
        for (auto& [layer, indices] : board.CurCanUseCardIndex())
            for (int index : indices)
                if (BaseCard* tile = board.FindCard(layer, index)) isFree.insert(tile);
        for (BaseCard* tile : board.CurrentLevelList())
            if (tile && tile->cardObj.Live()) (isFree.count(tile) ? free : blocked).push_back(tile);
        ASSERT_LE(free.size(), blocked.size()) << "the level has too few blocked tiles to jam";
        int face = 0;
        for (std::size_t i = 0; i < free.size(); ++i, ++face) free[i]->ID = blocked[i]->ID = face;
        for (std::size_t i = free.size(); i + 1 < blocked.size(); i += 2, ++face) blocked[i]->ID = blocked[i + 1]->ID = face;
        ASSERT_FALSE(board.CheckCardsCanContinue());
        board.CheckVictory();
    }

    /// The watch button's video icon is drawn.
    bool VideoIconShown() {
        Node* icon = Shown("Image_Video");
        return icon && icon->GetComponent<ui::Image>()->Enabled();
    }
    static bool CanPlayOn() { return CardManager::Instance().CheckCardsCanContinue(); }
    int VideosCounted() { return MissionDataModel::Instance().TodayMission().at(4).Current(); }

    nlohmann::json extraPrefs = nlohmann::json::object();
};

TEST_F(StuckJourney, ANewPlayerGetsTheShuffleFree) {
    StartAs(5, 5);
    JamTheBoard();
    EXPECT_EQ(TextOf("Text_Label"), "NO MORE MATCHES!");
    EXPECT_TRUE(IsShown("Text_Free"));
    EXPECT_EQ(TextOf("Text_FreeLabel"), "Free!");
    EXPECT_FALSE(VideoIconShown());
    EXPECT_FALSE(Manager().IsGame()) << "the clock stands while the offer is open";

    Tap("Button_WatchVedio");
    EXPECT_FALSE(IsShown("Button_Close")) << "no video for a free shuffle";
    ASSERT_TRUE(StepUntil([&] { return !IsShown("Button_WatchVedio"); }, 1));
    EXPECT_TRUE(Manager().IsGame());
    EXPECT_TRUE(CanPlayOn()) << "the shuffle leaves a pair to match";
    EXPECT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Continue);
}

TEST_F(StuckJourney, AReturningPlayerWatchesTheSpotToTheEndAndGetsTheShuffle) {
    StartAs(kLevel, kLevel);
    JamTheBoard();
    EXPECT_FALSE(IsShown("Text_Free"));
    EXPECT_TRUE(VideoIconShown());
    int before = VideosCounted();

    Tap("Button_WatchVedio");
    ASSERT_TRUE(StepUntil([&] { return IsShown("Button_Close"); }, 1)) << "the house spot did not open";
    EXPECT_TRUE(IsShown("Button_WatchVedio")) << "the offer waits under the spot";
    Step(1.2);  // the whole spot
    EXPECT_EQ(TextOf("Text_Countdown"), "Reward earned!");
    Tap("Button_Close");
    ASSERT_TRUE(StepUntil([&] { return !IsShown("Button_WatchVedio"); }, 1));
    EXPECT_FALSE(IsShown("Button_Close"));
    EXPECT_TRUE(Manager().IsGame());
    EXPECT_TRUE(CanPlayOn());
    EXPECT_EQ(VideosCounted(), before + 1);
}

TEST_F(StuckJourney, DrawnOnDemandTheOfferAndTheSpotPlayToTheirEnd) {
    StartAs(kLevel, kLevel);
    // From here on the game runs only the frames it asks for, as the window does.
    Jam();
    Game().Idle(1);
    ASSERT_TRUE(IsShown("Button_WatchVedio")) << "the offer came in by itself";
    Node* panel = NodeUtil::FindTheChildNode(&UIManager::Instance().GetUIByName(DataModel::UI::UI_STUCK)->GetNode(), "Container_Anim");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 1.0f) << "its entrance ran to its end";

    Vector2 watch = ui::RectTransform::Of(*Shown("Button_WatchVedio")).ScreenCenter();
    Game().Click(watch);
    Game().Idle(0.5);
    ASSERT_TRUE(IsShown("Button_Close")) << "the house spot opened";
    EXPECT_NE(TextOf("Text_Countdown"), "Reward earned!");
    Game().Idle(1.5);
    EXPECT_EQ(TextOf("Text_Countdown"), "Reward earned!") << "the countdown ran to its end between taps";
    Game().Click(ui::RectTransform::Of(*Shown("Button_Close")).ScreenCenter());
    Game().Idle(1.5);
    EXPECT_FALSE(IsShown("Button_Close"));
    EXPECT_FALSE(IsShown("Button_WatchVedio")) << "the offer left by itself";
    EXPECT_TRUE(Manager().IsGame());
    EXPECT_TRUE(CanPlayOn());
    // The shuffle's flights have landed and the board is still again: the clock's turn only.
    EXPECT_EQ(CardManager::Instance().MovingQueueLeftNum(), 0);
    EXPECT_LE(Game().Idle(3), 3) << "still asks: " << Game().GetEngine().FrameDemand();
}

TEST_F(StuckJourney, DrawnOnDemandTheNoVideoNoticeAndTheLossComeAndGoByThemselves) {
    StartAs(kLevel, kLevel, {0, 1, true});
    Jam();
    Game().Idle(1);
    auto tap = [&](const std::string& name) {
        Node* node = Shown(name);
        ASSERT_NE(node, nullptr) << name;
        Game().Click(ui::RectTransform::Of(*node).ScreenCenter());
    };
    tap("Button_WatchVedio");
    Game().Idle(1);
    ASSERT_TRUE(IsShown("Button_OK")) << "the no-video notice came in";
    tap("Button_OK");
    Game().Idle(1);
    EXPECT_FALSE(IsShown("Button_OK")) << "and went by itself";
    tap("Button_Exit");
    Game().Idle(2);
    EXPECT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Fail);
    EXPECT_FALSE(IsShown("Button_WatchVedio"));
    ASSERT_TRUE(IsShown("Button_Replay")) << "the loss's result came up";
    Node* panel = NodeUtil::FindTheChildNode(&UIManager::Instance().GetUIByName(DataModel::UI::UI_RESULT)->GetNode(), "Container_Anim");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 1.0f) << "its entrance ran to its end";
}

TEST_F(StuckJourney, TheDemoPlayerWatchesTheSpotClosesItAndPlaysTheLevelToItsEnd) {
    StartAs(kLevel, kLevel);
    JamTheBoard();
    std::ostringstream lines;
    auto* player = Game().GetScene().CreateNode("AutoPlayer")->AddComponent<AutoPlayer>();
    player->Setup(1, lines, 3);
    ASSERT_TRUE(StepUntil([&] { return IsShown("Button_Close"); }, 5)) << "the demo player asked for the video";
    // The spot runs, is closed, the shuffle frees the board and the level is played on to its end
    // (a spot left open over the board would take every tap meant for a tile).
    ASSERT_TRUE(StepUntil([&] { return player->Done(); }, 600)) << lines.str();
    EXPECT_EQ(lines.str().rfind("level " + std::to_string(kLevel) + ": won", 0), 0u) << lines.str();
    EXPECT_EQ(VideosCounted(), 1);
}

TEST_F(StuckJourney, ASpotClosedEarlyGivesNoShuffle) {
    StartAs(kLevel, kLevel, {0.2f, 3.0f, false});
    JamTheBoard();
    int before = VideosCounted();
    Tap("Button_WatchVedio");
    ASSERT_TRUE(StepUntil([&] { return IsShown("Button_Close"); }, 1));
    Step(1);
    Tap("Button_Close");
    Step(1);
    EXPECT_FALSE(IsShown("Button_Close"));
    EXPECT_TRUE(IsShown("Button_WatchVedio")) << "back at the offer";
    EXPECT_FALSE(IsShown("Button_OK")) << "a closed spot is not a failed one";
    EXPECT_FALSE(CanPlayOn());
    EXPECT_FALSE(Manager().IsGame());
    EXPECT_EQ(VideosCounted(), before);
}

TEST_F(StuckJourney, WithoutVideosTheNoticeOpensAndDecliningLosesTheLevel) {
    StartAs(kLevel, kLevel, {0, 1, true});
    JamTheBoard();
    Tap("Button_WatchVedio");
    Step(0.5);
    ASSERT_TRUE(IsShown("Button_OK")) << "the no-video notice";
    EXPECT_TRUE(IsShown("Button_WatchVedio")) << "the offer stays open under it";
    Tap("Button_OK");
    Step(0.6);
    EXPECT_FALSE(IsShown("Button_OK"));
    // Trying again asks again, and is told again.
    Tap("Button_WatchVedio");
    Step(0.5);
    EXPECT_TRUE(IsShown("Button_OK"));
    Tap("Button_OK");
    Step(0.6);

    Tap("Button_Exit");
    Step(0.2);
    EXPECT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Continue) << "not before the offer has closed";
    Step(0.5);
    EXPECT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Fail);
    EXPECT_FALSE(IsShown("Button_WatchVedio"));
    // The result screen opens on the loss (once the game has one).
    if (Resources::LoadTemplate(DataModel::UI::UI_RESULT)) {
        EXPECT_TRUE(StepUntil([&] { return UIManager::Instance().GetUIByName(DataModel::UI::UI_RESULT) != nullptr; }, 2));
    }
}

TEST_F(StuckJourney, WatchingCompletesTheVideoMission) {
    extraPrefs["Mission_Current_4"] = 2;  // one video short of the three the mission asks for
    StartAs(kLevel, kLevel);
    JamTheBoard();
    Tap("Button_WatchVedio");
    ASSERT_TRUE(StepUntil([&] { return IsShown("Button_Close"); }, 1));
    Step(1.2);
    Tap("Button_Close");
    Step(0.6);
    EXPECT_EQ(VideosCounted(), 3);
    EXPECT_EQ(MissionDataModel::Instance().TodayMission().at(4).MissionStatus, MissionStatus::Collect);
}

}  // namespace
