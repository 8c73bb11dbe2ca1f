// Drawing only what changed: where two frame lists differ (a table of changes), and a frame kept
// (in the target itself, or in a texture copied to it) and redrawn only inside its damage, pixel
// for pixel the frame drawn whole, through a list of changes a game makes (a text, a tile moved or
// removed, a pop-up, overlapping sprites, a change under a translucent sprite), with the whole
// frame drawn where it must be.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineTest.h"
#include "SdlScene.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/FrameDamage.h"
#include "engine/sdl/FrameList.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/RetainedFrame.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

using namespace sdltest;

// gtest looks for a PrintTo by the argument's type, so a failed comparison of kinds names them.
inline void PrintTo(RetainedFrame::Kind kind, std::ostream* out) {
    // The names are indexed by the value of the kind, so they must stay in the order in which Kind
    // declares its values.
    const char* names[] = {"Whole", "Partial", "Same", "Direct"};
    *out << names[static_cast<int>(kind)];
}

namespace {
// ---------------------------------------------------------------------------------------------
// The damage between two lists

constexpr int LW = 400, LH = 600;

/// A list-building step: an axis-aligned quad of a colour, or a text-like copy.
struct Shape {
    // With copyOf left at 0 the shape is a quad, so 0 cannot be used to name a texture.
    Shape(float x_, float y_, float w_, float h_, std::uint8_t shade_ = 200, std::uint64_t copyOf_ = 0)
        : x(x_), y(y_), w(w_), h(h_), shade(shade_), copyOf(copyOf_) {}
    float x, y, w, h;
    std::uint8_t shade;
    std::uint64_t copyOf;  // a copy of the texture named so, instead of a quad
    // Set after construction by the cases that need it; empty means the shape is not clipped.
    std::optional<ui::ClipRect> clip;
};

void Add(FrameList& list, const Shape& s) {
    // Set for every shape, even when empty, or the clip of the shape before would carry over to
    // this one.
    list.SetClip(s.clip);
    if (s.copyOf) {
        // Any pointer names the texture; the list never draws in these tests.
        static int texture;
        // All copies share one pointer, so copyOf alone tells two textures apart.
        list.AddCopy(reinterpret_cast<SDL_Texture*>(&texture), s.copyOf, s.x, s.y, s.w, s.h);
        return;
    }
    const std::uint8_t c = s.shade;
    const FrameVertex corners[4] = {{s.x, s.y, c, c, c, 255, 0, 0},
                                    {s.x + s.w, s.y, c, c, c, 255, 8, 0},
                                    {s.x + s.w, s.y + s.h, c, c, c, 255, 8, 8},
                                    {s.x, s.y + s.h, c, c, c, 255, 0, 8}};
    list.AddQuad(corners);
}

// The size and atlas version have defaults, so that a test names them only when they are what
// differs between two lists.
FrameList List(const std::vector<Shape>& shapes, int width = LW, int height = LH, std::uint64_t atlas = 0) {
    FrameList list;
    list.Begin(width, height);
    for (const Shape& s : shapes) Add(list, s);
    list.atlasVersion = atlas;
    return list;
}

// Quads of 20 × 20 pixels; an item's box takes one pixel more on each side.
const Shape A{10, 10, 20, 20}, B{20, 20, 20, 20}, C{200, 300, 20, 20}, Background{0, 0, LW, LH, 40};
// The box of A, a quad from 10 to 30 on both axes, is 9, 9, 31, 31.
PixelBox BoxOf(const Shape& s) { return {static_cast<int>(s.x) - 1, static_cast<int>(s.y) - 1, static_cast<int>(s.x + s.w) + 1, static_cast<int>(s.y + s.h) + 1}; }
// Takes its shape by value, as Shaded does, so the shared A, B and C stay as they are for the
// other cases.
Shape Moved(Shape s, float dx, float dy) {
    s.x += dx;
    s.y += dy;
    return s;
}
Shape Shaded(Shape s, std::uint8_t shade) {
    s.shade = shade;
    return s;
}

// The rectangles are compared as a list, so their order counts too. A full damage has none, since
// the whole target is redrawn anyway.
struct DamageCase {
    const char* name;
    std::vector<Shape> before, after;
    bool full;
    std::vector<PixelBox> rects;
};

TEST(FrameDamage, FindsWhereTwoFramesDiffer) {
    // The new text is 2 pixels narrower at the same place, so the old text's box holds both and is
    // the whole damage.
    Shape text{150, 20, 60, 30, 0, 7}, nextText{150, 20, 58, 30, 0, 8};
    // A reaches from x = 10 to 30 and is cut at 25, then at 20. The damage must cover both cut
    // boxes, 9 to 25, and not run on to the 31 of the unclipped box.
    Shape clipped = A, clippedMore = A;
    clipped.clip = ui::ClipRect{0, 0, 25, 600};
    clippedMore.clip = ui::ClipRect{0, 0, 20, 600};
    // In the moved case A's boxes span x 9 to 31 and 13 to 35, and join as 9 to 35. In the case
    // over half the target, a quad growing to 400 × 400 changes about 160000 of 240000 pixels, and
    // one full redraw replaces the rectangles.
    const DamageCase cases[] = {
        {"the same frame", {Background, A, B, C}, {Background, A, B, C}, false, {}},
        {"a tile moved: where it was and where it is", {Background, A, C}, {Background, Moved(A, 4, 0), C}, false, {{9, 9, 35, 31}}},
        {"a tile removed", {Background, A, B, C}, {Background, A, C}, false, {BoxOf(B)}},
        {"a tile added between others", {Background, A, C}, {Background, A, B, C}, false, {BoxOf(B)}},
        {"a text's reading changed in place", {Background, A, text}, {Background, A, nextText}, false, {BoxOf(text)}},
        {"a colour changed under a sprite above it", {Background, A, B}, {Background, Shaded(A, 90), B}, false, {BoxOf(A)}},
        // Either one of the two redrawn where both lie makes the order right; the diff keeps the
        // first and redraws the second.
        {"two overlapping sprites changed places in the order", {Background, A, B}, {Background, B, A}, false, {BoxOf(A)}},
        {"a clip narrowed: both clipped boxes", {Background, clipped}, {Background, clippedMore}, false, {{9, 9, 25, 31}}},
        {"far apart changes stay apart", {Background, A, C}, {Background, Shaded(A, 1), Shaded(C, 1)}, false, {BoxOf(A), BoxOf(C)}},
        {"a change wholly off the target damages nothing", {Background, Shape(500, 10, 20, 20)}, {Background, Shape(520, 10, 20, 20)}, false, {}},
        {"the background changed", {Background, A}, {Shaded(Background, 41), A}, true, {}},
        {"more than half the target changed", {Background, Shape(0, 0, 400, 200)}, {Background, Shape(0, 0, 400, 400)}, true, {}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDamage damage = FrameDamage::Between(List(c.before), List(c.after));
        EXPECT_EQ(damage.full, c.full);
        EXPECT_EQ(damage.rects, c.rects);
    }
}

TEST(FrameDamage, FramesThatCannotBeComparedAreDrawnWhole) {
    EXPECT_TRUE(FrameDamage::Between(List({A}), List({A}, LW + 1, LH)).full) << "a new size";
    // The items are the same in both lists; only the atlas version differs, and that alone has to
    // force a whole redraw.
    EXPECT_TRUE(FrameDamage::Between(List({A}, LW, LH, 1), List({A}, LW, LH, 2)).full) << "an atlas emptied and packed again";
    // Many small changes: more items added and removed than are worth comparing.
    std::vector<Shape> before, after;
    // Every quad changes its shade, so each one is an item removed and another added: twice
    // MOST_EDITS in all.
    for (int i = 0; i < FrameDamage::MOST_EDITS; ++i) {
        // Forty quads to a row, 10 pixels apart and 2 wide, so none overlap: number 40 starts the
        // second row at (0, 10).
        before.push_back(Shape(static_cast<float>(i % 40) * 10, static_cast<float>(i / 40) * 10, 2, 2));
        after.push_back(Shaded(before.back(), 7));
    }
    FrameDamage damage = FrameDamage::Between(List(before), List(after));
    EXPECT_TRUE(damage.full);
    EXPECT_TRUE(damage.rects.empty());
}

TEST(FrameDamage, ScatteredChangesBecomeAFewRectanglesThatHoldThemAll) {
    std::vector<Shape> before{Background}, after{Background};
    // The nine squares run down a diagonal, the last at (326, 508), so one box around them all
    // would cover most of the target.
    for (int i = 0; i < 9; ++i) {
        Shape s{static_cast<float>(30 + 37 * i), static_cast<float>(20 + 61 * i), 12, 12};
        before.push_back(s);
        after.push_back(Moved(s, 3, 5));
    }
    FrameDamage damage = FrameDamage::Between(List(before), List(after));
    ASSERT_FALSE(damage.full);
    EXPECT_LE(damage.rects.size(), static_cast<std::size_t>(FrameDamage::MOST_RECTS));
    // No two rectangles may overlap, or pixels would be drawn twice; the sum of areas below also
    // relies on it.
    for (std::size_t i = 0; i < damage.rects.size(); ++i)
        for (std::size_t j = i + 1; j < damage.rects.size(); ++j) EXPECT_FALSE(damage.rects[i].Overlaps(damage.rects[j]));
    // Starts at 1 to pass over the background, which is the same in both lists.
    for (std::size_t k = 1; k < before.size(); ++k)
        for (const Shape& s : {before[k], after[k]}) {
            PixelBox box = BoxOf(s);
            long long held = 0;
            // The rectangles do not overlap, so the pieces of the box inside them add up to its
            // area, 14 × 14 = 196, only when every pixel is held, even if the box is split between
            // two.
            for (const PixelBox& r : damage.rects) held += r.Intersect(box).Area();
            EXPECT_EQ(held, box.Area()) << "shape " << k;
        }
}

// ---------------------------------------------------------------------------------------------
// A kept frame redrawn inside its damage, against the frame drawn whole

constexpr int W = 240, H = 360;  // 120 pixels a world unit

// Two renderers draw the same scene: one keeps its frame in the way the parameter says and redraws
// the damage, the other draws everything each time and serves as the reference.
class PartialRedrawTest : public EngineTest, public ::testing::WithParamInterface<RetainedFrame::Keeping> {
protected:
    PartialRedrawTest() {
        ui::RegisterUiComponents();
        App().SetScreenSize(W, H);
        AddCamera(GetScene(), 1.5f);
        // Both renderers get the same pattern setting, as their pixels are compared exactly.
        kept.Renderer().SetPattern(nullptr);
        whole.Renderer().SetPattern(nullptr);
        kept.Retained()->KeepIn(GetParam());
    }
    // Drops the resource root that the test adds for the tile face.
    ~PartialRedrawTest() override { Resources::Reset(); }
    // The parsed template is used unchecked, so the JSON given here must be valid.
    Node* Build(const std::string& json, Node* parent = nullptr) { return Instantiate(*Template::Parse(json, "test.json"), parent); }
    std::shared_ptr<const Sprite> Square(const std::string& name, Color c, int size = 40) {
        return WritePicture(TempDir(), name, size, size, c);
    }
    /// Draws the scene on both renderers; the pixels that differ.
    int Differences() {
        // Each call draws one more frame, so LastStats describes the frame just compared, and a
        // second call without a change would find the same frame.
        kept.Render(GetScene());
        whole.Render(GetScene());
        std::vector<std::uint8_t> a = kept.Pixels(), b = whole.Pixels();
        int differ = 0;
        // Steps through the bytes pixel by pixel and compares red, green and blue; alpha is left
        // out.
        for (std::size_t i = 0; i < a.size(); i += 4)
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++differ;
        return differ;
    }
    const RetainedFrame::Stats& Drawn() { return kept.Retained()->LastStats(); }

    // The third argument is true for each renderer whose Retained these tests use; the reference
    // renderer leaves it out.
    OffscreenRenderer kept{W, H, true};
    OffscreenRenderer whole{W, H};
};

class RenderFallbackTest : public EngineTest {
protected:
    RenderFallbackTest() {
        App().SetScreenSize(W, H);
        AddCamera(GetScene(), 1.5f);
    }
};

TEST_P(PartialRedrawTest, EachChangeRedrawnInItsDamageLooksAsTheWholeFrame) {
    // Stops here if the frame is not kept as asked, since the steps below would then exercise
    // another way of keeping than the parameter names.
    ASSERT_EQ(kept.Retained()->KeptIn(), GetParam()) << "the software renderer draws into textures";
    SpriteRenderer& red = AddSprite(GetScene(), Square("red", {1, 0, 0}), {-0.4f, 0.5f, 0}, 1);
    // At 120 pixels a unit this is 18 pixels right of the red square and 12 above it, so the two
    // overlap and their order shows.
    SpriteRenderer& blue = AddSprite(GetScene(), Square("blue", {0, 0, 1}), {-0.25f, 0.6f, 0}, 2);
    SpriteRenderer& green = AddSprite(GetScene(), Square("green", {0, 1, 0}), {0.4f, -0.5f, 0}, 3);
    SpriteRenderer& veil = AddSprite(GetScene(), Square("white", {1, 1, 1}, 60), {0.45f, -0.45f, 0}, 4);
    veil.SetColor({1, 1, 1, 0.5f});  // translucent, over the green one
    SpriteRenderer& lone = AddSprite(GetScene(), Square("yellow", {1, 1, 0}), {0.5f, 0.9f, 0}, 5);
    // A tile face, drawn smaller than its picture: a damage that cuts it must not move its pixels.
    Resources::AddRoot(PAGODA_MEDIA_DIR);
    AddSprite(GetScene(), Resources::LoadSprite("Faces/3"), {-0.5f, -0.2f, 0}, 0).GetNode().SetLocalScale({0.25f, 0.25f, 1});
    Build(R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
                {"name": "Clock", "components": [{"type": "RectTransform", "anchor": [0.5, 1], "pivot": [0.5, 1],
                 "anchoredPosition": [0, -4], "size": [120, 30]},
                 {"type": "Text", "fontSize": 22, "text": "00:07", "alignment": "MiddleCenter"}]}]})");
    ui::Text& clock = *GetScene().Find("Clock")->GetComponent<ui::Text>();
    // Without the font the clock draws nothing, so changing its text leaves the frame the same and
    // the step expects Same.
    const bool fonts = !FontCache::Resolve("Quicksand-Bold").empty();

