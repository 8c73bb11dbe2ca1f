// The software-rendered frame: same scene, same pixels; draw order, tint, fades, flips, skipped
// sprites; one geometry call per frame from a growing atlas; large pictures deep in the atlas drawn
// from their own place on a tall screen; screenshots on disk; the text cache.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "EngineTest.h"
#include "SdlScene.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/FontCache.h"
#include "engine/ui/TextMetrics.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SoftwareGeometry.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/UiComponents.h"

using namespace sdltest;

namespace {
// A 100 × 200 screen through a camera showing 2 units of height: 100 pixels a unit, the world's
// origin at the screen point (50, 100).
constexpr int W = 100, H = 200;

// Channels run from 0 to 1; the checks turn them into 0–255 with ToRgb, so RED compares as (255,
// 0, 0).
const Color RED{1, 0, 0}, BLUE{0, 0, 1}, GREEN{0, 1, 0}, WHITE{1, 1, 1};

// Fixture for the frames below. A test fills the scene, then reads pixels either through At(x, y),
// which keeps one frame between calls, or from a renderer of its own when it needs the atlas, the
// text or several frames. Pixel coordinates given to PixelAt count y upwards from the bottom row,
// so a sprite at world (0, 0.5) is centred on pixel (50, 150).
class RenderTest : public EngineTest {
protected:
    // The camera's half-height of 1 over 200 pixels gives the 100 pixels a unit on which every
    // pixel position in these tests rests. Changing W, H or the camera means working those
    // positions out again.
    RenderTest() {
        App().SetScreenSize(W, H);
        AddCamera(GetScene(), 1);
    }
    /// A fresh frame of the scene, with the plain gradient behind it.
    std::unique_ptr<OffscreenRenderer> Draw() {
        // The renderer is new for each call, so nothing in its atlas or text cache carries over
        // from an earlier frame. The pattern is taken off before Render, or it would be drawn into
        // the background that the colour checks read.
        auto frame = std::make_unique<OffscreenRenderer>(W, H);
        frame->Renderer().SetPattern(nullptr);
        frame->Render(GetScene());
        return frame;
    }
    static Rgb At(const OffscreenRenderer& frame, int x, int y) { return ToRgb(frame.PixelAt(x, y)); }
    Rgb At(int x, int y) {
        // The first call draws and later calls read the same frame. A test that changes the scene
        // after reading a pixel must call Redraw, or it goes on seeing the old picture.
        if (!_frame) _frame = Draw();
        return ToRgb(_frame->PixelAt(x, y));
    }
    void Redraw() { _frame.reset(); }
    // At 100 pixels a unit the default 40-pixel square is 0.4 units wide and is drawn at its own
    // size: placed at the origin it covers pixels 30 to 70 across and 80 to 120 up.
    std::shared_ptr<const Sprite> Square(const std::string& name, Color c, int size = 40) {
        return WritePicture(TempDir(), name, size, size, c);
    }
    /// Thirty 300-pixel pictures of as many colours, drawn small in five columns, six rows: more
    /// than fit the first atlas but for the last. Their colours, in order.
    std::vector<Color> AddThirtyLargePictures() {
        std::vector<Color> colours;
        for (int i = 0; i < 30; ++i) {
            // The three channels are the base-3 digits of i, so no two pictures share a colour.
            // Picture 14 gets 14 % 3 = 2, (14 / 3) % 3 = 1 and 14 / 9 = 1, which is (1, 0.5,
            // 0.33). The divisions inside the brackets must stay whole-number ones.
            Color c{(i % 3) / 2.0f, ((i / 3) % 3) / 2.0f, (i / 9) / 3.0f};
            colours.push_back(c);
            // Columns lie 20 pixels apart and rows 30, while each picture is drawn 10 pixels wide,
            // so neighbours do not touch. Picture 7 is in column 2, row 1: world (0, -0.6), pixel
            // (50, 40).
            auto& sprite = AddSprite(GetScene(), WritePicture(TempDir(), "big" + std::to_string(i), 300, 300, c),
                                     {-0.4f + 0.2f * (i % 5), -0.9f + 0.3f * static_cast<float>(i / 5), 0}, 0);
            sprite.SetSize({0.1f, 0.1f});
        }
        return colours;
    }
    /// Each of the thirty pictures shows its own colour.
    static void ExpectThirtyPictures(const OffscreenRenderer& frame, const std::vector<Color>& colours) {
        for (int i = 0; i < 30; ++i) {
            // The same grid as AddThirtyLargePictures, in pixels: world -0.4 is pixel 10 and world
            // -0.9 is pixel 10. The two formulas must change together.
            int x = 10 + 20 * (i % 5), y = 10 + 30 * (i / 5);
            EXPECT_TRUE(Near(ToRgb(frame.PixelAt(x, y)), ToRgb(colours[static_cast<std::size_t>(i)]))) << "picture " << i;
        }
    }

private:
    // Empty until At(x, y) first needs a frame, and again after Redraw.
    std::unique_ptr<OffscreenRenderer> _frame;
};
}  // namespace

TEST_F(RenderTest, SameSceneGivesTheSamePixelsAndTheFrameIsNotBlank) {
    // Red covers 30 to 70 across and 130 to 170 up, blue 50 to 90 and 140 to 180. The probes below
    // stay where only one of them lies: x 42 is left of blue, and x 75 is right of red.
    AddSprite(GetScene(), Square("red", RED), {0, 0.5f, 0}, 1);
    AddSprite(GetScene(), Square("blue", BLUE), {0.2f, 0.6f, 0}, 2);
    AddSprite(GetScene(), WritePicture(TempDir(), "halves", 30, 30, GREEN, WHITE), {0, -0.5f, 0}, 0);
    auto first = Draw(), second = Draw();
    EXPECT_EQ(first->Pixels(), second->Pixels());

    // A set of packed colours, alpha left out. The sprites supply only four (red, blue, green and
    // white), so more than five can be reached only if the background adds at least two shades of
    // its own.
    std::set<std::uint32_t> colours;
    auto pixels = first->Pixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 5u) << "background gradient and sprites";
    EXPECT_TRUE(Near(ToRgb(first->PixelAt(42, 150)), ToRgb(RED)));
    EXPECT_TRUE(Near(ToRgb(first->PixelAt(75, 160)), ToRgb(BLUE)));
    // The 30-pixel picture is centred on (50, 50), so its seam is at x 50 and the probes sit five
    // pixels to each side of it.
    EXPECT_TRUE(Near(ToRgb(first->PixelAt(45, 50)), ToRgb(GREEN)));
    EXPECT_TRUE(Near(ToRgb(first->PixelAt(55, 50)), ToRgb(WHITE)));
}

TEST_F(RenderTest, BackgroundIsTheJadeGradient) {
    // No sprites: deep jade at the top, lighter jade at the bottom.
    EXPECT_TRUE(Near(At(50, H - 1), {0x1E, 0x4D, 0x45}, 4)) << At(50, H - 1);
    EXPECT_TRUE(Near(At(50, 0), {0x2F, 0x6E, 0x60}, 4)) << At(50, 0);
}

