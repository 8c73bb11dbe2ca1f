// What images (plain, filled, sliced) and particles draw, and the UI animation kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "WidgetTest.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/RectTransform.h"

namespace {

// Shared ground for the image, animation and particle tests; FillTest adds its table of cases on
// top.
class ImageTest : public WidgetTest {
protected:
    // Runs before each test body, so the canvas is set up by the time a test builds its nodes.
    ImageTest() { Canvas(); }
    // `extra` is spliced in right behind the component's type, so it must be empty or begin with a
    // comma. The image belongs to its node, so the reference dies when the node is destroyed.
    ui::Image& Make(const std::string& extra) {
        Node* node = Build(R"({"name": "I", "components": [{"type": "RectTransform", "size": [400, 200]}, {"type": "Image")" + extra + "}]}");
        return *node->GetComponent<ui::Image>();
    }
};

// The image covers screen x 170 … 370 and target y 430 … 530.
struct FillCase {
    // More fields of the Image in JSON, handed to Make as they stand.
    const char* values;
    Rect bounds;  // of the drawn shape, give or take the half-pixel soft edge
};

class FillTest : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, AFilledImageShowsThePartItsAmountSays) {
    Make(GetParam().values);
    auto painter = Draw();
    ASSERT_EQ(painter.shapes.size(), 1u);
    Rect b = RecordingPainter::Bounds(painter.shapes[0]);
    Rect e = GetParam().bounds;
    // The soft edge may move each side by half a pixel, so a width or height can be off by two
    // halves; the extra 0.01 leaves room for float rounding.
    EXPECT_NEAR(b.x, e.x, 0.51f);
    EXPECT_NEAR(b.y, e.y, 0.51f);
    EXPECT_NEAR(b.width, e.width, 1.01f);
    EXPECT_NEAR(b.height, e.height, 1.01f);
}

// Origin 0 fills from the left or the bottom, origin 1 from the right or the top. A quarter of 200
// pixels from the right starts at 370 - 50 = 320; 0.3 of 100 pixels from the bottom starts at 530
// - 30 = 500, because y grows downwards.
INSTANTIATE_TEST_SUITE_P(Image, FillTest,
                         ::testing::Values(FillCase{"", {170, 430, 200, 100}},
                                           FillCase{R"(, "imageType": "Filled", "fillAmount": 0.5)", {170, 430, 100, 100}},
                                           FillCase{R"(, "imageType": "Filled", "fillAmount": 0.25, "fillOrigin": 1)", {320, 430, 50, 100}},
                                           FillCase{R"(, "imageType": "Filled", "fillMethod": "Vertical", "fillAmount": 0.3)", {170, 500, 200, 30}},
                                           FillCase{R"(, "imageType": "Filled", "fillMethod": "Vertical", "fillAmount": 0.3, "fillOrigin": 1)",
                                                    {170, 430, 200, 30}}));

TEST_F(ImageTest, TheFillAmountIsClampedAndNothingIsDrawnWhenEmpty) {
    ui::Image& image = Make(R"(, "imageType": "Filled")");
    image.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1);
    // Comes last so that the image is left at 0 for the drawing below, which must then yield no
    // shape at all.
    image.SetFillAmount(-1);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0);
    EXPECT_TRUE(Draw().shapes.empty());
}

TEST_F(ImageTest, ASpriteIsDrawnWholeAndNativeSizeTakesItsPixels) {
    // The test keeps its own pointer to compare with the one the drawn shape carries.
    auto star = std::make_shared<Sprite>(Sprite{"Star", "", 64, 32, 100});
    Resources::RegisterSprite("UI/Star", star);
    ui::Image& image = Make(R"(, "sprite": "UI/Star", "imageType": "Filled", "fillAmount": 0.5)");
    auto painter = Draw();
    ASSERT_EQ(painter.shapes.size(), 1u);
    EXPECT_EQ(painter.shapes[0].sprite, star.get());
    // The fill has to cut the picture and not squeeze it: a whole picture pressed into half the
    // width would still reach u = 1.
    float maxU = 0;
    for (const auto& v : painter.shapes[0].vertices) maxU = std::max(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.5f) << "half the picture for half the fill";
    image.SetNativeSize();
    EXPECT_EQ(image.GetRectTransform().SizeDelta(), (Vector2{64, 32}));
}

