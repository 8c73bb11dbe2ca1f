// A sample pop-up drawn headless over a board with the mask, at 540 × 960 and at 1080 × 1920:
// a rounded panel with a title, a wrapped text with a coloured phrase, a slider, a list of 100
// rows of which only those in view exist, and two buttons. The pictures are written to the build
// folder (ui-screenshots/) to be looked at; the test checks what can be measured of them.
#include <gtest/gtest.h>

#include <filesystem>

#include "UiTest.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IScrollCell.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "framework/AnimationManager.h"
#include "framework/NodeUtil.h"

namespace {

class SampleScreen : public BaseUI {
public:
    void OnAwake() override {
        CurrentUIType().uiNodeType = UINodeTypeEnum::PopUp;
        CurrentUIType().uiShowMode = UIShowModeEnum::Stack;
        CurrentUIType().uiTransparent = UITransparentEnum::NoPenetratingMiddle;
        _animations = AnimationManager::GetAllAnim(&GetNode());
    }
    void OnEnabled(bool replay) override { _isFreeze = replay; }
    void OnShow() override {
        if (!_isFreeze) AnimationManager::Restart(_animations, "1");
        auto* list = GetRefComponent<ui::ScrollList>("list");
        list->SetTotalCount(100);
        list->RefillCells();
    }
    ui::ScrollList& List() { return *GetRefComponent<ui::ScrollList>("list"); }

private:
    AnimArray _animations;
    bool _isFreeze = false;
};

class SampleRow : public Component, public ui::IScrollCell {
public:
    void ScrollCellIndex(int idx) override {
        static const char* NAMES[] = {"Match 20 pairs", "Use a hint", "Win 3 levels", "Shuffle once", "Watch a video",
                                      "Earn 9 stars", "Clear a combo"};
        Node& node = GetNode();
        NodeUtil::GetTheChildNodeComponetScripts<ui::Text>(&node, "Text_Index")->SetText(std::to_string(idx + 1));
        NodeUtil::GetTheChildNodeComponetScripts<ui::Text>(&node, "Text_Name")->SetText(NAMES[idx % 7]);
        NodeUtil::GetTheChildNodeComponetScripts<ui::Text>(&node, "Text_Progress")->SetText(std::to_string(idx % 11) + "/10");
    }
};

const std::string kShots = std::string(PAGODA_MEDIA_DIR) + "/../ui-screenshots";

class ScreenshotTest : public UiTest {
protected:
    ScreenshotTest() {
        ComponentRegistry::Register<SampleScreen>("SampleScreen");
        ComponentRegistry::Register<SampleRow>("SampleRow");
        Resources::AddRoot(PAGODA_SOURCE_DIR "/tests/app/data");
        Resources::AddRoot(PAGODA_MEDIA_DIR);
        BuildBoard();
        UIManager& screens = Install();
        screens.LoadResourceFunc = [](const std::string& path) { return Resources::LoadTemplate(path); };
        screens.HideFade(0, nullptr);  // the start-up cover, gone at once
        std::filesystem::create_directories(kShots);
    }