TEST_F(RenderTest, TheBackdropIsTheBackgroundsMiddleColourAndTakesNoPicture) {
    AddSprite(GetScene(), Square("red", RED), {0, 0, 0}, 1);
    OffscreenRenderer frame(W, H);
    // Called without Render, so the scene's red sprite must not show, not even at the centre pixel
    // where it stands.
    frame.Renderer().RenderBackdrop();
    // One flat colour is expected at both corners and in the middle. It is halfway between the two
    // ends of the gradient: red (0x1E + 0x2F) / 2 = 38, which is 0x26, and likewise 0x5D for green
    // and 0x52 for blue.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{W / 2, H / 2}, std::pair{W - 1, H - 1}})
        EXPECT_TRUE(Near(At(frame, x, y), {0x26, 0x5D, 0x52}, 2)) << At(frame, x, y) << " at " << x << "," << y;
    EXPECT_EQ(frame.Renderer().Atlas().Pictures(), 0) << "nothing is decoded for it";
}

// Sorting orders for two squares in the same place, and the colour that must be on top.
struct OrderCase {
    int red, blue;
    Rgb expected;
};

// Takes the scene and camera from RenderTest and one OrderCase per run from GetParam.
class SortingOrderTest : public RenderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortingOrderTest, HigherOrderIsDrawnOverLowerAndTiesKeepCreationOrder) {
    // Red is created first, so with equal orders the later blue one is on top.
    AddSprite(GetScene(), Square("red", RED), {0, 0, 0}, GetParam().red);
    AddSprite(GetScene(), Square("blue", BLUE), {0, 0, 0}, GetParam().blue);
    // The squares cover each other exactly, so the pixel is wholly one or the other and can be
    // compared without a tolerance.
    EXPECT_EQ(At(50, 100), GetParam().expected);
}

// Besides both plain orders, these cover a tie, negative orders (-3 lies over -4) and orders
// around 30000, so a sort key that dropped the sign or the high digits would show.
INSTANTIATE_TEST_SUITE_P(Orders, SortingOrderTest,
                         ::testing::Values(OrderCase{2, 1, {255, 0, 0}}, OrderCase{1, 2, {0, 0, 255}}, OrderCase{5, 5, {0, 0, 255}},
                                           OrderCase{-3, -4, {255, 0, 0}}, OrderCase{30001, 29999, {255, 0, 0}}));

TEST_F(RenderTest, SwappingOrdersSwapsWhichSpriteShows) {
    auto& red = AddSprite(GetScene(), Square("red", RED), {0, 0, 0}, 2);
    auto& blue = AddSprite(GetScene(), Square("blue", BLUE), {0, 0, 0}, 1);
    EXPECT_EQ(At(50, 100), (Rgb{255, 0, 0}));
    // Red was created first and stays so. Blue therefore wins the second frame by its order, 2
    // over 1, and red's win in the first frame shows that creation order does not override the
    // sorting order.
    red.SetSortingOrder(1);
    blue.SetSortingOrder(2);
    // Without this, At would answer from the frame drawn before the orders were changed.
    Redraw();
    EXPECT_EQ(At(50, 100), (Rgb{0, 0, 255}));
}

TEST_F(RenderTest, ColourTintsAndBothAlphasFade) {
    auto& tinted = AddSprite(GetScene(), Square("white", WHITE), {-0.25f, 0, 0}, 0);
    // The tint multiplies the picture channel by channel: white times (1, 0.5, 0) is (255, 127.5,
    // 0), hence the expected 128 with a tolerance.
    tinted.SetColor({1, 0.5f, 0, 1});
    auto& faded = AddSprite(GetScene(), Square("white2", WHITE), {0.25f, 0, 0}, 0);
    faded.SetColor({1, 1, 1, 0.5f});
    // The colour's alpha and the material's multiply: 0.5 × 0.5 = 0.25. If only one of them
    // counted, the square would come out half white instead of a quarter.
    faded.SetMaterialAlpha(0.5f);
    EXPECT_TRUE(Near(At(25, 100), {255, 128, 0})) << At(25, 100);

    // A quarter of white over the background beside it.
    Rgb background = At(50, 150), blended = At(75, 100);
    // Plain alpha blending at a quarter: a background channel of 38 becomes 38 + 217 / 4 = 92. The
    // tolerance is wider than usual because the background is sampled 50 rows higher than the
    // square, where the gradient has a slightly different shade.
    Rgb expected{background.r + (255 - background.r) / 4, background.g + (255 - background.g) / 4, background.b + (255 - background.b) / 4};
    EXPECT_TRUE(Near(blended, expected, 6)) << blended << " expected about " << expected;
}

TEST_F(RenderTest, SpritesThatCannotBeDrawnAreSkipped) {
    // The colour of the empty scene, read before anything is added; afterwards the same pixel must
    // still show it.
    Rgb background = At(50, 100);
    Redraw();
    // Each of the four sprites covers the centre pixel and fails for a reason of its own: no
    // picture, an inactive node, a disabled component, and a material alpha of 0.
    AddSprite(GetScene(), nullptr, {0, 0, 0}, 1, "NoPicture");
    AddSprite(GetScene(), Square("red", RED), {0, 0, 0}, 3, "Inactive").GetNode().SetActive(false);
    AddSprite(GetScene(), Square("blue", BLUE), {0, 0, 0}, 4, "Disabled").SetEnabled(false);
    AddSprite(GetScene(), Square("green", GREEN), {0, 0, 0}, 5, "Invisible").SetMaterialAlpha(0);

    OffscreenRenderer frame(W, H);
    frame.Renderer().SetPattern(nullptr);
    frame.Render(GetScene());
    // The second Render repeats the check on a renderer that has already seen the scene once; the
    // pixel and the statistics read below are from this last frame.
    frame.Render(GetScene());
    EXPECT_EQ(ToRgb(frame.PixelAt(50, 100)), background);
    // The pixel alone could not tell a skipped sprite from one drawn fully transparent; the count
    // can.
    EXPECT_EQ(frame.Renderer().LastStats().sprites, 0);
}

TEST_F(RenderTest, FlipXMirrorsThePicture) {
    // WritePicture with two colours puts the first on the left half and the second on the right.
    // The sprite covers x 30 to 70, so 40 and 60 are the middles of its halves.
    auto& halves = AddSprite(GetScene(), WritePicture(TempDir(), "halves", 40, 40, RED, BLUE), {0, 0, 0}, 0);
    EXPECT_EQ(At(40, 100), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(60, 100), (Rgb{0, 0, 255}));
    halves.SetFlipX(true);
    Redraw();
    EXPECT_EQ(At(40, 100), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(60, 100), (Rgb{255, 0, 0}));
}

TEST_F(RenderTest, NodeScaleAndSizeOverrideSetTheDrawnSize) {
    // 20 pixels of picture drawn at size 0.6 × 0.6 units, then doubled by the node: 120 pixels.
    auto& sprite = AddSprite(GetScene(), Square("red", RED, 20), {0, 0, 0}, 0);
    // The size replaces the 0.2 units that the picture's 20 pixels would give, and the node's
    // scale then applies on top: 0.6 × 2 = 1.2 units. The sprite spans -10 to 110 across, past
    // both screen edges, and 40 to 160 up, so row 158 is inside and row 162 outside.
    sprite.SetSize({0.6f, 0.6f});
    sprite.GetNode().SetLocalScale({2, 2, 1});
    EXPECT_EQ(At(1, 100), (Rgb{255, 0, 0})) << "reaches the screen's left edge";
    EXPECT_EQ(At(50, 158), (Rgb{255, 0, 0}));
    EXPECT_NE(At(50, 162), (Rgb{255, 0, 0}));
}