    // This call also draws the first frame, which every later step is compared with and redrawn
    // from.
    ASSERT_EQ(Differences(), 0);
    EXPECT_EQ(Drawn().kind, RetainedFrame::Kind::Whole) << "the first frame";
    // Declared outside the steps, because the one that opens the pop-up sets it and the next one
    // hides it.
    Node* popup = nullptr;
    struct Step {
        const char* name;
        std::function<void()> change;
        RetainedFrame::Kind kind;
    };
    // The steps share one scene and each builds on those before it, so their order matters: the
    // lone tile is moved over the face before it is removed, and the pop-up is opened before it is
    // closed.
    const Step steps[] = {
        {"nothing changed", [] {}, RetainedFrame::Kind::Same},
        {"the clock's text changed", [&] { clock.SetText("00:08"); }, fonts ? RetainedFrame::Kind::Partial : RetainedFrame::Kind::Same},
        {"a tile moved", [&] { lone.GetNode().SetLocalPosition({0.3f, 0.85f, 0}); }, RetainedFrame::Kind::Partial},
        {"a tile moved over part of a face", [&] { lone.GetNode().SetLocalPosition({-0.4f, -0.1f, 0}); }, RetainedFrame::Kind::Partial},
        {"a tile removed", [&] { lone.GetNode().SetActive(false); }, RetainedFrame::Kind::Partial},
        {"overlapping sprites changed places", [&] {
             red.SetSortingOrder(2);
             blue.SetSortingOrder(1);
         }, RetainedFrame::Kind::Partial},
        {"a change under a translucent sprite", [&] { green.SetColor({0.2f, 0.6f, 1, 1}); }, RetainedFrame::Kind::Partial},
        {"a pop-up opened", [&] {
             // The panel is translucent and the text lies over it, so redrawing the damage must
             // first restore what is beneath; blending onto the kept pixels would darken them
             // twice.
             popup = Build(R"({"name": "Popup", "components": [{"type": "Canvas", "sortingOrder": 10}], "children": [
                 {"name": "Panel", "components": [{"type": "RectTransform", "size": [110, 70]},
                  {"type": "Image", "color": [0.1, 0.2, 0.3, 0.85]}], "children": [
                  {"name": "Ok", "components": [{"type": "RectTransform", "size": [80, 30]},
                   {"type": "Text", "fontSize": 20, "text": "OK", "alignment": "MiddleCenter"}]}]}]})");
         }, RetainedFrame::Kind::Partial},
        {"the pop-up closed", [&] { popup->SetActive(false); }, RetainedFrame::Kind::Partial},
        {"the camera moved: every sprite", [&] { Camera::Main()->GetNode().SetLocalPosition({0.3f, 0, -10}); }, RetainedFrame::Kind::Partial},
        {"a mask dimmed the whole screen", [&] {
             // The image stretches over the whole target, past the point where a partial redraw is
             // worth it, so the frame is drawn whole.
             Build(R"({"name": "Mask", "components": [{"type": "Canvas", "sortingOrder": 20}], "children": [
                 {"name": "Dim", "components": [{"type": "RectTransform", "stretch": true}, {"type": "Image", "color": [0, 0, 0, 0.5]}]}]})");
         }, RetainedFrame::Kind::Whole},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Draws the frame, so it has to come after the change and before Drawn is read.
        EXPECT_EQ(Differences(), 0);
        EXPECT_EQ(Drawn().kind, step.kind);
        if (step.kind == RetainedFrame::Kind::Partial) {
            // A quarter of the target is 240 × 360 / 4 = 21600 pixels. Without this limit a
            // partial redraw that covered nearly everything would still pass.
            EXPECT_LT(Drawn().pixels, W * H / 4) << "only around the change";
        }
    }
}

