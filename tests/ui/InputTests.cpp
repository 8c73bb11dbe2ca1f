// The event system: whether a point is over a widget, taps delivered to the topmost button as
// clicks, pressed feedback, a drag taking a press over, sliders following the pointer.
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace {

// Puts a canvas in the scene before each test, so widgets can be built and tapped straight away.
// The window is 540 × 960 pixels and a canvas unit is half a pixel, so sizes and anchored
// positions in the JSON are twice the distances used for taps; the screen's centre is {270, 480}.
class InputTest : public WidgetTest {
protected:
    InputTest() { Canvas(); }
    // Looks the button up afresh on each call and dereferences the result, so the name must be in
    // the scene. A hidden button is still found, which the test that hides one while it is pressed
    // relies on.
    ui::Button& ButtonNamed(const std::string& name) { return *GetScene().Find(name)->GetComponent<ui::Button>(); }
    // Position and size are in canvas units from the centre: the default 240 × 120 covers 120 × 60
    // pixels. The name goes into the JSON unescaped, so it must hold no quotes or backslashes.
    // Every button's child is called "Label", so finding that name is clear only while there is
    // one button.
    Node* AddButton(const std::string& name, Vector2 at, Vector2 size = {240, 120}) {
        return Build(R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" +
                     std::to_string(at.x) + "," + std::to_string(at.y) + R"(], "size": [)" + std::to_string(size.x) + "," +
                     std::to_string(size.y) + R"(]}, {"type": "Image", "color": "#E2553F"},
                     {"type": "Button", "pressedColor": "#C2412D"}],
              "children": [{"name": "Label", "components": [{"type": "RectTransform", "stretch": true},
                           {"type": "Text", "text": "Play"}]}]})");
    }
    ui::EventSystem& Events() { return *ui::EventSystem::Current(); }
};

// The panel's 400 units are 200 pixels, so it covers x 170 to 370 and y 380 to 580. Both children
// lie wholly outside it, at y 680 and y 280; otherwise the panel behind them would answer for
// them.
TEST_F(InputTest, APointIsOverAWidgetOnlyOnAShownRaycastTarget) {
    Build(R"({"name": "Panel", "components": [{"type": "RectTransform", "size": [400, 400]}, {"type": "Image"}],
        "children": [{"name": "Deco", "components": [{"type": "RectTransform", "anchoredPosition": [0, 400], "size": [100, 100]},
                     {"type": "Image", "raycastTarget": false}]},
                     {"name": "Label", "components": [{"type": "RectTransform", "anchoredPosition": [0, -400], "size": [100, 100]},
                     {"type": "Text", "text": "label"}]}]})");
    struct Case {
        const char* what;
        Vector2 point;
        bool over;
    };
    // {370, 580} is exactly the top right corner, so a rectangle counts its far edges as inside.
    for (Case c : {Case{"the panel", {270, 480}, true}, Case{"the panel's edge", {370, 580}, true}, Case{"beside it", {380, 480}, false},
                   Case{"an image that is no target", {270, 680}, false}, Case{"a text (no target by default)", {270, 280}, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Events().IsPointerOverWidget(c.point), c.over);
    }
    // The point that was over the panel a moment ago no longer is, though the rectangle itself
    // hasn't changed.
    GetScene().Find("Panel")->SetActive(false);
    EXPECT_FALSE(Events().IsPointerOverWidget({270, 480}));
    // {10, 950} lies over no widget, so a true answer can come only from the registered function.
    // The id returned is what takes it out again.
    int id = Events().AddHitTest([](Vector2 p) { return p.y > 900; });
    EXPECT_TRUE(Events().IsPointerOverWidget({10, 950})) << "registered hit tests still count";
    Events().RemoveHitTest(id);
    EXPECT_FALSE(Events().IsPointerOverWidget({10, 950}));
}

// The label is stretched over the whole button, so the two share a centre. A text is no raycast
// target by default, so the click passes through it to the button's image. Two listeners and two
// clicks make four calls.
TEST_F(InputTest, ATapOnAButtonCallsItsListenersOnceInOrder) {
    AddButton("Button_Play", {0, 0});
    std::vector<int> calls;
    ButtonNamed("Button_Play").AddListener([&] { calls.push_back(1); });
    ButtonNamed("Button_Play").AddListener([&] { calls.push_back(2); });
    Tap("Button_Play");
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    App().Click(CenterOf("Label"));  // the mouse too, and on the label over the button
    EXPECT_EQ(calls.size(), 4u);
    // The count staying at 4 shows that a tap after the removal reaches neither listener.
    ButtonNamed("Button_Play").RemoveAllListeners();
    Tap("Button_Play");
    EXPECT_EQ(calls.size(), 4u);
}

// Under covers x 210 to 330. Over is shifted by 60 units, 30 pixels, and covers 240 to 360. The
// tap at x 290 is inside both, so the drawing order alone decides which is clicked.
TEST_F(InputTest, OnlyTheTopmostOfOverlappingButtonsIsClicked) {
    AddButton("Button_Under", {0, 0});
    AddButton("Button_Over", {60, 0});
    int under = 0, over = 0;
    ButtonNamed("Button_Under").AddListener([&] { ++under; });
    ButtonNamed("Button_Over").AddListener([&] { ++over; });
    App().Tap({270 + 20, 480});  // where both lie
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // The last sibling is drawn on top, so the same tap now goes to the other button. Over's count
    // must stay at 1, as a click goes to one button and not to the stack.
    GetScene().Find("Button_Under")->SetAsLastSibling();
    App().Tap({270 + 20, 480});
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
}