TEST_F(RenderTest, AWholeBoardGoesOutInOneGeometryCall) {
    auto face = Square("tile", WHITE, 20);
    // Fourteen rows of ten, 9 pixels apart across and 13 up, so the 20-pixel tiles overlap. All
    // stay at least partly on screen, which the count of 140 needs. Each has a sorting order of
    // its own, so keeping the draw order must not break up the batch.
    for (int i = 0; i < 140; ++i)
        AddSprite(GetScene(), face, {-0.45f + 0.09f * (i % 10), -0.9f + 0.13f * static_cast<float>(i / 10), 0}, i);
    auto frame = Draw();
    EXPECT_EQ(frame->Renderer().LastStats().sprites, 140);
    EXPECT_EQ(frame->Renderer().LastStats().geometryCalls, 1);
}

TEST_F(RenderTest, AtlasGrowsAndKeepsEveryPicture) {
    // Thirty large pictures do not fit the first atlas; each must still show its own colour.
    const std::vector<Color> colours = AddThirtyLargePictures();
    auto frame = Draw();
    // The pictures alone hold 30 × 300 × 300 = 2,700,000 texels, against 1,048,576 in a 1024 ×
    // 1024 atlas.
    EXPECT_GT(frame->Renderer().Atlas().Width() * frame->Renderer().Atlas().Height(), 1024 * 1024);
    // Growing must not cost a second call: the pictures packed before and after it still go out
    // together.
    EXPECT_EQ(frame->Renderer().LastStats().geometryCalls, 1);
    ExpectThirtyPictures(*frame, colours);
}

namespace {
struct PackCase {
    const char* name;
    int width, height;                            // the atlas at first
    std::vector<std::pair<int, int>> pictures;    // in the order they are first drawn
    int grownWidth, grownHeight;                  // the atlas afterwards
};
}  // namespace

TEST_F(RenderTest, AtlasPacksShortPicturesBesideTallOnesAndNothingOverlaps) {
    const std::vector<std::pair<int, int>> squares(8, {60, 60});
    // Puts a 116 × 240 picture ahead of the given ones, so that the atlas places the tall one
    // first and has to fit the rest around it.
    auto tallThen = [](std::vector<std::pair<int, int>> rest) {
        rest.insert(rest.begin(), {116, 240});
        return rest;
    };
    std::vector<std::pair<int, int>> twelve(12, {60, 60});
    // With a gutter of 2 on each side a 60-pixel square takes 64 and the tall picture 120 × 244.
    // In an atlas 256 wide that leaves 136 beside the tall one: two columns of four squares. So
    // eight squares fit without growing, and twelve force the atlas to double its width.
    const PackCase cases[] = {
        // A row of shelves as tall as the tall picture would leave no room for a second row.
        {"squares beside a tall picture", 256, 256, tallThen(squares), 256, 256},
        {"the rest in new columns when it is full", 256, 256, tallThen(twelve), 512, 256},
        {"mixed sizes in any order", 256, 256, {{30, 90}, {200, 20}, {60, 60}, {100, 150}, {20, 200}, {90, 30}, {60, 60}}, 256, 256},
    };
    // The empty border the atlas is expected to keep on each side of a picture. It must agree with
    // the atlas's own, as the overlap and edge checks are built on it.
    constexpr int GUTTER = 2;
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Large enough to hold the largest atlas expected here, 512 × 256, copied at its own size.
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1024, 512, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_TRUE(renderer);
        {
            // The atlas lives in an inner block so that it is gone before its renderer: SDL
            // destroys a renderer's textures together with it.
            SpriteAtlas atlas(renderer, c.width, c.height);
            std::vector<AtlasRegion> placed;
            std::vector<Color> colours;
            for (std::size_t i = 0; i < c.pictures.size(); ++i) {
                float k = static_cast<float>(i) / static_cast<float>(c.pictures.size());
                // Red rises and green falls with the index while blue alternates, so neighbours
                // differ clearly. Picture 3 of 9 gets (0.33, 0.67, 1).
                colours.push_back({k, 1 - k, i % 2 ? 1.0f : 0.0f});
                auto sprite = WritePicture(TempDir(), std::string("pack") + std::to_string(i), c.pictures[i].first,
                                           c.pictures[i].second, colours.back());
                const AtlasRegion* region = atlas.Find(*sprite);
                ASSERT_TRUE(region) << "picture " << i;
                // The region is copied as it was when the picture was first placed. The checks
                // below use these early places on the final atlas, so they also prove that growing
                // leaves packed pictures where they were.
                placed.push_back(*region);
            }
            EXPECT_EQ(atlas.Width(), c.grownWidth);
            EXPECT_EQ(atlas.Height(), c.grownHeight);
            for (std::size_t i = 0; i < placed.size(); ++i) {
                const AtlasRegion& a = placed[i];
                EXPECT_EQ(a.width, c.pictures[i].first);
                EXPECT_EQ(a.height, c.pictures[i].second);
                // The gutter must fit inside the atlas as well, not just the picture.
                EXPECT_TRUE(a.x >= GUTTER && a.y >= GUTTER && a.x + a.width + GUTTER <= atlas.Width() &&
                            a.y + a.height + GUTTER <= atlas.Height())
                    << "picture " << i << " lies outside the atlas";
                for (std::size_t j = 0; j < i; ++j) {
                    const AtlasRegion& b = placed[j];
                    // Two pictures are apart if on at least one side their gutters do not meet,
                    // which leaves four texels between them: a 60-wide picture at x 2 ends at 62,
                    // and the next in its row may start at 66.
                    bool apart = a.x + a.width + GUTTER <= b.x - GUTTER || b.x + b.width + GUTTER <= a.x - GUTTER ||
                                 a.y + a.height + GUTTER <= b.y - GUTTER || b.y + b.height + GUTTER <= a.y - GUTTER;
                    EXPECT_TRUE(apart) << "pictures " << j << " and " << i << " overlap with their gutters";
                }
            }
            // The texture holds each picture where its region says.
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            // The atlas is copied one to one with its corner at (0, 0), so a texel's place in the
            // atlas is also its place on the target and the regions can be used as pixel
            // coordinates.
            SDL_Rect whole{0, 0, atlas.Width(), atlas.Height()};
            SDL_RenderCopy(renderer, atlas.Texture(), nullptr, &whole);
            for (std::size_t i = 0; i < placed.size(); ++i) {
                const AtlasRegion& r = placed[i];
                // First texel, last texel and centre: a picture shifted by a single texel either
                // way would miss at one of the two corners.
                for (auto [x, y] : {std::pair{r.x, r.y}, std::pair{r.x + r.width - 1, r.y + r.height - 1},
                                    std::pair{r.x + r.width / 2, r.y + r.height / 2}}) {
                    // RGBA32 keeps the bytes in the order red, green, blue, alpha on every
                    // machine. Rows are pitch bytes apart, and the surface counts them from the
                    // top, unlike PixelAt.
                    const auto* p = static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch + x * 4;
                    EXPECT_TRUE(Near(Rgb{p[0], p[1], p[2]}, ToRgb(colours[i]))) << "picture " << i << " at " << x << "," << y;
                }
            }
        }
        // The renderer goes before the surface it draws into.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
}