// Runs the whole list of steps once for each way of keeping. gtest allows only letters, digits and
// underscores in these names.
INSTANTIATE_TEST_SUITE_P(KeptIn, PartialRedrawTest, ::testing::Values(RetainedFrame::Keeping::Window, RetainedFrame::Keeping::Texture),
                         [](const auto& info) { return info.param == RetainedFrame::Keeping::Window ? "TheTarget" : "ATexture"; });

TEST_F(RenderFallbackTest, KeptNowhereEveryFrameIsDrawnWholeOntoTheTarget) {
    OffscreenRenderer direct(W, H, true), whole(W, H);
    direct.Retained()->KeepIn(RetainedFrame::Keeping::Nowhere);
    direct.Renderer().SetPattern(nullptr);
    whole.Renderer().SetPattern(nullptr);
    AddSprite(GetScene(), WritePicture(TempDir(), "red", 40, 40, {1, 0, 0}), {0, 0, 0}, 1);
    // The second frame has no change, so a kept frame would report Same; Direct both times shows
    // that nothing was kept.
    for (int i = 0; i < 2; ++i) {
        direct.Render(GetScene());
        whole.Render(GetScene());
        EXPECT_EQ(direct.Retained()->LastStats().kind, RetainedFrame::Kind::Direct);
        // Compares every byte, alpha included, unlike Differences.
        EXPECT_EQ(direct.Pixels(), whole.Pixels());
    }
}
}  // namespace
