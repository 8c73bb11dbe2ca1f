// The whole game drawn on demand, headless, as the window runs it: a still 140-tile board runs
// only the frame of its clock's turn each second while nobody touches it, a match animates at the
// full rate and the board falls still again (camera glide included), and the day's turn at
// midnight wakes a still game by itself. Every screen and pop-up at rest (pause, help, missions,
// settings, the stuck offer, the result, the level select and the chapter list) runs no frame.
#include <gtest/gtest.h>

#include <functional>

#include <optional>
#include <utility>

#include "SingletonReset.h"
#include "app/GameApp.h"
#include "app/GameManager.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/MissionDataModel.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AssetPathManager.h"
#include "framework/UIManager.h"
#include "screens/UIChapterBtnClick.h"

namespace {
const std::string kAssets = std::string(PAGODA_SOURCE_DIR) + "/assets";
constexpr int kLevel = 199;  // 140 tiles, the second chapter's finale

/// The game at its title, headless, drawn on demand as the window draws it.
class StillGameTest : public SingletonReset {
protected:
    StillGameTest() {
        Resources::AddRoot(kAssets + "/Resources");
        VantorFramework::AssetPathManager::Instance().SetStreamingAssetsPath(kAssets + "/StreamingAssets");
        _game = &GameApp::BuildStartScene(GetScene(), kAssets);
        App().Frame();
    }
    ~StillGameTest() override {
        Clock::Reset();
        Resources::Reset();
    }
    GameManager& Game() { return *_game; }
    CardManager& Board() { return CardManager::Instance(); }

    /// Frames run until nothing asks for one now (an entrance, a fade, the camera has ended).
    bool Arrive(double seconds = 10.0) {
        return App().StepUntil([this] { return App().GetEngine().NextFrameIn() > 0; }, seconds);
    }
    /// Arrives, then idles until half a second passes without a frame (a fade's timed steps
    /// have run); whether that came within the time.
    bool Settle(double seconds = 10.0) {
        if (!Arrive(seconds)) return false;
        for (double idled = 0; idled < seconds; idled += 0.5)
            if (App().Idle(0.5) == 0) return true;
        return false;
    }
    /// The widget of that name the player sees now (active, on a shown canvas; of two, the one
    /// drawn last, on top), or nullptr.
    Node* Shown(const std::string& name) {
        Node* found = nullptr;
        ui::Canvas::Walk(GetScene(), [&](Node& node, const ui::Canvas::WalkState&) {
            if (node.Name() == name) found = &node;
        });
        return found;
    }
    /// Whether the screen of that path is loaded and showing.
    static bool Showing(const char* path) {
        BaseUI* screen = UIManager::Instance().GetUIByName(path);
        return screen && screen->IsShowing();
    }
    /// A screen or dialog opened as the player opens it: once it has arrived and settled, a
    /// second of nobody touching anything runs no frame.
    struct StillCase {
        const char* what;
        std::function<void()> open;
        const char* shows;        // the screen it opens
        bool closeAfter = false;  // the pop-ups are closed again before the next case
    };
    void ExpectStill(const StillCase& c) {
        SCOPED_TRACE(c.what);
        c.open();
        EXPECT_TRUE(Settle()) << c.what << " keeps asking: " << App().GetEngine().FrameDemand();
        EXPECT_TRUE(Showing(c.shows)) << c.what << " is shown";
        EXPECT_EQ(App().Idle(1.0), 0) << c.what << " still asks: " << App().GetEngine().FrameDemand();
        if (c.closeAfter) {
            UIManager::Instance().ClearPopUpStackArray();
            Settle();
        }
    }
    /// A click on the first chapter card shown (the prologue's), through the real input path.
    void TapFirstChapterCard() {
        Node* card = nullptr;
        ui::Canvas::Walk(GetScene(), [&](Node& node, const ui::Canvas::WalkState&) {
            if (!card && node.GetComponent<UIChapterBtnClick>()) card = &node;
        });
        ASSERT_TRUE(card) << "no chapter card is shown";
        App().Click(ui::RectTransform::Of(*card).ScreenCenter());
    }
    /// A click on a shown widget, through the real input path.
    void Tap(const std::string& name) {
        Node* node = Shown(name);
        ASSERT_TRUE(node) << "no widget '" << name << "' is shown to tap";
        App().Click(ui::RectTransform::Of(*node).ScreenCenter());
    }

private:
    GameManager* _game = nullptr;
};

class DrawOnDemandTest : public StillGameTest {
protected:
    DrawOnDemandTest() {
        // Into the level from the title, as a tap would: the title closes behind the fade.
        Game().EnterGame(kLevel);
        App().StepUntil([this] { return Board().DataLoadDone() && Game().IsGame(); }, 10.0);
        // Frames run until the load's last motion (the deal's flights, the camera) has ended.
        Arrive();
    }