TEST_F(RenderTest, OnAScreenHalfAsTallAsTheArtPicturesAreKeptAtHalfSizeAndLookTheSame) {
    // A 40-pixel picture, green on its left and white on its right, drawn at 40 screen pixels.
    auto halves = WritePicture(TempDir(), "halves", 40, 40, GREEN, WHITE);
    AddSprite(GetScene(), halves, {0, 0, 0}, 0);
    struct Case {
        int artHeight;
        bool halved;
    };
    // Pictures are halved once the art height is at least twice the screen's 200 pixels: 400 is
    // the first value that does it and 399 just misses. At 800 the picture is still 20 wide, so it
    // is halved once and not again. With an art height of 0 nothing is halved.
    for (const Case& c : {Case{0, false}, Case{2 * H, true}, Case{2 * H - 1, false}, Case{4 * H, true}}) {
        SCOPED_TRACE("art drawn for " + std::to_string(c.artHeight) + " pixels");
        OffscreenRenderer frame(W, H);
        frame.Renderer().SetPattern(nullptr);
        frame.Renderer().SetArtHeight(c.artHeight);
        frame.Render(GetScene());
        SpriteAtlas& atlas = frame.Renderer().Atlas();
        EXPECT_EQ(atlas.Halved(), c.halved);
        const AtlasRegion* region = atlas.Find(*halves);
        ASSERT_TRUE(region);
        EXPECT_EQ(region->width, c.halved ? 20 : 40);
        // The picture covers x 30 to 70 with its seam at 50. The probes reach close to the outer
        // edges but leave some pixels around the seam, where a half-size picture stretched back
        // may blend the two colours.
        for (int x : {32, 38, 43}) EXPECT_TRUE(Near(At(frame, x, 100), ToRgb(GREEN))) << "x " << x;
        for (int x : {57, 62, 68}) EXPECT_TRUE(Near(At(frame, x, 100), ToRgb(WHITE))) << "x " << x;
        for (int y : {82, 118}) EXPECT_TRUE(Near(At(frame, 40, y), ToRgb(GREEN))) << "y " << y;
        EXPECT_FALSE(Near(At(frame, 25, 100), ToRgb(GREEN))) << "the picture keeps its drawn size";
    }
}

TEST_F(RenderTest, ATallerScreenBringsThePicturesBackAtFullSize) {
    auto red = Square("red", RED, 40);
    AddSprite(GetScene(), red, {0, 0, 0}, 0);
    OffscreenRenderer frame(W, H);
    SceneRenderer& renderer = frame.Renderer();
    renderer.SetPattern(nullptr);
    renderer.SetArtHeight(2 * H);
    frame.Render(GetScene());
    ASSERT_TRUE(renderer.Atlas().Halved());
    const int halvedWidth = renderer.Atlas().Width();
    // 200 is less than twice the screen height, so the pictures must return at full size. The
    // switch has to work on a renderer whose atlas is already filled with halved ones.
    renderer.SetArtHeight(H);  // as if the screen had grown to the art's own height
    frame.Render(GetScene());
    EXPECT_FALSE(renderer.Atlas().Halved());
    EXPECT_GT(renderer.Atlas().Width(), halvedWidth);
    // Find gives the region of the same sprite at its new size: 40 texels, where the halved atlas
    // would hold 20.
    EXPECT_EQ(renderer.Atlas().Find(*red)->width, 40);
    EXPECT_TRUE(Near(At(frame, 50, 100), ToRgb(RED)));
    EXPECT_EQ(renderer.LastStats().sprites, 1);
}

TEST_F(RenderTest, ALargePictureDeepInTheAtlasIsDrawnFromItsOwnPlaceOnATallScreen) {
    // Large pictures packed first push the last one far into the software renderer's atlas;
    // stretched over a whole tall screen (and turned, so it is drawn as triangles) its triangles
    // are so large that the renderer's texel product overflows unless they are cut: it then
    // samples other pictures, or outside the atlas.
    struct Case {
        int width, height, fillers;
    };
    for (const Case& c : {Case{540, 960, 1}, Case{1080, 1920, 1}, Case{1080, 1920, 5}, Case{1440, 2560, 6}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " after " << c.fillers << " pictures");
        // The camera still shows 2 units of height, so a unit is half of the case's height in
        // pixels, and the sprite sizes below scale with the screen.
        App().SetScreenSize(c.width, c.height);
        std::vector<Node*> made;
        for (int i = 0; i < c.fillers; ++i) {
            SpriteRenderer& filler = AddSprite(GetScene(), WritePicture(TempDir(), "filler" + std::to_string(i), 1000, 1000, GREEN), {0, 0, 0}, 0);
            // Only their place in the atlas matters: drawn 0.1 units wide at order 0, the fillers
            // are hidden under the wide picture at order 1.
            filler.SetSize({0.1f, 0.1f});
            made.push_back(&filler.GetNode());
        }
        SpriteRenderer& wide = AddSprite(GetScene(), WritePicture(TempDir(), "wide", 256, 64, RED, BLUE), {0, 0, 0}, 1);
        // 4 units is well over the 2 units of height and the 1.125 of width that these screens
        // show, so even turned by a few degrees the picture reaches beyond all four corners.
        wide.SetSize({4, 4});
        // Turned a little, it is drawn as triangles (an upright one would be a rectangle copy).
        wide.GetNode().SetLocalRotation(4);
        made.push_back(&wide.GetNode());
        OffscreenRenderer frame(c.width, c.height);  // an atlas of its own, packed in this order
        frame.Renderer().SetPattern(nullptr);
        frame.Render(GetScene());
        // The frame already holds its pixels. The sprites must leave the scene here, or the next
        // case would draw and pack them too, and its atlas would no longer have the intended
        // order.
        for (Node* node : made) GetScene().DestroyImmediate(node);
        // The turn tilts the seam between red and blue: at the top and bottom probes it is off the
        // centre by about 0.9 × tan 4° = 0.06 units. The nearest probes, at 0.3 and 0.7 of the
        // width, are 0.225 units away, so each lies in a single colour.
        for (float fx : {0.1f, 0.3f, 0.7f, 0.9f})
            for (float fy : {0.05f, 0.5f, 0.95f}) {
                int x = static_cast<int>(fx * static_cast<float>(c.width)), y = static_cast<int>(fy * static_cast<float>(c.height));
                EXPECT_TRUE(Near(ToRgb(frame.PixelAt(x, y)), ToRgb(fx < 0.5f ? RED : BLUE))) << "at " << x << ", " << y << ": "
                                                                                            << ToRgb(frame.PixelAt(x, y));
            }
    }
}

