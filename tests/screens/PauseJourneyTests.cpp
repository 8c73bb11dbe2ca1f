// The pause dialog in the middle of a level, as the player meets it: the in-game pause button,
// Escape and the window losing focus open it, play stands still while it is open, Continue
// resumes only once it has gone, Restart deals the level again, back to levels leaves for the
// level select, and how to play opens the help over it and comes back to it.
#include <gtest/gtest.h>

#include "DialogTest.h"
#include "app/GameManager.h"
#include "board/CardManager.h"
#include "camera/CameraController.h"
#include "data/DataModel.h"
#include "engine/AudioDevice.h"
#include "framework/UIManager.h"
#include "screens/UIGame.h"
#include "screens/UIHelp.h"
#include "screens/UIPause.h"

namespace {
using UI = DataModel::UI;

// Every test body starts inside level 12, because the constructor has already started it. The
// helpers look the screens up afresh on each call, so they hold no pointer across a restart.
class PauseJourney : public DialogTest {
protected:
    PauseJourney() {
        PlayLevel(12);
    }

    // The result is dereferenced unchecked, so call this only while the in-game screen is loaded.
    UIGame& Hud() const { return *ScreenAs<UIGame>(UI::UI_GAME); }
    bool PauseOnTop() const { return TopPopUp() == Screen(UI::UI_PAUSE) && TopPopUp()->IsShowing(); }
    // Counts from the last ClearRequests on, so a test that wants an exact number clears the
    // device's list first.
    int Sounds(const std::string& clip) const {
        int n = 0;
        for (const AudioRequest& r : AudioDevice::Current().Requests())
            if (r.kind == AudioRequest::Kind::Play && r.clip == clip) ++n;
        return n;
    }
};
}  // namespace

TEST_F(PauseJourney, ThePauseButtonHoldsTheClockAndLeadsToContinueRestartAndTheLevelSelect) {
    // The extra 0.05 carries the clock past the two-second mark, so the label does not hang on how
    // the frame steps add up.
    Run(2.05);
    EXPECT_EQ(TextOf("Text_PlayTime"), "00:02");
    Tap(UI::UI_GAME, "Button_Pause");
    ASSERT_TRUE(PauseOnTop());
    const float time = Hud().GameTime();
    Run(3);
    // Exact float equality is meant: a clock that stands still adds nothing, while even one
    // running frame in these three seconds would change it.
    EXPECT_EQ(Hud().GameTime(), time) << "the clock stands still while paused";
    EXPECT_EQ(TextOf("Text_PlayTime"), UIGame::ClockText(time));
    Tap(UI::UI_PAUSE, "Button_Continue");
    // Half a second lets the dialog finish leaving; the Escape test below finds it still showing
    // after 0.3 and gone after 0.5.
    Run(0.5);
    ASSERT_TRUE(Manager().IsGame());
    Run(1);
    EXPECT_GT(Hud().GameTime(), time + 0.9f) << "and runs on after Continue";

    // Restart: the level dealt again, its clock from nought.
    int dealt = 0;
    // The handler writes to a local, so the token is kept to take it off again once the restart
    // has been seen.
    auto token = DataModel::Instance().DelStartGame.Subscribe([&] { ++dealt; });
    Tap(UI::UI_GAME, "Button_Pause");
    Tap(UI::UI_PAUSE, "Button_Restart");
    // All three conditions must hold together: the start was announced, the tiles are loaded and
    // play is running. Since dealt must be exactly 1, a level dealt twice before the others hold
    // makes the wait run out and fail.
    ASSERT_TRUE(Game().StepUntil([&] { return dealt == 1 && CardManager::Instance().DataLoadDone() && Manager().IsGame(); }, 10));
    DataModel::Instance().DelStartGame.Unsubscribe(token);
    EXPECT_LT(Hud().GameTime(), 0.5f);
    EXPECT_EQ(TextOf("Text_PlayTime"), "00:00");
    EXPECT_EQ(CardManager::Instance().CardsOnBoard(), CardManager::Instance().CurrentTotalCardsNum());

    // Back to levels: the level select of the level's chapter, and no clock behind it.
    Tap(UI::UI_GAME, "Button_Pause");
    Tap(UI::UI_PAUSE, "Button_ExitGame");
    // Waiting for the screen change to end as well keeps the checks below from reading a
    // half-finished switch.
    ASSERT_TRUE(StepUntil([&] { return IsShown("Container_Level") && !Manager().IsChangingScreens(); }, 5));
    EXPECT_EQ(TextOf("Text_StarNum"), "CHAPTER 1");
    EXPECT_FALSE(IsShown("Button_Pause")) << "the level select took the in-game screen away";
    EXPECT_FALSE(Manager().IsGame());
    EXPECT_EQ(TopPopUp(), nullptr);
    // Each of the three pauses was made with the button, which logs UI_GAMESCENE_PAUSE. The tests
    // that pause with Escape expect no such entry.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UI_GAMESCENE_PAUSE", "UI_PAUSE_PLAY", "UI_GAMESCENE_PAUSE", "UI_PAUSE_RESET",
                                                      "UI_GAMESCENE_PAUSE", "UI_PAUSE_BACKTOLEVEL"}));
}