TEST_F(ImageTest, ASlicedImageKeepsItsBordersAndStretchesItsMiddle) {
    Resources::RegisterSprite("UI/Panel", std::make_shared<Sprite>(Sprite{"Panel", "", 64, 32, 100}));
    // Gathers the distinct x and u values of a shape. Vertices of one column share an entry
    // because rounding removes float noise, and the sets hand the values back in ascending order,
    // ready to compare with a literal list.
    auto columns = [](const RecordingPainter::Shape& shape) {
        std::set<float> xs, us;
        for (const auto& v : shape.vertices) {
            xs.insert(std::round(v.position.x * 100) / 100);
            us.insert(std::round(v.uv.x * 1000) / 1000);
        }
        return std::pair{std::vector<float>(xs.begin(), xs.end()), std::vector<float>(us.begin(), us.end())};
    };
    // 400 × 200 units at half scale: borders of 16 units are 8 pixels wide on screen.
    ui::Image& image = Make(R"(, "sprite": "UI/Panel", "imageType": "Sliced", "slice": [16, 8, 16, 8])");
    auto painter = Draw();
    ASSERT_EQ(painter.shapes.size(), 1u);
    // Each part is a quad of two triangles, which takes six indices.
    EXPECT_EQ(painter.shapes[0].indices.size(), 9u * 6) << "nine parts";
    auto [xs, us] = columns(painter.shapes[0]);
    // The 8 pixel borders end at 170 + 8 = 178 and 370 - 8 = 362. In the picture the same 16 of 64
    // pixels put the cuts at u = 0.25 and 0.75.
    EXPECT_EQ(xs, (std::vector<float>{170, 178, 362, 370}));
    EXPECT_EQ(us, (std::vector<float>{0, 0.25f, 0.75f, 1}));
    // Narrower than its borders: they shrink together and the middle column goes.
    image.GetRectTransform().SetSizeDelta({16, 200});
    auto narrow = Draw();
    ASSERT_EQ(narrow.shapes.size(), 1u);
    // 16 units are 8 pixels around the centre at 270. The two borders want 32 units, so each is
    // halved to 4 pixels and they meet at 270, leaving three columns where there were four.
    EXPECT_EQ(columns(narrow.shapes[0]).first, (std::vector<float>{266, 270, 274}));
    // A slice needs four numbers, none of them negative.
    EXPECT_THROW(Make(R"(, "imageType": "Sliced", "slice": [1, 2, 3])"), std::exception);
    EXPECT_THROW(Make(R"(, "imageType": "Sliced", "slice": [1, 2, 3, -4])"), std::exception);
}

