// The whole game drawn on demand, headless, as the window runs it: a still 140-tile board runs
// only the frame of its clock's turn each second while nobody touches it, a match animates at the
// full rate and the board falls still again (camera glide included), and the day's turn at
// midnight wakes a still game by itself.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "SingletonReset.h"
#include "app/GameApp.h"
#include "app/GameManager.h"
#include "board/CardManager.h"
#include "data/MissionDataModel.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Resources.h"
#include "engine/ui/Text.h"
#include "framework/AssetPathManager.h"

namespace {
const std::string kAssets = std::string(PAGODA_SOURCE_DIR) + "/assets";
constexpr int kLevel = 199;  // 140 tiles, the second chapter's finale

class DrawOnDemandTest : public SingletonReset {
protected:
    DrawOnDemandTest() {
        Resources::AddRoot(kAssets + "/Resources");
        VantorFramework::AssetPathManager::Instance().SetStreamingAssetsPath(kAssets + "/StreamingAssets");
        GameManager& game = GameApp::BuildStartScene(GetScene(), kAssets);
        App().Frame();
        // Into the level from the title, as a tap would: the title closes behind the fade.
        game.EnterGame(kLevel);
        App().StepUntil([this, &game] { return Board().DataLoadDone() && game.IsGame(); }, 10.0);
        // Frames run until the load's last motion (the deal's flights, the camera) has ended.
        App().StepUntil([this] { return App().GetEngine().NextFrameIn() > 0; }, 10.0);
    }
    ~DrawOnDemandTest() override {
        Clock::Reset();
        Resources::Reset();
    }
    CardManager& Board() { return CardManager::Instance(); }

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
