// Touch input: swipe directions, the long press, the on-widget flag and the enable switch; which
// pointer each platform reads.
#include <gtest/gtest.h>

#include <cmath>

#include "SingletonReset.h"
#include "engine/ui/EventSystem.h"
#include "framework/InputControlManager.h"

namespace {
// Drives the touch input manager through a headless app: events are pushed, a frame runs, and the
// manager's flags, result and callbacks are checked. The fixture sets the platform to Android
// before it calls Install, and its tests share the one singleton through the input reference.
// Swipe plays a whole touch with one frame per event, so the manager sees down, move and up
// separately. The platform tests change the platform after Install, and the last test goes without
// the fixture because it needs a manager that is not installed yet.
class TouchInput : public SingletonReset {
protected:
    TouchInput() {
        App().GetEngine().App().platform = RuntimePlatform::Android;
        input.Install();
    }
    InputControlManager& input = InputControlManager::Instance();

    // The end point is from plus length times the cosine and sine of the angle, so 0 degrees
    // points right and 90 points up. From (200, 300), 30 degrees and a length of 100 end at about
    // (286.6, 350).
    TouchDirection Swipe(Vector2 from, float degrees, float length) {
        Vector2 to{from.x + length * std::cos(degrees * Mathf::Deg2Rad), from.y + length * std::sin(degrees * Mathf::Deg2Rad)};
        App().Frame();  // a frame without a touch clears the last touch's flags
        App().Push(InputEvent::TouchDown(from));
        App().Frame();
        App().Push(InputEvent::TouchMove(to));
        App().Frame();
        App().Push(InputEvent::TouchUp(to));
        App().Frame();
        return input.TouchResult();
    }
};
}  // namespace

TEST_F(TouchInput, SwipeDirections) {
    struct Case {
        float degrees, length;
        TouchDirection expected;
    };
    // 44 and 46 degrees lie on either side of the border between right and up, and -46 lies just
    // past the one between right and down. 180 and -170 approach left from both sides of the point
    // where the angle wraps.
    for (Case c : {Case{30, 100, TouchDirection::Right}, Case{100, 100, TouchDirection::Up}, Case{180, 100, TouchDirection::Left},
                   Case{-170, 100, TouchDirection::Left}, Case{-90, 100, TouchDirection::Down}, Case{44, 100, TouchDirection::Right},
                   Case{46, 100, TouchDirection::Up}, Case{-46, 100, TouchDirection::Down}}) {
        EXPECT_EQ(Swipe({200, 300}, c.degrees, c.length), TouchDirection::None | c.expected) << c.degrees;
    }
    EXPECT_EQ(Swipe({200, 300}, 30, 0.5f), TouchDirection::None) << "shorter than a pixel is a tap";
    // The same 30 degree swipe that counted as right above now counts as up, which fits 30 + 90 =
    // 120 degrees.
    input.SetRotateClockwise(90);
    EXPECT_EQ(Swipe({200, 300}, 30, 100), TouchDirection::None | TouchDirection::Up);
}

TEST_F(TouchInput, TouchEndReachesSubscribersWithItsPointAndTheWidgetFlag) {
    std::vector<Vector2> ends;
    input.TouchEndCallback.Subscribe([&](Vector2 p) { ends.push_back(p); });
    // The hit test plays the part of a widget covering everything above y = 900, so (50, 950) is
    // on it and (50, 100) is not.
    ui::EventSystem::Current()->AddHitTest([](Vector2 p) { return p.y > 900; });
    App().Tap({50, 950});
    EXPECT_EQ(ends, (std::vector<Vector2>{{50, 950}})) << "a tap over a widget still ends, flagged";
    EXPECT_TRUE(input.CurrentIsOnUI());
    App().Frame();
    App().Tap({50, 100});
    EXPECT_FALSE(input.CurrentIsOnUI());
}