TEST_F(PauseJourney, EscapeAndFocusLossPauseALiveLevelOnly) {
    PressKey(Key::Escape);
    ASSERT_TRUE(PauseOnTop());
    EXPECT_FALSE(Manager().IsGame()) << "a paused level runs no clock";
    Run(3);
    EXPECT_FALSE(Manager().IsGame());

    // Escape again is Continue: play resumes once the dialog has gone, not before.
    PressKey(Key::Escape);
    Run(0.3);
    EXPECT_FALSE(Manager().IsGame());
    EXPECT_TRUE(Screen(UI::UI_PAUSE)->IsShowing());
    Run(0.2);
    EXPECT_TRUE(Manager().IsGame());
    EXPECT_EQ(TopPopUp(), nullptr);

    Game().GetEngine().SetPaused(true);
    // No time is run after SetPaused, so the dialog has to open within that call.
    EXPECT_TRUE(PauseOnTop()) << "leaving the window pauses the level";
    Game().GetEngine().SetPaused(true);  // a second notice opens nothing more
    // The stack is counted because PauseOnTop would hold just as well with a second dialog
    // underneath.
    EXPECT_EQ(UIManager::Instance().StackUIs().size(), 1u);
    Game().GetEngine().SetPaused(false);
    Run(1);
    EXPECT_TRUE(PauseOnTop()) << "coming back finds the game still paused";
    EXPECT_FALSE(Manager().IsGame());
}

TEST_F(PauseJourney, ContinueResumesOnlyWhenTheDialogHasGoneAndTakesOneTap) {
    PressKey(Key::Escape);
    ASSERT_TRUE(PauseOnTop());
    Tap(UI::UI_PAUSE, "Button_Continue");
    Tap(UI::UI_PAUSE, "Button_Continue");  // a second tap while it leaves does nothing more
    EXPECT_FALSE(Manager().IsGame());
    Run(0.5);
    EXPECT_TRUE(Manager().IsGame());
    // A single entry shows that the second tap was swallowed rather than handled twice.
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI_PAUSE_PLAY"});
    EXPECT_EQ(TopPopUp(), nullptr);
}

TEST_F(PauseJourney, RestartDealsTheLevelAgain) {
    int dealt = 0;
    DataModel::Instance().DelStartGame.Subscribe([&] { ++dealt; });
    PressKey(Key::Escape);
    Tap(UI::UI_PAUSE, "Button_Restart");
    ASSERT_TRUE(Game().StepUntil([&] { return dealt == 1 && CardManager::Instance().DataLoadDone() && Manager().IsGame(); }, 10));
    EXPECT_EQ(DataModel::Instance().CurrentLevel(), 12);
    EXPECT_EQ(CardManager::Instance().CardsOnBoard(), CardManager::Instance().CurrentTotalCardsNum());
    EXPECT_EQ(TopPopUp(), nullptr);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI_PAUSE_RESET"});
}