TEST_F(ImageTest, RoundedPanelsOutlinesAndShadowsAreShapesOfTheirOwn) {
    Make(R"(, "cornerRadius": 36, "shadow": {"color": "#0000004D", "offset": [8, -12], "softness": 24})");
    auto painter = Draw();
    ASSERT_EQ(painter.shapes.size(), 2u) << "the shadow, then the panel";
    Rect shadow = RecordingPainter::Bounds(painter.shapes[0]), panel = RecordingPainter::Bounds(painter.shapes[1]);
    EXPECT_GT(shadow.width, panel.width);
    // Screen y grows downwards while the offset's y points up, so -12 moves the shadow to a larger
    // y.
    EXPECT_GT(shadow.y + shadow.height, panel.y + panel.height) << "it falls below the panel";
    // The alpha byte 4D is 77, and 77 / 255 = 0.3019608.
    EXPECT_FLOAT_EQ(painter.shapes[0].vertices.front().color.a, 0.3019608f);
    // A rounded corner: no vertex of the panel at the rectangle's very corner.
    for (const auto& v : painter.shapes[1].vertices) EXPECT_FALSE(v.position.x < 172 && v.position.y < 432);

    // The rounded panel has to be gone before the next drawing, or its shapes would be counted
    // along with the outline; the frame in between lets the removal go through.
    GetScene().Destroy(GetScene().Find("I"));
    App().Frame();
    Make(R"(, "border": 10)");
    painter = Draw();
    ASSERT_EQ(painter.shapes.size(), 1u);
    // The tested box reaches 80 by 30 pixels from the centre, while the image reaches 100 by 50
    // and its border is only 5 pixels thick, so a filled middle would be the one thing to put
    // vertices there.
    for (const auto& v : painter.shapes[0].vertices)
        EXPECT_FALSE(std::fabs(v.position.x - 270) < 80 && std::fabs(v.position.y - 480) < 30) << "an outline leaves its middle empty";
}

TEST_F(ImageTest, TheDrawnAlphaIsColourTimesFadeTimesEveryGroupAbove) {
    Node* outer = Build(R"({"name": "Outer", "components": [{"type": "RectTransform", "stretch": true}, {"type": "CanvasGroup", "alpha": 0.5}]})");
    Build(R"({"name": "I", "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image", "alpha": 0.8},
        {"type": "CanvasGroup", "alpha": 0.5}]})", outer);
    auto& image = *GetScene().Find("I")->GetComponent<ui::Image>();
    image.SetFadeAlpha(0.5f);
    auto painter = Draw();
    ASSERT_EQ(painter.shapes.size(), 1u);
    // 0.8 of the image × 0.5 fade × 0.5 of its own group × 0.5 of the outer group = 0.1.
    EXPECT_FLOAT_EQ(painter.shapes[0].vertices.front().color.a, 0.1f);
    image.CrossFadeAlpha(1, 0.5f);
    // Longer than the 0.5 second fade, so the end value is reached exactly.
    App().Step(0.6);
    EXPECT_FLOAT_EQ(image.FadeAlpha(), 1);
}

// [SECTION] Animation kinds

TEST_F(ImageTest, TheUiAnimationKindsDriveAnchoredPositionGroupAlphaAndFill) {
    // Two animations share the id "1" and are restarted together. The node is given no
    // CanvasGroup, yet one is read below: the alpha kind has to bring it along.
    Node* node = Build(R"({"name": "Banner", "components": [{"type": "RectTransform", "size": [100, 100]},
        {"type": "Image", "imageType": "Filled"},
        {"type": "TweenAnimation", "id": "1", "kind": "anchoredPosition", "from": [-1500, -517], "to": [0, -517], "duration": 0.5,
         "ease": "OutBack"},
        {"type": "TweenAnimation", "id": "1", "kind": "alpha", "from": 0, "to": 1, "duration": 0.25},
        {"type": "TweenAnimation", "id": "3", "kind": "fill", "to": 0.25, "duration": 0.2, "autoPlay": false}]})");
    // One component is enough to reach its siblings, since RestartById looks the animations up by
    // id and returns how many it restarted.
    auto& animations = *node->GetComponent<TweenAnimation>();
    auto& rect = *node->GetComponent<ui::RectTransform>();
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{-1500, -517})) << "a from-value is applied when the animation is made";
    EXPECT_EQ(animations.RestartById("1"), 2);
    // Outlasts both animations, so the overshoot of OutBack is over and the position can be
    // compared exactly.
    App().Step(0.6);
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{0, -517}));
    EXPECT_FLOAT_EQ(node->GetComponent<ui::CanvasGroup>()->Alpha(), 1);
    // The fill animation has neither a from-value nor autoplay, so the amount stays at 1 until id
    // "3" is restarted.
    EXPECT_FLOAT_EQ(node->GetComponent<ui::Image>()->FillAmount(), 1);
    EXPECT_EQ(animations.RestartById("3"), 1);
    App().Step(0.3);
    EXPECT_FLOAT_EQ(node->GetComponent<ui::Image>()->FillAmount(), 0.25f);
}