    /// Idles `seconds` (whole seconds) and expects at most one frame per second: the clock's turn.
    void ExpectOnlyTheClock(int seconds) {
        int frames = App().Idle(seconds);
        EXPECT_LE(frames, seconds) << "still asks: " << App().GetEngine().FrameDemand();
    }
    /// The in-game clock's text as drawn.
    std::string ClockText() {
        Node* clock = GetScene().Find("Text_PlayTime");
        ui::Text* text = clock ? clock->GetComponent<ui::Text>() : nullptr;
        return text ? text->GetText() : "";
    }

    /// A free pair of tiles and the screen points where a click picks each.
    std::optional<std::pair<Vector2, Vector2>> FreePair() {
        std::vector<std::pair<BaseCard*, Vector2>> free;
        for (auto& [layer, indices] : Board().CurCanUseCardIndex())
            for (int index : indices) {
                BaseCard* tile = Board().FindCard(layer, index);
                if (!tile || tile->Status != CardStatus::CanUse || !tile->cardObj.Get()) continue;
                Vector3 p = Camera::Main()->WorldToScreenPoint(tile->cardObj.Get()->Position());
                Vector2 point{p.x, p.y};
                if (Board().FindTouchedCard(point) == tile) free.emplace_back(tile, point);
            }
        for (std::size_t i = 0; i < free.size(); ++i)
            for (std::size_t j = i + 1; j < free.size(); ++j)
                if (CardManager::PairingKey(free[i].first->ID) == CardManager::PairingKey(free[j].first->ID))
                    return std::pair{free[i].second, free[j].second};
        return std::nullopt;
    }
};
}  // namespace

TEST_F(DrawOnDemandTest, AStillBoardRunsNoFrameUntilAMatchWhichAnimatesAndSettlesAgain) {
    ASSERT_TRUE(Board().DataLoadDone());
    ASSERT_EQ(Board().CardsOnBoard(), 140);
    ExpectOnlyTheClock(3);

    auto pair = FreePair();
    ASSERT_TRUE(pair);
    App().Click(pair->first);
    App().Click(pair->second);
    EXPECT_EQ(Board().CardsOnBoard(), 138);
    // The flight, the puff and the camera's re-framing run at the full rate, then all is still.
    int frames = App().Idle(5.0);
    EXPECT_GE(frames, 50) << "the match is animated frame by frame";
    EXPECT_LT(frames, 5.0 / App().FrameStep()) << "and then the board falls still: " << App().GetEngine().FrameDemand();
    ExpectOnlyTheClock(3);
}

TEST_F(DrawOnDemandTest, TheClockOfAStillLevelTurnsEverySecondInAFrameOfItsOwn) {
    ASSERT_TRUE(Board().DataLoadDone());
    const std::string before = ClockText();
    ASSERT_FALSE(before.empty()) << "the in-game clock is shown";
    // Idle in small slices until the clock turns, by itself.
    int frames = 0;
    for (int slice = 0; slice < 150 && ClockText() == before; ++slice) frames += App().Idle(0.01);
    const std::string turned = ClockText();
    ASSERT_NE(turned, before) << "a second passed while nobody touched the board";
    EXPECT_LE(frames, 2) << "the turn took a frame, not a second of them";
    // Until the next turn nothing is drawn, and the next turn comes by itself.
    EXPECT_EQ(App().Idle(0.9), 0) << "still asks: " << App().GetEngine().FrameDemand();
    EXPECT_GE(App().Idle(0.2), 1);
    EXPECT_NE(ClockText(), turned);
}