    /// Three layers of tiles, each drawn up and to the left of the one below.
    void BuildBoard() {
        Node* cam = GetScene().CreateNode("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -100});
        cam->AddComponent<Camera>()->SetOrthographicSize(6.5f);
        struct Layer {
            int cols, rows;
        };
        const Layer layers[] = {{6, 5}, {4, 3}, {2, 1}};
        int face = 0;
        for (int l = 0; l < 3; ++l) {
            const Layer& layer = layers[l];
            for (int r = 0; r < layer.rows; ++r)
                for (int c = 0; c < layer.cols; ++c) {
                    Node* tile = GetScene().CreateNode(std::to_string(l) + "_" + std::to_string(r * layer.cols + c));
                    float x = (static_cast<float>(c) - static_cast<float>(layer.cols - 1) / 2) * 1.14f - 0.16f * static_cast<float>(l);
                    float y = (static_cast<float>(layer.rows - 1) / 2 - static_cast<float>(r)) * 1.52f + 0.28f * static_cast<float>(l);
                    tile->SetLocalPosition({x, y, 0});
                    auto* sr = tile->AddComponent<SpriteRenderer>();
                    sr->SetSprite(Resources::LoadSprite("Faces/" + std::to_string((face++ * 7) % 42)));
                    sr->SetSize({1.14f * 170 / 150, 1.52f * 236 / 200});
                    sr->SetSortingOrder(l * 100 + r * 10 + c);
                }
        }
    }

    SampleScreen& ShowSample() {
        auto* screen = dynamic_cast<SampleScreen*>(Screens().Show("Prefabs/UI/Canvas_Sample"));
        Step(0.5);  // started, entrance animation over
        // Part way down the list, so rows have been recycled.
        screen->List().SetScrollOffset(5 * 128 + 40);
        App().Frame();
        return *screen;
    }

    std::unique_ptr<OffscreenRenderer> Shot(int width, int height, const std::string& file = "") {
        App().SetScreenSize(width, height);
        auto frame = std::make_unique<OffscreenRenderer>(width, height);
        frame->Render(GetScene());
        std::string error;
        if (!file.empty()) {
            EXPECT_TRUE(frame->SavePng(kShots + "/" + file, error)) << error;
        }
        return frame;
    }

    static float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

    /// Of the clearly dark pixels in a screen rectangle, the share that are full ink: text drawn
    /// at its pixel size has solid strokes, text scaled down from another size has grey ones.
    static float SolidInk(const OffscreenRenderer& frame, Rect r, int& dark) {
        dark = 0;
        int solid = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                float l = Luma(frame.PixelAt(x, y));
                if (l < 0.55f) ++dark;
                if (l < 0.22f) ++solid;
            }
        return dark ? static_cast<float>(solid) / static_cast<float>(dark) : 0;
    }
    Rect ScreenRectOf(const std::string& name) {
        ui::Canvas::LayoutAll(GetScene());
        return GetScene().Find(name)->GetComponent<ui::RectTransform>()->ScreenRect();
    }
};

TEST_F(ScreenshotTest, TheSamplePopUpOverTheBoardWithTheMask) {
    auto before = Shot(540, 960, "board_540x960.png");
    SampleScreen& screen = ShowSample();
    auto after = Shot(540, 960, "sample_popup_540x960.png");

    // The board outside the panel is dimmed by the mask, black at 100/255.
    for (Vector2 p : {Vector2{20, 480}, Vector2{520, 300}, Vector2{30, 50}}) {
        Color b = before->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y)), a = after->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_NEAR(Luma(a), Luma(b) * (1 - 100 / 255.0f), 0.02f) << p.x << ", " << p.y;
    }
    // Ivory panel, the list's rows recycled: only those in view exist.
    Color panel = after->PixelAt(270, 480 + 330);
    EXPECT_NEAR(panel.r, 0xFB / 255.0f, 0.02f);
    EXPECT_NEAR(panel.b, 0xE9 / 255.0f, 0.02f);
    EXPECT_EQ(screen.List().TotalCount(), 100);
    EXPECT_LE(screen.List().CellsMade(), 8);
    EXPECT_GT(screen.List().VisibleCells().front().first, 0);

    // The title's strokes are solid at this size.
    int dark = 0;
    float solid = SolidInk(*after, ScreenRectOf("Text_Title"), dark);
    EXPECT_GT(dark, 200);
    EXPECT_GT(solid, 0.45f) << "share of solid ink in the title";

    // The same scene draws the same picture.
    auto again = Shot(540, 960);
    EXPECT_EQ(after->Pixels(), again->Pixels());
    EXPECT_GT(again->Renderer().Ui().LastStats().texts, 10);
    EXPECT_LE(again->Renderer().Ui().LastStats().geometryCalls, again->Renderer().Ui().LastStats().texts + 12)
        << "shapes between two texts go out in one call";
}

TEST_F(ScreenshotTest, TextIsCrispAtTheFullReferenceSizeToo) {
    ShowSample();
    auto small = Shot(540, 960);
    auto large = Shot(1080, 1920, "sample_popup_1080x1920.png");
    int darkSmall = 0, darkLarge = 0;
    App().SetScreenSize(540, 960);
    float solidSmall = SolidInk(*small, ScreenRectOf("Text_Title"), darkSmall);
    App().SetScreenSize(1080, 1920);
    float solidLarge = SolidInk(*large, ScreenRectOf("Text_Title"), darkLarge);
    // Drawn at twice the pixel size, not enlarged: four times the ink, and as solid.
    EXPECT_NEAR(static_cast<float>(darkLarge) / static_cast<float>(darkSmall), 4, 0.6f);
    EXPECT_GT(solidLarge, 0.45f);
    EXPECT_GE(solidLarge, solidSmall - 0.05f);
    // Smaller text, wrapped in its box, has solid strokes at full size as well.
    float solidDesc = SolidInk(*large, ScreenRectOf("Text_Desc"), darkLarge);
    EXPECT_GT(darkLarge, 500);
    EXPECT_GT(solidDesc, 0.3f);
}

}  // namespace