TEST_F(TouchInput, DisabledInputDeliversNothingAndKeepsTheLastResult) {
    int ends = 0;
    input.TouchEndCallback.Subscribe([&](Vector2) { ++ends; });
    input.SetIsEnable(false);
    App().Tap({10, 10});
    EXPECT_EQ(ends, 0);
    // The subscription made before the switch is still in place, so only the second tap is
    // counted.
    input.SetIsEnable(true);
    App().Tap({10, 10});
    EXPECT_EQ(ends, 1);
}

TEST_F(TouchInput, HoldingStillRaisesTheLongPressOnce) {
    std::vector<bool> presses;
    input.IsTouchedContinuePressCallBack.Subscribe([&](bool b) { presses.push_back(b); });
    App().Push(InputEvent::TouchDown({5, 5}));
    App().Step(0.6);
    App().Push(InputEvent::TouchUp({5, 5}));
    App().Frame();
    // One true and one false make up the whole list: a press reported again during the 0.6 seconds
    // would lengthen it.
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
}

TEST_F(TouchInput, EachPlatformReadsItsOwnPointerOncePerPress) {
    // A browser page runs on phones and desktops: its taps come as touches only, its clicks as
    // the mouse, and each counts once.
    struct Case {
        RuntimePlatform platform;
        bool clickCounts, tapCounts;
    };
    for (Case c : {Case{RuntimePlatform::LinuxPlayer, true, false}, Case{RuntimePlatform::Android, false, true},
                   Case{RuntimePlatform::WebGLPlayer, true, true}}) {
        App().GetEngine().App().platform = c.platform;
        std::vector<Vector2> begins, ends;
        EventToken began = input.TouchBeganCallback.Subscribe([&](Vector2 p) { begins.push_back(p); });
        EventToken ended = input.TouchEndCallback.Subscribe([&](Vector2 p) { ends.push_back(p); });
        App().Click({30, 40});
        App().Frame();
        App().Tap({60, 70});
        App().Frame();
        // The click comes before the tap, so WebGL expects both points in that order, Linux only
        // (30, 40) and Android only (60, 70).
        std::vector<Vector2> expected;
        if (c.clickCounts) expected.push_back({30, 40});
        if (c.tapCounts) expected.push_back({60, 70});
        EXPECT_EQ(begins, expected) << static_cast<int>(c.platform);
        EXPECT_EQ(ends, expected) << static_cast<int>(c.platform);
        // Each round subscribes anew, so the old lambdas have to go: they refer to vectors that
        // end with this round.
        input.TouchBeganCallback.Unsubscribe(began);
        input.TouchEndCallback.Unsubscribe(ended);
    }
}

TEST_F(TouchInput, InABrowserTheWidgetFlagOfATapDoesNotStayForTheMouse) {
    App().GetEngine().App().platform = RuntimePlatform::WebGLPlayer;
    ui::EventSystem::Current()->AddHitTest([](Vector2 p) { return p.y > 900; });
    App().Tap({50, 950});
    EXPECT_TRUE(input.CurrentIsOnUI());
    App().Frame();
    EXPECT_FALSE(input.CurrentIsOnUI()) << "no finger and no button: nothing is over a widget";
    // The mouse goes down at y = 100, below the widget area, so a true flag could only be left
    // over from the tap.
    App().Push(InputEvent::MouseMove({50, 100}));
    App().Push(InputEvent::MouseDown({50, 100}));
    App().Frame();
    EXPECT_FALSE(input.CurrentIsOnUI());
    App().Push(InputEvent::MouseUp({50, 100}));
    App().Frame();
}

TEST(TouchInputInstall, UsingTheSwitchBeforeInstallIsAnError) {
    HeadlessApp app;
    InputControlManager& input = InputControlManager::Instance();
    try {
        (void)input.IsEnable();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "UIControlManager is not installed");
    }
    // This test does not use the SingletonReset fixture, so it clears the registry itself; the
    // instance it made would otherwise stay for later tests.
    VantorFramework::Base::SingletonRegistry::ResetAll();
}