TEST_F(InputTest, APressReleasedOffTheButtonOrOnADisabledOneClicksNothing) {
    AddButton("Button_Play", {0, 0});
    int clicks = 0;
    ButtonNamed("Button_Play").AddListener([&] { ++clicks; });
    // Press and release go in separate frames, so the button really holds the press before the
    // finger lifts at {20, 20}, far outside its 210 to 330 span.
    App().Push(InputEvent::TouchDown(CenterOf("Button_Play")));
    App().Frame();
    App().Push(InputEvent::TouchUp({20, 20}));
    App().Frame();
    EXPECT_EQ(clicks, 0);
    ButtonNamed("Button_Play").SetInteractable(false);
    Tap("Button_Play");
    EXPECT_EQ(clicks, 0);
    ButtonNamed("Button_Play").SetInteractable(true);
    // Click() runs the listeners with no pointer involved. The count of exactly 1 also shows that
    // neither the release elsewhere nor the tap while disabled was kept for later.
    ButtonNamed("Button_Play").Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, APressedButtonShrinksTakesItsPressedColourAndSpringsBack) {
    Node* node = AddButton("Button_Play", {0, 0});
    auto* image = node->GetComponent<ui::Image>();
    // Read before the press, as the image's colour is itself changed while the button is held;
    // this is the value it must return to.
    Color normal = image->GetColor();
    App().Push(InputEvent::TouchDown(CenterOf("Button_Play")));
    // Long enough for the shrinking to reach its end at 0.94. The scale is compared with a
    // tolerance because it is animated, the colour exactly.
    App().Step(0.2);
    EXPECT_TRUE(ButtonNamed("Button_Play").IsPressed());
    EXPECT_NEAR(node->LocalScale().x, 0.94f, 1e-4f);
    EXPECT_EQ(image->GetColor(), Color::FromHex(0xC2412D));
    App().Push(InputEvent::TouchUp(CenterOf("Button_Play")));
    App().Step(0.4);
    EXPECT_FALSE(ButtonNamed("Button_Play").IsPressed());
    EXPECT_NEAR(node->LocalScale().x, 1, 1e-4f);
    EXPECT_EQ(image->GetColor(), normal);
}

// No frame runs between hiding the node and the checks, so the reset has to happen inside
// SetActive itself. Left to the animation, a button shown again later could appear shrunken.
TEST_F(InputTest, AButtonHiddenWhilePressedIsBackToItsRestAtOnce) {
    Node* node = AddButton("Button_Play", {0, 0});
    App().Push(InputEvent::TouchDown(CenterOf("Button_Play")));
    App().Step(0.2);
    node->SetActive(false);
    EXPECT_FALSE(ButtonNamed("Button_Play").IsPressed());
    EXPECT_EQ(node->LocalScale(), Vector3::One());
}

TEST_F(InputTest, AListenerMayHideOrDestroyItsButton) {
    Node* node = AddButton("Button_Close", {0, 0});
    // The node is captured by value, as the listener runs later from inside the button's own
    // click. Once it has run, the pointer must not be used again, which is why the end of the test
    // looks the button up by name.
    ButtonNamed("Button_Close").AddListener([node] { node->GetScene().Destroy(node); });
    Tap("Button_Close");
    App().Frame();
    EXPECT_EQ(GetScene().Find("Button_Close"), nullptr);
}

TEST_F(InputTest, TheSliderTakesTheValueUnderThePointer) {
    // The references are paths from the slider's own node. The fill follows the value through its
    // right anchor and the handle through its anchor's x, so both keep their place in a track of
    // another width.
    Node* node = Build(R"({"name": "Slider", "components": [{"type": "RectTransform", "size": [400, 60]},
        {"type": "Slider", "value": 0.2, "refs": {"fill": {"node": "Track/Fill"}, "handle": {"node": "Track/Handle"}}}],
      "children": [{"name": "Track", "components": [{"type": "RectTransform", "stretch": true}, {"type": "Image"}],
        "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.2, 1],
                      "size": [0, 0]}, {"type": "Image"}]},
                     {"name": "Handle", "components": [{"type": "RectTransform", "size": [60, 60]}, {"type": "Image"}]}]}]})");
    auto* slider = node->GetComponent<ui::Slider>();
    std::vector<float> heard;
    slider->DelValueChanged.Subscribe([&](float v) { heard.push_back(v); });
    // The track spans screen x 170 … 370.
    App().Tap({170 + 150, 480});
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_EQ(heard, std::vector<float>{0.75f});
    EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().x, 0.75f);
    EXPECT_FLOAT_EQ(slider->HandleRect()->AnchorMin().x, 0.75f);
    // Dragged along, then past the end: clamped.
    App().Push(InputEvent::TouchDown({170 + 50, 480}));
    // The value already follows on the press, before any move: 50 / 200 = 0.25.
    App().Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    // x 500 is 130 pixels past the track's end at 370. The slider keeps following a pointer that
    // has left it, and the value stops at the maximum.
    App().Push(InputEvent::TouchMove({500, 480}));
    App().Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    App().Push(InputEvent::TouchUp({500, 480}));
    App().Frame();
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    App().Tap({170 + 150, 480});
    EXPECT_FLOAT_EQ(slider->Value(), 8) << "7.5 rounds to a whole 8";
    // The last value heard is still the tap's 8, so this call changed the value without telling
    // the subscribers.
    slider->SetValueWithoutNotify(3);
    EXPECT_EQ(heard.back(), 8);
}

}  // namespace