TEST(SoftwareGeometry, TrianglesAreCutOnlyWhereTheRendererWouldOverflowAndKeepTheirPicture) {
    // The second colour is white with no alpha, so a quad that mixes the two fades without
    // changing its hue.
    const SDL_Color white{255, 255, 255, 255}, clear{255, 255, 255, 0};
    auto vertex = [](float x, float y, float u, float v, SDL_Color c) { return SDL_Vertex{{x, y}, c, {u, v}}; };
    struct Case {
        const char* what;
        std::vector<SDL_Vertex> corners;  // a quad: top-left, top-right, bottom-right, bottom-left
        bool cut;
    };
    // The third and fourth cases have the same corners and the same place in the atlas; only the
    // fade differs, and it alone turns a rectangle copy into triangles that must be cut. The
    // second shows that size alone is no reason: it covers a full screen, but every corner samples
    // one spot about four texels from the atlas's origin.
    const Case cases[] = {
        {"a tile, fading", {vertex(0, 0, 0.9f, 0.9f, white), vertex(120, 0, 0.92f, 0.9f, white), vertex(120, 160, 0.92f, 0.93f, clear), vertex(0, 160, 0.9f, 0.93f, clear)}, false},
        {"a full screen from the white block, shaded", {vertex(0, 0, 0.001f, 0.001f, white), vertex(1080, 0, 0.001f, 0.001f, white), vertex(1080, 1920, 0.001f, 0.001f, clear), vertex(0, 1920, 0.001f, 0.001f, clear)}, false},
        {"a tall panel deep in the atlas, upright and of one colour (a rectangle copy)", {vertex(60, 180, 0.5f, 0.25f, white), vertex(1020, 180, 0.52f, 0.25f, white), vertex(1020, 1740, 0.52f, 0.27f, white), vertex(60, 1740, 0.5f, 0.27f, white)}, false},
        {"a tall panel deep in the atlas, fading in", {vertex(60, 180, 0.5f, 0.25f, white), vertex(1020, 180, 0.52f, 0.25f, white), vertex(1020, 1740, 0.52f, 0.27f, clear), vertex(60, 1740, 0.5f, 0.27f, clear)}, true},
        {"a full screen near the atlas's end, turned", {vertex(0, 10, 0.99f, 0.99f, white), vertex(1440, 0, 1, 0.99f, white), vertex(1440, 2560, 1, 1, white), vertex(0, 2570, 0.99f, 1, white)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SDL_Vertex> vertices = c.corners;
        std::vector<int> indices{0, 1, 2, 0, 2, 3};
        // Works on both lists in place, for a 4096 × 4096 texture. More than the six indices of
        // the two triangles means that something was cut.
        SoftwareGeometry::Split(vertices, indices, 4096, 4096);
        EXPECT_EQ(indices.size() > 6, c.cut);
        if (!c.cut) {
            EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 0, 2, 3})) << "left as it was";
            continue;
        }
        // The areas are summed with their sign, so a piece wound the other way would subtract and
        // show up as a shortfall.
        double area = 0;
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const SDL_Vertex &a = vertices[static_cast<std::size_t>(indices[i])], &b = vertices[static_cast<std::size_t>(indices[i + 1])],
                             &d = vertices[static_cast<std::size_t>(indices[i + 2])];
            EXPECT_TRUE(SoftwareGeometry::Fits(a, b, d, 4096, 4096));
            area += ((b.position.x - a.position.x) * (d.position.y - a.position.y) - (b.position.y - a.position.y) * (d.position.x - a.position.x)) / 2;
        }
        // The pieces keep the winding and cover the quad, no more.
        const SDL_Vertex* q = c.corners.data();
        // The quad's own area by the shoelace formula, with the same sign convention as the
        // triangles above. The fading panel gives 960 × 1560 = 1,497,600, and the pieces must add
        // up to that within one pixel.
        double quad = 0;
        for (int k = 0; k < 4; ++k)
            quad += (q[k].position.x * q[(k + 1) % 4].position.y - q[(k + 1) % 4].position.x * q[k].position.y) / 2;
        EXPECT_NEAR(area, quad, 1.0);
        // Every corner made keeps the picture where the quad had it: its texture coordinates
        // are those of its place on the quad (both triangles of these quads map alike).
        const float w = q[1].position.x - q[0].position.x, h = q[3].position.y - q[0].position.y;
        const float du = q[1].tex_coord.x - q[0].tex_coord.x, dv = q[3].tex_coord.y - q[0].tex_coord.y;
        // Expects Split to leave the four corners at the front of the list and to append what it
        // makes. On the fading panel, a new corner at x 540 is halfway across, (540 - 60) / 960 =
        // 0.5, so its u must be 0.5 + 0.5 × 0.02 = 0.51.
        for (std::size_t i = c.corners.size(); i < vertices.size(); ++i) {
            const float fx = (vertices[i].position.x - q[0].position.x) / w, fy = (vertices[i].position.y - q[0].position.y) / h;
            EXPECT_NEAR(vertices[i].tex_coord.x, q[0].tex_coord.x + fx * du, 0.002f);
            EXPECT_NEAR(vertices[i].tex_coord.y, q[0].tex_coord.y + fy * dv, 0.002f);
        }
    }
}

TEST_F(RenderTest, DrawListIsSortedStablyAndLeavesOutWhatIsOffScreen) {
    auto red = Square("red", RED);
    AddSprite(GetScene(), red, {0.2f, 0, 0}, 3, "A");
    AddSprite(GetScene(), red, {0, 0, 0}, 1, "B");
    AddSprite(GetScene(), red, {-0.2f, 0, 0}, 3, "C");
    // At 5 units to the right this square starts at pixel 530 of a 100-pixel screen. It has the
    // lowest order, so if it were kept it would come first and shift all the indices below.
    AddSprite(GetScene(), red, {5, 0, 0}, 0, "FarRight");
    // Its centre is at row 215 counted from the top, and half of its 40 pixels puts its upper edge
    // at row 195, just inside the 200 rows.
    AddSprite(GetScene(), red, {0, -1.15f, 0}, 2, "HalfBelow");  // its top edge is still on screen
    DrawList list;
    list.Build(GetScene(), *Camera::Main(), W, H);
    // An ASSERT, because the lines below index up to the fourth quad and must not run on a shorter
    // list.
    ASSERT_EQ(list.Quads().size(), 4u);
    EXPECT_EQ(list.Quads()[0].sortingOrder, 1);
    EXPECT_EQ(list.Quads()[1].sortingOrder, 2);
    // A and C tie: A (created first, on the right) comes first, so C is drawn over it.
    EXPECT_EQ(list.Quads()[2].sortingOrder, 3);
    // Told apart by position, as the quads share one picture: A at 0.2 units starts at 50 + 20 -
    // 20 = 50, and C at -0.2 starts at 10.
    EXPECT_NEAR(list.Quads()[2].corners[0].x, 50, 0.01);
    EXPECT_EQ(list.Quads()[3].sortingOrder, 3);
    EXPECT_NEAR(list.Quads()[3].corners[0].x, 10, 0.01);
    // Corners in target pixels, y down: the 40-pixel square at the origin spans 30…70 × 80…120.
    EXPECT_NEAR(list.Quads()[0].corners[0].x, 30, 0.01);
    EXPECT_NEAR(list.Quads()[0].corners[0].y, 80, 0.01);
    EXPECT_NEAR(list.Quads()[0].corners[2].x, 70, 0.01);
    EXPECT_NEAR(list.Quads()[0].corners[2].y, 120, 0.01);
}