// Mistakes surface while the node is built: a missing Image is a logic_error, a pair of numbers
// where alpha takes one is a runtime_error.
TEST_F(ImageTest, AFillAnimationWithoutAnImageIsRefused) {
    EXPECT_THROW(Build(R"({"name": "Bad", "components": [{"type": "RectTransform"},
        {"type": "TweenAnimation", "kind": "fill", "to": 1}]})"), std::logic_error);
    EXPECT_THROW(Build(R"({"name": "Bad2", "components": [{"type": "RectTransform"},
        {"type": "TweenAnimation", "kind": "alpha", "to": [1, 2]}]})"), std::runtime_error);
}

// [SECTION] Particles

TEST_F(ImageTest, ParticlesBurstFlyFadeAndNeverTouchTheGamesRandomStream) {
    // Notes the first value of seed 42 and then rewinds. If the emitter drew even once from this
    // stream, the value read at the end would be a later one.
    Random::InitState(42);
    float expected = Random::Value();
    Random::InitState(42);
    Node* node = Build(R"({"name": "Puff", "components": [{"type": "RectTransform", "size": [10, 10]},
        {"type": "ParticleEmitter", "loop": false, "rate": 0, "burst": 12, "lifetime": [0.5, 0.5], "speed": [100, 100],
         "gravity": [0, -200], "startColor": "#F2C14E", "endColor": "#FFFFFF00"}]})");
    auto& emitter = *node->GetComponent<ui::ParticleEmitter>();
    // With a rate of 0 the burst is the only source, and it is out before any time has passed.
    EXPECT_EQ(emitter.Particles().size(), 12u);
    App().Step(0.2);
    // Gravity adds 200 × 0.2 = 40 to a speed of 100, so the speeds lie between 60 and 140.
    for (const auto& p : emitter.Particles()) EXPECT_NEAR(p.velocity.Length(), 100, 60) << "gravity bends them";
    auto painter = Draw();
    ASSERT_EQ(painter.shapes.size(), 1u);
    EXPECT_GT(painter.shapes[0].vertices.size(), 12u);
    // 0.6 seconds in total, past the lifetime of 0.5, and without a loop no new burst follows.
    App().Step(0.4);
    EXPECT_TRUE(emitter.Particles().empty());
    EXPECT_FLOAT_EQ(Random::Value(), expected);
}

TEST_F(ImageTest, AnEmitterEmitsAtItsRateWhilePlayingAndStopsWhenAsked) {
    Node* node = Build(R"({"name": "Motes", "components": [{"type": "RectTransform", "size": [1080, 1920]},
        {"type": "ParticleEmitter", "rate": 100, "lifetime": [5, 5], "fromRect": true}]})");
    auto& emitter = *node->GetComponent<ui::ParticleEmitter>();
    App().Step(0.5);
    // 100 a second for half a second makes 50, and a lifetime of 5 seconds lets none expire during
    // the test.
    EXPECT_NEAR(static_cast<int>(emitter.Particles().size()), 50, 2);
    // A plain Stop ends the emission but keeps the living particles, so the count holds at 50
    // instead of growing to 100; Stop(true) clears them too.
    emitter.Stop();
    App().Step(0.5);
    EXPECT_NEAR(static_cast<int>(emitter.Particles().size()), 50, 2);
    emitter.Stop(true);
    EXPECT_TRUE(emitter.Particles().empty());
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_TRUE(emitter.IsPlaying()) << "shown again, it plays again";
}

}  // namespace
