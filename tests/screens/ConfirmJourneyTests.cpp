// The continue-last-game question: closed once however often it was shown, continue enters the
// current level once however often it is tapped.
#include <gtest/gtest.h>

#include <algorithm>

#include "DialogTest.h"
#include "app/GameManager.h"
#include "data/DataModel.h"
#include "engine/AudioDevice.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Button.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"

namespace {
using UI = DataModel::UI;

class ConfirmJourney : public DialogTest {
protected:
    ConfirmJourney() {
    }
    // Counts the requests to play the "click" clip since the requests were last cleared. Other
    // sounds and other kinds of request are left out.
    int Clicks() const {
        const auto& requests = AudioDevice::Current().Requests();
        return static_cast<int>(std::count_if(requests.begin(), requests.end(), [](const AudioRequest& r) {
            return r.kind == AudioRequest::Kind::Play && r.clip == "click";
        }));
    }
};
}  // namespace

TEST_F(ConfirmJourney, ShownSeveralTimesItClosesOnceWithOneClick) {
    Open(UI::UI_CONFIRM);
    Open(UI::UI_CONFIRM);
    Open(UI::UI_CONFIRM);
    EXPECT_EQ(UIManager::Instance().StackUIs().size(), 1u) << "one dialog however often it is shown";
    EXPECT_NE(TextOf("Text_Desc").find("continue last unfinished game"), std::string::npos);
    // Cleared after the openings, so that only sounds from the two taps are counted.
    AudioDevice::Current().ClearRequests();
    Tap(UI::UI_CONFIRM, "Button_Exit");
    // Tap fails the test unless the dialog is still showing and its button can be reached. This
    // second tap therefore lands while the dialog is on its way out, 0.03 s after the first.
    Tap(UI::UI_CONFIRM, "Button_Exit");
    Run(0.5);
    EXPECT_FALSE(Screen(UI::UI_CONFIRM)->IsShowing());
    EXPECT_EQ(TopPopUp(), nullptr);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI_CONFIRM_CLOSE"});
    EXPECT_FALSE(Manager().InGame()) << "back on the main menu";
}

TEST_F(ConfirmJourney, ContinueEntersTheCurrentLevelOnce) {
    DataModel::Instance().SetCurrentLevel(12);
    Open(UI::UI_CONFIRM);
    int dealt = 0;
    // Subscribed before the first tap, so no start of the level can be missed.
    DataModel::Instance().DelStartGame.Subscribe([&] { ++dealt; });
    Tap(UI::UI_CONFIRM, "Button_Continue");
    // The point is worked out here and tapped directly, because Tap would fail the test if the
    // dialog were already hidden or covered by the fade.
    Vector2 again = ui::EventSystem::ScreenPointOf(*NodeUtil::FindTheChildNode(&Screen(UI::UI_CONFIRM)->GetNode(), "Button_Continue"));
    TapAt(again.x, again.y);  // a second tap as the fade comes down
    EXPECT_TRUE(Manager().InGame());
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
    // A second entry set off by the repeated tap gets another second to show in `dealt`.
    Run(1);
    EXPECT_EQ(dealt, 1) << "the level is entered once";
    EXPECT_EQ(DataModel::Instance().CurrentLevel(), 12);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI_CONFIRM_START"});
}