TEST_F(RenderTest, ScreenshotFileHoldsTheFrame) {
    AddSprite(GetScene(), Square("red", RED), {0, 0, 0}, 0);
    std::string path = TempDir() + "/shot.png", error;
    ASSERT_TRUE(SaveScreenshot(App().GetEngine(), path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The PNG may load in another pixel layout; converting fixes the byte order for the reads
    // below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, W);
    EXPECT_EQ(rgba->h, H);
    // Row 100, column 50, at four bytes a pixel. The square is centred on the screen, so this
    // point is inside it whichever end the rows are counted from.
    const auto* centre = static_cast<const Uint8*>(rgba->pixels) + 100 * rgba->pitch + 50 * 4;
    EXPECT_EQ((Rgb{centre[0], centre[1], centre[2]}), (Rgb{255, 0, 0}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
}

TEST_F(RenderTest, ScreenshotToAPlaceThatCannotBeWrittenSaysWhy) {
    // The parent folders do not exist, so the file cannot be created. The message has to name the
    // path, which is what the search checks.
    std::string path = TempDir() + "/no/such/folder/shot.png", error;
    EXPECT_FALSE(SaveScreenshot(App().GetEngine(), path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST_F(RenderTest, TextIsCachedByStringFontSizeAndColour) {
    OffscreenRenderer frame(W, H);
    TextRenderer& text = frame.Renderer().Text();
    TextStyle style;
    style.size = 24;
    Vector2 size = text.Measure("12:34", style);
    EXPECT_GT(size.x, 20);
    EXPECT_GT(size.y, 10);
    // The same text in the same style must not add an entry. After it, colour, size and font
    // change one at a time, and each change adds one: 1, 2, 3, 4.
    text.Measure("12:34", style);
    EXPECT_EQ(text.CachedTexts(), 1u);
    style.color = {1, 0, 0, 1};
    text.Measure("12:34", style);
    style.size = 30;
    text.Measure("12:34", style);
    style.font = "DejaVuSans";
    text.Measure("12:34", style);
    EXPECT_EQ(text.CachedTexts(), 4u);
    // Unused texts leave the cache after a while.
    for (long long i = 0; i <= TextRenderer::KEEP_FRAMES + 1; ++i) text.EndFrame();
    EXPECT_EQ(text.CachedTexts(), 0u);
}

TEST_F(RenderTest, AnUndrawnTextLeavesTheCacheAfterEnoughFramesOrEnoughTimeAcrossAFrame) {
    struct Case {
        const char* name;
        bool drawnEachFrame;
        std::vector<double> frameEnds;  // seconds at which the frames after the first end
        bool kept;
    };
    std::vector<double> manyQuick;
    // KEEP_FRAMES + 1 frames, one millisecond apart, so this case is about the number of frames
    // rather than the time they take.
    for (long long i = 0; i <= TextRenderer::KEEP_FRAMES; ++i) manyQuick.push_back(0.001 * static_cast<double>(i));
    // Ten frames that all end at 0.5 seconds, not ten half-second steps.
    std::vector<double> fewQuick(10, 0.5);
    // The text is last used in the frame that ends at 0, so the times count from there: still kept
    // at 2 seconds, gone at 2.5. In the case of 30 seconds a single frame is enough, since the
    // time passed within it.
    const Case cases[] = {
        {"drawn in every frame while time passes", true, {5, 10, 60}, true},
        {"undrawn for a few quick frames", false, fewQuick, true},
        {"undrawn for a frame within the time", false, {1, 2}, true},
        {"undrawn for a frame and longer than the time", false, {1, 2.5}, false},
        {"the first frame after a long still spell", false, {30}, false},
        {"undrawn for more frames than are kept, however quick", false, manyQuick, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenRenderer frame(W, H);
        TextRenderer& text = frame.Renderer().Text();
        TextStyle style;
        text.Measure("00:07", style);
        // Closes the frame in which the text was measured and sets the starting time for the
        // cases.
        text.EndFrame(0);
        for (double at : c.frameEnds) {
            // Must come before EndFrame, so that the use counts for the frame being closed.
            if (c.drawnEachFrame) text.Draw("00:07", style, {50, 100});
            text.EndFrame(at);
        }
        EXPECT_EQ(text.CachedTexts(), c.kept ? 1u : 0u);
    }
}

TEST_F(RenderTest, GlyphsTheFontLacksComeFromTheFallback) {
    // Resolve gives an empty path for a font that is not found. The comparison needs both, so the
    // test is skipped rather than failed.
    if (FontCache::Resolve("Quicksand-Bold").empty() || FontCache::Resolve("DejaVuSans").empty())
        GTEST_SKIP() << "the UI fonts are not installed";
    OffscreenRenderer frame(W, H);
    TextRenderer& text = frame.Renderer().Text();
    TextStyle quicksand, dejavu;
    dejavu.font = "DejaVuSans";
    // Quicksand has no "★": asked of Quicksand it must come out as wide as DejaVu Sans's own.
    EXPECT_EQ(text.Measure("\xE2\x98\x85", quicksand).x, text.Measure("\xE2\x98\x85", dejavu).x);
    // Rules out that the two widths agree only because both are zero.
    EXPECT_GT(text.Measure("\xE2\x98\x85", quicksand).x, 0);
}

TEST_F(RenderTest, TheFallbackFontOpensOnlyForAGlyphTheFontLacksAndTheMetricsShareTheRenderersFonts) {
    if (FontCache::Resolve("Quicksand-Bold").empty() || FontCache::Resolve("DejaVuSans").empty())
        GTEST_SKIP() << "the UI fonts are not installed";
    OffscreenRenderer frame(W, H);
    TextRenderer& text = frame.Renderer().Text();
    // Shares the cache that the renderer uses, so FilesOpened counts the files opened through
    // either the renderer or the metrics.
    std::shared_ptr<FontCache> fonts = FontCache::Acquire();
    ui::TextMetrics* metrics = ui::TextMetrics::Installed();
    ASSERT_TRUE(metrics) << "the UI renderer installs the metrics";
    TextStyle style;
    style.size = 30;
    struct Case {
        const char* text;
        int filesOpened;  // font files open afterwards, for renderer and metrics together
    };
    // Files that are already open before the first text are subtracted, so the expected numbers
    // count only what these texts open.
    const int before = fonts->FilesOpened();
    // Quicksand opens with the first text; DejaVu Sans only with the first glyph Quicksand lacks.
    for (const Case& c : {Case{"Level 12", 1}, Case{"00:42", 1}, Case{"\xE2\x98\x85 3", 2}, Case{"\xE2\x98\x85", 2}}) {
        SCOPED_TRACE(c.text);
        float drawn = text.Measure(c.text, style).x;
        EXPECT_GT(drawn, 0);
        // Compared exactly: a layout measured with the metrics must match the drawn text without
        // rounding differences. Asking the metrics must not open a second copy of the font either,
        // which the next line would notice.
        EXPECT_EQ(metrics->Width(c.text, style.font, style.size), drawn) << "measured as drawn";
        EXPECT_EQ(fonts->FilesOpened() - before, c.filesOpened);
    }
}

TEST_F(RenderTest, TextIsDrawnOverTheSprites) {
    AddSprite(GetScene(), Square("blue", BLUE, 100), {0, 0, 0}, 0);
    OffscreenRenderer frame(W, H);
    TextStyle style;
    style.size = 40;
    style.color = {1, 1, 0, 1};
    // Queued before the sprites are rendered and still expected on top of them.
    frame.Renderer().Text().Draw("88", style, {50, 100});
    frame.Render(GetScene());
    int yellow = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 30; x < 70; ++x)
            if (Near(ToRgb(frame.PixelAt(x, y)), {255, 255, 0}, 40)) ++yellow;
    EXPECT_GT(yellow, 50) << "the digits cover part of the box around the point";
    frame.Render(GetScene());
    EXPECT_TRUE(Near(ToRgb(frame.PixelAt(50, 100)), {0, 0, 255})) << "a queued text shows for one frame";
}

TEST_F(RenderTest, SteadyTintsAreBakedForTheSoftwareRendererAndLookTheSame) {
    auto& blocked = AddSprite(GetScene(), WritePicture(TempDir(), "ivory", 40, 40, Color::FromHex(0xFBF6E9)), {0, 0, 0}, 0);
    blocked.SetColor(Color::FromHex(0xC8C2B8));
    OffscreenRenderer frame(W, H);
    frame.Renderer().SetPattern(nullptr);
    frame.Render(GetScene());
    // The first frame is drawn before the tint has been steady long enough to be baked, so this is
    // the colour to match. Multiplying the two gives about (197, 187, 168); for red, 251 × 200 /
    // 255 = 196.9.
    Rgb modulated = ToRgb(frame.PixelAt(50, 100));
    // The tint stays the same for TINT_FRAMES more frames, after which the atlas must hold exactly
    // one tinted copy. The pixel may differ by one step, since baking and drawing can round
    // differently.
    for (int i = 0; i < SpriteAtlas::TINT_FRAMES; ++i) frame.Render(GetScene());
    EXPECT_EQ(frame.Renderer().Atlas().TintedPictures(), 1);
    EXPECT_TRUE(Near(ToRgb(frame.PixelAt(50, 100)), modulated, 1)) << ToRgb(frame.PixelAt(50, 100)) << " vs " << modulated;
}

TEST_F(RenderTest, TintsThatChangeEveryFrameAreNotBaked) {
    auto& fading = AddSprite(GetScene(), Square("white", WHITE), {0, 0, 0}, 0);
    OffscreenRenderer frame(W, H);
    for (int i = 0; i < 20; ++i) {
        // Falls from 0.98 to 0.6 in steps of 0.02, about five levels of 255, so no two frames
        // share a tint even after rounding to bytes. A bake for each of them would fill the atlas
        // with copies used once.
        float v = 1 - 0.02f * static_cast<float>(i + 1);
        fading.SetColor({v, v, v, 1});
        frame.Render(GetScene());
    }
    EXPECT_EQ(frame.Renderer().Atlas().TintedPictures(), 0);
}

TEST_F(RenderTest, TextPlacedByItsTopLeftCornerInTargetPixels) {
    OffscreenRenderer frame(W, H);
    TextStyle style;
    style.size = 40;
    style.color = {1, 1, 0, 1};
    EXPECT_GE(frame.Renderer().Text().LineHeight(style.font, 40), 40);
    // Target pixels run down from the top: the text sits in the top-left corner of the frame.
    frame.Renderer().Text().DrawTopLeft("88", style, {0, 0});
    frame.Render(GetScene());
    int top = 0, bottom = 0;
    // PixelAt counts rows from the bottom, so y above H / 2 is the upper half. Yellow in the lower
    // half would mean that the text was placed with y running the wrong way.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (Near(ToRgb(frame.PixelAt(x, y)), {255, 255, 0}, 40)) (y > H / 2 ? top : bottom)++;
    EXPECT_GT(top, 50);
    EXPECT_EQ(bottom, 0);
}

// A picture that cannot be found or read once made its sprite invisible without a word.
TEST_F(RenderTest, AMissingOrBrokenPictureIsDrawnAsAPlaceholder) {
    // The file exists but holds no image, which is a different failure from the path below that
    // leads to nothing.
    std::ofstream(TempDir() + "/broken.png") << "not a picture";
    auto gone = std::make_shared<const Sprite>(Sprite{"gone", TempDir() + "/gone.png", 40, 40, 100, false});
    AddSprite(GetScene(), gone, {-0.3f, 0.5f, 0}, 2, "MissingFile");
    auto broken = std::make_shared<Sprite>();
    broken->name = "broken";
    broken->filePath = TempDir() + "/broken.png";
    broken->pixelWidth = broken->pixelHeight = 40;
    AddSprite(GetScene(), broken, {0, 0.5f, 0}, 1);
    SpriteRenderer& asked = AddSprite(GetScene(), nullptr, {0, -0.5f, 0}, 1, "Asked");
    // The name is looked up while configuring and finds nothing. The sprite then has no picture to
    // take a size from, so the 0.4 units given here make it 40 pixels like the others.
    asked.Configure(nlohmann::json{{"sprite", "Faces/none"}, {"size", {0.4, 0.4}}});
    ASSERT_TRUE(asked.SpriteMissing());

    OffscreenRenderer frame(W, H);
    frame.Renderer().SetPattern(nullptr);
    frame.Render(GetScene());
    // Rendered a second time so that the log counts below can tell an error reported once from one
    // repeated in each frame.
    frame.Render(GetScene());
    const Rgb magenta{255, 0, 255};
    // Counts the magenta pixels in a box of 31 × 31, 961 in all, that stays inside the 40-pixel
    // sprite. The limits are well below that, so the placeholder need not be magenta all over.
    auto showsPlaceholder = [&](int cx, int cy) {
        int magentaPixels = 0;
        for (int y = cy - 15; y <= cy + 15; ++y)
            for (int x = cx - 15; x <= cx + 15; ++x) magentaPixels += Near(ToRgb(frame.PixelAt(x, y)), magenta, 40);
        return magentaPixels;
    };
    EXPECT_GT(showsPlaceholder(50, 150), 200) << "the unreadable picture";
    EXPECT_GT(showsPlaceholder(50, 50), 200) << "the sprite whose path holds nothing";
    EXPECT_GT(showsPlaceholder(20, 150), 100) << "the picture file that is not there";
    EXPECT_EQ(log.Count(LogLevel::Error, "sprite broken: cannot read"), 1) << "told once, not every frame";
    EXPECT_EQ(log.Count(LogLevel::Error, "gone.png"), 1);
}

TEST_F(RenderTest, TheAtlasGrowsWhileTheWidgetsAreGatheredAndEveryPictureStillShows) {
    // Thirty pictures of the board fill the first atlas; the pop-up's picture, gathered after
    // them, makes it grow in the middle of the frame. Drawn on the software renderer.
    const std::vector<Color> colours = AddThirtyLargePictures();
    // The component types and the sprite must be registered before the template is instantiated,
    // as it refers to them by name.
    ui::RegisterUiComponents();
    Resources::RegisterSprite("Test/Popup", WritePicture(TempDir(), "popup", 400, 400, {1, 1, 1}));
    Instantiate(*Template::Parse(R"({"name": "Popup", "components": [{"type": "Canvas", "sortingOrder": 10}], "children": [
        {"name": "Picture", "components": [{"type": "RectTransform", "anchor": [1, 1], "pivot": [1, 1], "size": [20, 20]},
         {"type": "Image", "sprite": "Test/Popup"}]}]})", "popup.json"));
    OffscreenRenderer frame(W, H);
    frame.Renderer().SetPattern(nullptr);
    // Read before the first Render, while the atlas is still at its starting size.
    const int firstHeight = frame.Renderer().Atlas().Height();
    frame.Render(GetScene());
    EXPECT_GT(frame.Renderer().Atlas().Height(), firstHeight) << "the pop-up's picture did not fit";
    // Texture coordinates are fractions of the atlas size, so any fixed for the board before the
    // atlas grew would point to the wrong rows afterwards. This is where that would show.
    ExpectThirtyPictures(frame, colours);
    // Anchor and pivot at (1, 1) put the 20-pixel picture into the top-right corner, x 80 to 100
    // and y 180 to 200. The highest board pictures end at y 165, so it covers none of them.
    EXPECT_TRUE(Near(ToRgb(frame.PixelAt(W - 5, H - 5)), ToRgb(Color{1, 1, 1}))) << "the pop-up's picture, top right";
}

// When a picture is scaled with filtering, its edge blends with the transparent texels next to it.
// If those were black, a dark rim would show, so they must carry the neighbouring colour.
TEST_F(RenderTest, TransparentPixelsBesideAPictureTakeItsColourTwoPixelsOutAndStayTransparent) {
    using Rgba = std::array<int, 4>;
    struct Pixel {
        int x, y;
        Rgba rgba;
    };
    struct Case {
        const char* name;
        int width, height;
        std::vector<Pixel> opaque;   // on transparent black
        std::vector<Pixel> expected;
    };
    // These are bytes with alpha and hide the Color constants of the same names within this test.
    const Rgba RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, CLEAR_RED{255, 0, 0, 0}, NOTHING{0, 0, 0, 0};
    // In the first case (2, 2) is two steps away from the red pixel and takes its colour, while
    // (4, 1) is three away and stays empty. In the second, (1, 2) touches three red and three blue
    // pixels: 3 × 255 / 6 = 127.5, stored as 127 in both channels, with alpha still 0.
    const Case cases[] = {
        {"one red pixel", 9, 9, {{4, 4, RED}},
         {{4, 4, RED}, {3, 4, CLEAR_RED}, {3, 3, CLEAR_RED}, {4, 2, CLEAR_RED}, {2, 2, CLEAR_RED}, {6, 5, CLEAR_RED},
          {4, 1, NOTHING}, {7, 4, NOTHING}, {0, 0, NOTHING}}},
        {"between a red and a blue column", 3, 5,
         {{0, 0, RED}, {0, 1, RED}, {0, 2, RED}, {0, 3, RED}, {0, 4, RED}, {2, 0, BLUE}, {2, 1, BLUE}, {2, 2, BLUE}, {2, 3, BLUE},
          {2, 4, BLUE}},
         {{1, 2, {127, 0, 127, 0}}, {0, 2, RED}, {2, 2, BLUE}}},
    };
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(art);
        SDL_FillRect(art, nullptr, 0);
        for (const Pixel& p : c.opaque) {
            auto* out = static_cast<Uint8*>(art->pixels) + p.y * art->pitch + p.x * 4;
            for (int k = 0; k < 4; ++k) out[k] = static_cast<Uint8>(p.rgba[static_cast<std::size_t>(k)]);
        }
        // The widths, 9 and 3, differ between the cases, so each gets a file of its own.
        const std::string file = TempDir() + "/bleed-" + std::to_string(c.width) + ".png";
        ASSERT_EQ(IMG_SavePNG(art, file.c_str()), 0);
        SDL_FreeSurface(art);

        // Starts at the same 64 × 64 as the target, and is made anew for each case, so the region
        // found belongs to this picture alone.
        SpriteAtlas atlas(renderer, 64, 64);
        Sprite sprite;
        sprite.name = "bleed";
        sprite.filePath = file;
        const AtlasRegion* region = atlas.Find(sprite);
        ASSERT_TRUE(region);
        // The atlas copied as it is, alpha and all, to read its pixels back.
        SDL_SetTextureBlendMode(atlas.Texture(), SDL_BLENDMODE_NONE);
        SDL_Rect whole{0, 0, atlas.Width(), atlas.Height()};
        SDL_RenderCopy(renderer, atlas.Texture(), nullptr, &whole);
        for (const Pixel& p : c.expected) {
            const auto* in = static_cast<const Uint8*>(target->pixels) + (region->y + p.y) * target->pitch + (region->x + p.x) * 4;
            EXPECT_EQ((Rgba{in[0], in[1], in[2], in[3]}), p.rgba) << "at " << p.x << ", " << p.y;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(RenderTest, PicturesWantedTogetherAreDecodedTogetherAndEachLandsInItsOwnPlace) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    {
        // Keeps the sprites alive, since the list of wanted ones holds plain pointers.
        std::vector<std::shared_ptr<const Sprite>> owned;
        std::vector<Color> colours;
        for (int i = 0; i < 9; ++i) {
            colours.push_back({(i % 3) / 2.0f, ((i / 3) % 3) / 2.0f, i % 2 ? 1.0f : 0.0f});
            // Each picture is 4 pixels wider than the one before, 30 to 62, so two results swapped
            // while decoding would show in the region's width as well as in the colour.
            owned.push_back(WritePicture(TempDir(), "together" + std::to_string(i), 30 + 4 * i, 40, colours.back()));
        }
        const std::string bogus = TempDir() + "/not-a-picture.png";
        std::ofstream(bogus) << "no picture here";
        auto unreadable = std::make_shared<Sprite>();
        unreadable->name = "not-a-picture";
        unreadable->filePath = bogus;
        std::vector<const Sprite*> wanted;
        for (const auto& sprite : owned) wanted.push_back(sprite.get());
        wanted.push_back(unreadable.get());
        wanted.push_back(owned[0].get());  // drawn twice in the frame

        SpriteAtlas atlas(renderer, 256, 256);
        // The list contains one unreadable picture and one duplicate. Neither may disturb the
        // others: nine pictures are counted afterwards, so the repeated one is packed once and the
        // unreadable one is not counted.
        atlas.Prefetch(wanted);
        std::vector<AtlasRegion> regions;
        for (const auto& sprite : owned) {
            const AtlasRegion* region = atlas.Find(*sprite);
            ASSERT_TRUE(region);
            EXPECT_EQ(region->width, sprite->pixelWidth);
            regions.push_back(*region);
        }
        // The same region as the placeholder's, not merely one that looks like it.
        EXPECT_EQ(atlas.Find(*unreadable), atlas.Placeholder()) << "the picture that cannot be read";
        // The picture has been wanted by both Prefetch and Find by now, yet the error is reported
        // once.
        EXPECT_EQ(log.Count(LogLevel::Error, "cannot read " + bogus), 1);
        EXPECT_EQ(atlas.Pictures(), 9);
        atlas.Prefetch(wanted);  // all packed: nothing to do, nothing reported again
        EXPECT_EQ(atlas.Find(*owned[4])->x, regions[4].x);
        EXPECT_EQ(log.Count(LogLevel::Error, "cannot read " + bogus), 1);

        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Rect whole{0, 0, atlas.Width(), atlas.Height()};
        SDL_RenderCopy(renderer, atlas.Texture(), nullptr, &whole);
        for (std::size_t i = 0; i < regions.size(); ++i) {
            const AtlasRegion& r = regions[i];
            const auto* p = static_cast<const Uint8*>(target->pixels) + (r.y + r.height / 2) * target->pitch + (r.x + r.width / 2) * 4;
            EXPECT_TRUE(Near(Rgb{p[0], p[1], p[2]}, ToRgb(colours[i]))) << "picture " << i;
        }

        // Decoded for one size and then wanted at the other: decoded again at the new one.
        auto late = WritePicture(TempDir(), "late", 40, 40, RED);
        auto later = WritePicture(TempDir(), "later", 40, 40, GREEN);
        // The size is switched between Prefetch and Find, so whatever was prepared at 40 pixels no
        // longer fits and Find must return regions of 20. This comes after the pixel checks, whose
        // regions are those of the full-size atlas.
        atlas.Prefetch({late.get(), later.get()});
        atlas.SetHalved(true);
        EXPECT_EQ(atlas.Find(*late)->width, 20);
        EXPECT_EQ(atlas.Find(*later)->width, 20);
    }
    // Reached after the inner block has ended the atlas, so its texture is no longer in use.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
