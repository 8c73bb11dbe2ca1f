// The in-game screen and the result as a player sees them, at the phone's size and at the
// reference size: the pictures are written for a person to look at (to $PAGODA_SHOTS when it is
// set), and the board is checked to lie wholly in the room the bars leave it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "JourneyTest.h"
#include "app/GameManager.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/ui/RectTransform.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "screens/UIGame.h"

namespace {
constexpr int kBigLevel = 299;  // 140 tiles on five layers, the largest board

struct Size {
    int width, height;
};

class ScreenPictures : public JourneyTest, public ::testing::WithParamInterface<Size> {
protected:
    std::string Folder() {
        const char* shots = std::getenv("PAGODA_SHOTS");
        std::string folder = shots && *shots ? shots : TempDir() + "/shots";
        std::filesystem::create_directories(folder);
        return folder;
    }
    void Shoot(const std::string& name) {
        std::string error;
        std::string path = Folder() + "/" + name + "-" + std::to_string(GetParam().width) + ".png";
        EXPECT_TRUE(SaveScreenshot(Game().GetEngine(), path, error)) << error;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
    }
    UIGame& Hud() { return *dynamic_cast<UIGame*>(UIManager::Instance().GetUIByName(DataModel::UI::UI_GAME)); }
    /// The screen rectangle (pixels) of a widget of the in-game screen.
    Rect HudRect(const std::string& name) {
        return ui::RectTransform::Of(*NodeUtil::FindTheChildNode(&Hud().GetNode(), name)).ScreenRect();
    }
};
}  // namespace

TEST_P(ScreenPictures, TheHudTheBannerTheComboAndBothResults) {
    StartGame(GetParam().width, GetParam().height);
    Manager().EnterGame(kBigLevel);
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
    Step(2.5);  // the bars have slid in and the camera has glided to its framing
    Shoot("hud-start");

    // Every tile lies between the bars: none under a button.
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    const float topBar = HudRect("Canvas_Top").y, bottomBar = HudRect("Canvas_Bottom").y + HudRect("Canvas_Bottom").height;
    float highest = 0, lowest = 1e9f;
    for (const auto& [layer, tiles] : CardManager::Instance().CurrentAllLevelsCards())
        for (const auto& [index, tile] : tiles) {
            Vector3 p = tile->cardObj.Get()->Position();
            // The face and its edges: half a face up, half a face and the depth edge down.
            highest = std::max(highest, cam->WorldToScreenPoint(p + Vector3{0, CardManager::CARDS_HALFHEIGHT, 0}).y);
            lowest = std::min(lowest, cam->WorldToScreenPoint(p - Vector3{0, CardManager::CARDS_HALFHEIGHT + 0.28f, 0}).y);
        }
    EXPECT_LT(highest, topBar) << "the board reaches under the top bar";
    EXPECT_GT(lowest, bottomBar) << "the board reaches under the bottom bar";

    // Mid-combo: the third step, its gauge half drained.
    DataModel::Instance().ComboLevel = 3;
    Hud().SetComboInfo(3, 3);
    Step(1.5);
    Shoot("hud-combo");

    // The banner of a new chapter, slid in and holding.
    Hud().ShowChapterBanner(2);
    Step(0.8);
    EXPECT_TRUE(IsShown("Container_Banner"));
    EXPECT_EQ(TextOf("Text_MissionName"), "Chapter 2 ");
    Shoot("hud-banner");

    // A win with three stars (the rating prompt, due from level 9 on, waits for another day).
    DataModel2::Instance().SetHasRated(true);
    DataModel& record = DataModel::Instance();
    record.ResultStatus = ResultStatus::Success;
    record.LevelOver();
    UIManager::Instance().Show(DataModel::UI::UI_RESULT);
    Step(1.6);
    EXPECT_TRUE(IsShown("Image_Star_3"));
    Shoot("result-win");

    // A level given up.
    UIManager::Instance().Close(DataModel::UI::UI_RESULT, false);
    record.ResultStatus = ResultStatus::Fail;
    UIManager::Instance().Show(DataModel::UI::UI_RESULT);
    Step(1.6);
    EXPECT_FALSE(IsShown("Image_Star_1"));
    Shoot("result-fail");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenPictures, ::testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });
