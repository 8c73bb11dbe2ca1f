// The link-style label and the frame-rate overlay.
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/LDebug.h"
#include "framework/ShowFPS.h"
#include "framework/VantorTool.h"

namespace {

using VantorFramework::VantorTool::VantorTool;

// Covers two text helpers: CreateLinkStyle, which lays a copy of a label filled with repeated
// style characters over the label, and ShowFPS, which measures the frame rate and shows it on its
// own canvas. The link tests build a label from JSON, style it, then read the child whose name is
// the label's with "(Clone)" added. The fixture makes a canvas before any label and keeps the
// logger on while a test runs, because the measured widths are checked through the log.
class LinkStyleTest : public WidgetTest {
protected:
    LinkStyleTest() {
        Canvas();
        VantorFramework::LDebug::SetEnable(true);
    }
    ~LinkStyleTest() override { VantorFramework::LDebug::SetEnable(false); }
    // Each call builds another label, so a test calls this once and keeps the reference. The node
    // belongs to the scene, not to the caller.
    ui::Text& Label() {
        Node* node = Build(R"({"name": "Text_Link", "components": [{"type": "RectTransform", "size": [600, 80]},
            {"type": "Text", "fontSize": 40, "color": "#4FD1C5", "alignment": "MiddleLeft"}]})");
        return *node->GetComponent<ui::Text>();
    }
};

struct LinkCase {
    const char* contents;
    const char* style;
    const char* line;
};

class LinkStyleLineTest : public LinkStyleTest, public ::testing::WithParamInterface<LinkCase> {};

// The style is repeated as often as the rounded width ratio, plus one. "ab" over "_" gives 2 + 1 =
// 3 copies; "abcde" over "__" gives 2.5, rounded to 2, plus one, so three copies or six
// characters; 3.5 rounds to 4 and gives five copies. Empty contents have the ratio 0 and still get
// one copy.
TEST_P(LinkStyleLineTest, TheLineHoldsTheStyleOnceMoreThanTheWidthsRatio) {
    ui::Text& label = Label();
    VantorTool::CreateLinkStyle(&label, GetParam().contents, GetParam().style);
    EXPECT_EQ(label.GetText(), GetParam().contents);
    Node* copy = label.GetNode().FindChild("Text_Link(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<ui::Text>()->GetText(), GetParam().line);
}

// Every character is equally wide here: the ratio is the ratio of lengths.
INSTANTIATE_TEST_SUITE_P(LinkStyle, LinkStyleLineTest,
                         ::testing::Values(LinkCase{"ab", "_", "___"},             // twice as wide: three
                                           LinkCase{"abcde", "__", "______"},      // 2.5 goes to the even 2
                                           LinkCase{"abcdefg", "__", "__________"},  // 3.5 goes to the even 4
                                           LinkCase{"", "_", "_"}));

TEST_F(LinkStyleTest, TheCopyLooksLikeTheLabelCoversItAndTheWidthsAreLogged) {
    ui::Text& label = Label();
    VantorTool::CreateLinkStyle(&label, "market", "_", true);
    Node* node = label.GetNode().FindChild("Text_Link(Clone)");
    auto& copy = *node->GetComponent<ui::Text>();
    EXPECT_EQ(copy.GetColor(), label.GetColor());
    EXPECT_EQ(copy.FontSize(), 40);
    EXPECT_EQ(copy.Alignment(), ui::TextAnchor::MiddleLeft);
    EXPECT_TRUE(copy.AlignByGeometry());
    EXPECT_EQ(node->LocalScale(), Vector3::One());
    // The layout pass runs with the copy already in place, so both rectangles compared next come
    // from the same pass.
    ui::Canvas::LayoutAll(GetScene());
    EXPECT_EQ(node->GetComponent<ui::RectTransform>()->ScreenRect(), label.GetRectTransform().ScreenRect());
    // One style character is 20 wide, "market" 120: the ratio 6.
    EXPECT_TRUE(log.Contains("<color=black>20</color>"));
    EXPECT_TRUE(log.Contains("<color=black>120</color>"));
    EXPECT_TRUE(log.Contains("<color=black>6</color>"));
}

TEST_F(LinkStyleTest, WithoutATargetNothingHappens) {
    std::size_t roots = GetScene().Roots().size();
    VantorTool::CreateLinkStyle(nullptr, "x");
    // A null label must lead to no new node, so the number of roots stays as it was.
    EXPECT_EQ(GetScene().Roots().size(), roots);
}

// [SECTION] ShowFPS

TEST_F(WidgetTest, TheFrameRateOverlayMeasuresOverTwoSecondsAndSetsSixtyFramesASecond) {
    ShowFPS::customstring = "build 7";
    auto* fps = GetScene().CreateNode("FPS")->AddComponent<ShowFPS>();
    // A fixed step of 0.01 seconds makes 100 frames a second, the rate expected below; the target
    // of 60 does not affect the measured value.
    App().SetFrameStep(0.01f);
    App().Frame();
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    // One frame is far short of the two seconds measured over, so there is no rate yet.
    EXPECT_FLOAT_EQ(fps->m_FPS, 0);
    App().Step(2.0);
    EXPECT_NEAR(fps->m_FPS, 100, 0.01f);
    EXPECT_EQ(fps->FpsLine(), "FPS: 100.0");
    EXPECT_EQ(fps->TargetLine(), "TargetFrameRate: 60");
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < fps->Overlay()->ChildCount(); ++i)
        shown.push_back(fps->Overlay()->GetChild(i)->GetComponent<ui::Text>()->GetText());
    EXPECT_EQ(shown, (std::vector<std::string>{"FPS: 100.0", "QualityLevel: 0", "TargetFrameRate: 60", "build 7"}));
    // The first label's rectangle: 200 × 30 pixels at the top-left corner.
    ui::Canvas::LayoutAll(GetScene());
    // The y axis grows upward: the bottom edge at 930 plus the height of 30 puts the top edge at
    // 960, the top of the screen.
    EXPECT_EQ(fps->Overlay()->GetChild(0)->GetComponent<ui::RectTransform>()->ScreenRect(), (Rect{0, 930, 200, 30}));
    EXPECT_EQ(ui::Canvas::RootCanvases(GetScene()).back()->GetNode().Name(), "ShowFPS_Overlay") << "drawn above every screen";
    auto painter = Draw();
    EXPECT_EQ(painter.texts.size(), 4u);
    EXPECT_EQ(painter.texts[0].pixelSize, 50);
    // The custom string is static and would otherwise carry over into later tests.
    ShowFPS::customstring.clear();
    GetScene().Destroy(&fps->GetNode());
    // The overlay is a root node of its own, not a child of the FPS node, so it has to be removed
    // along with the component; the frame lets the destruction take effect.
    App().Frame();
    EXPECT_EQ(GetScene().Find("ShowFPS_Overlay"), nullptr);
}

}  // namespace