TEST_F(DrawOnDemandTest, AStillGameWakesAtMidnightToTurnTheDay) {
    ASSERT_TRUE(Board().DataLoadDone());
    // A clock that runs with the engine, half a second before midnight.
    const double start = App().GetEngine().GetTime().unscaledTime;
    Clock::SetSource([this, start] {
        double s = 24 * 3600 - 0.5 + (App().GetEngine().GetTime().unscaledTime - start);
        LocalDateTime t{2026, 3, 14, 0, 0, 0, 6};
        if (s >= 24 * 3600) {
            t.day = 15;
            t.dayOfWeek = 0;
            s -= 24 * 3600;
        }
        int whole = static_cast<int>(s);
        t.hour = whole / 3600;
        t.minute = whole / 60 % 60;
        t.second = whole % 60;
        return t;
    });
    App().GetEngine().RequestFrame();  // the day check sees the new clock and asks for midnight
    App().Frame();
    EXPECT_EQ(MissionDataModel::Instance().RecordDay(), 14);
    int frames = App().Idle(1.5);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 2);
    EXPECT_EQ(MissionDataModel::Instance().RecordDay(), 15) << "the day turned without anyone touching the game";
}

TEST_F(DrawOnDemandTest, AnOpenStillDialogOverTheLevelRunsNoFrame) {
    // Each opened as the player opens it (the board's own way for the stuck offer and the
    // result; the missions as their button, which the prologue's bar lacks, opens them), left to
    // finish its entrance, then a second of nobody touching anything. The player has rated the
    // game, so the result stays on top.
    DataModel2::Instance().SetHasRated(true);
    UIManager& screens = UIManager::Instance();
    const std::vector<StillCase> cases = {
        {"pause", [&] { Tap("Button_Pause"); }, DataModel::UI::UI_PAUSE, true},
        {"help", [&] { Tap("Button_Pause"); Settle(); Tap("Button_How"); }, DataModel::UI::UI_HELP, true},
        {"missions", [&] { screens.Show(DataModel::UI::UI_MISSION); }, DataModel::UI::UI_MISSION, true},
        {"stuck offer", [&] {
             DataModel::Instance().CurrentStuckType = DataModel::StuckType::GameStuck;
             DataModel::Instance().LevelOver();
             screens.Show(DataModel::UI::UI_STUCK);
         }, DataModel::UI::UI_STUCK, true},
        {"result", [&] {
             DataModel::Instance().ResultStatus = ResultStatus::Success;
             DataModel::Instance().LevelOver();
             screens.Show(DataModel::UI::UI_RESULT);
         }, DataModel::UI::UI_RESULT, true},
    };
    for (const StillCase& c : cases) ExpectStill(c);
}

TEST_F(StillGameTest, TheLevelSelectItsDialogsAndTheFirstHelpAtRestRunNoFrame) {
    // The title's backdrop drifts for as long as the title is in view; from its start button on,
    // everything falls still once it has arrived: the title beneath the level select too.
    App().Step(2.0);
    const std::vector<StillCase> cases = {
        {"the level select", [&] { Tap("Button_Start"); }, DataModel::UI::UI_LEVELS, false},
        {"the settings", [&] { Tap("Button_Setting"); }, DataModel::UI::UI_SETTING, true},
        {"the missions", [&] { UIManager::Instance().Show(DataModel::UI::UI_MISSION); }, DataModel::UI::UI_MISSION, true},
        {"the prologue's levels", [&] { TapFirstChapterCard(); }, DataModel::UI::UI_LEVELS, false},
        {"the chapter list again", [&] { Tap("Button_Back"); }, DataModel::UI::UI_LEVELS, false},
        // Entered as its cell enters it: the first entry of a prologue level opens its help.
        {"level 1's first-entry help", [&] { Game().EnterGame(1); }, DataModel::UI::UI_HELP, false},
    };
    for (const StillCase& c : cases) ExpectStill(c);
}