TEST_F(PauseJourney, HowToPlayOpensOverThePauseAndComesBackToItQuietly) {
    PressKey(Key::Escape);
    // Clearing after the pause has opened drops its own opening sound, so the one "openui" counted
    // below belongs to the help.
    AudioDevice::Current().ClearRequests();
    Tap(UI::UI_PAUSE, "Button_How");
    Run(0.4);
    auto* help = ScreenAs<UIHelp>(UI::UI_HELP);
    ASSERT_EQ(TopPopUp(), help);
    EXPECT_EQ(help->CurrentPage(), UIHelp::GENERAL_PAGE) << "level 12 has no page of its own";
    EXPECT_FALSE(Screen(UI::UI_PAUSE)->IsShowing());
    EXPECT_EQ(Sounds("openui"), 1);
    Tap(UI::UI_HELP, "Button_Exit");
    Run(0.5);
    EXPECT_TRUE(PauseOnTop());
    EXPECT_TRUE(ScreenAs<UIPause>(UI::UI_PAUSE)->IsFreeze()) << "it came back from under the help";
    // The list was not cleared in between, so a count still at 1 means the returning pause dialog
    // played nothing.
    EXPECT_EQ(Sounds("openui"), 1) << "no second opening sound";
    EXPECT_EQ(Sounds("closeui"), 1);
    EXPECT_FALSE(Manager().IsGame()) << "still paused under and after the help";
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UI_PAUSE_HTP", "UI_HTP_CLOSE"}));
}

TEST_F(PauseJourney, ZoomOffFreezesTheFramingForGoodAndZoomOnFollowsTheBoardAgain) {
    CameraController& camera = CameraController::Instance();
    PressKey(Key::Escape);
    Tap(UI::UI_PAUSE, "Button_Zoom");
    Tap(UI::UI_PAUSE, "Button_Continue");
    Run(0.5);
    ASSERT_TRUE(Manager().IsGame());
    // Taken after the dialog has gone and before any match, as the baseline for each comparison in
    // the loop.
    Vector3 framed = camera.TargetPosition();
    float size = camera.TargetSize();
    int offMatches = 0;
    // Stops after 30 matches or as soon as no pair can be matched. The count is kept as the limit
    // for the zoom-on half.
    while (offMatches < 30 && MatchAPair()) {
        ++offMatches;
        EXPECT_EQ(camera.TargetPosition(), framed) << "with zoom off the camera stays put as tiles leave";
        EXPECT_EQ(camera.TargetSize(), size);
    }
    // With only a few matches, a still camera would prove little.
    ASSERT_GT(offMatches, 5);

    Restart();
    EXPECT_FALSE(DataModel::Instance().UseZoom());
    PlayLevel(12);
    // The camera is fetched again through Instance() after the restart instead of through the
    // earlier reference.
    Vector3 start = CameraController::Instance().TargetPosition();
    float startSize = CameraController::Instance().TargetSize();
    ASSERT_TRUE(MatchAPair());
    EXPECT_EQ(CameraController::Instance().TargetPosition(), start) << "still off after a restart; the level was framed once";

    PressKey(Key::Escape);
    // The same button toggles: it switched zoom off before the restart and switches it on here.
    Tap(UI::UI_PAUSE, "Button_Zoom");
    Tap(UI::UI_PAUSE, "Button_Continue");
    Run(0.5);
    bool moved = false;
    // The board shrinks from its edges; once it fills less of the view the camera closes in.
    int onMatches = 1;
    // Ends at the first change of position or size. If offMatches was 20, at most 19 more pairs
    // are matched here, 20 in all, so the board shrinks no further than it did while the camera
    // stood still.
    for (; onMatches < offMatches && !moved && MatchAPair(); ++onMatches)
        moved = !(CameraController::Instance().TargetPosition() == start) || CameraController::Instance().TargetSize() != startSize;
    EXPECT_TRUE(moved) << "with zoom on the camera follows the board within the " << offMatches
                       << " matches (the same deal) it stood still through with zoom off";
}
