// Pictures of the menus drawn headless at 540 × 960 and at 1080 × 1920, written to the build folder
// (menu-screenshots/) to be looked at: the title; the chapter list of a fresh player, of a player
// midway (a chapter just opened by stars) and of a player who has finished; a level list opened
// at the frontier. The test checks what can be measured: the picture is made and the screen
// drawn is the one asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MenuTest.h"
#include "data/ChapterDataModel.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/ui/ScrollList.h"
#include "framework/UIManager.h"
#include "screens/UILevels.h"

namespace {

const std::string kShots = std::string(PAGODA_MEDIA_DIR) + "/../menu-screenshots";

struct Size {
    int width, height;
};

class MenuScreenshot : public MenuTest, public ::testing::WithParamInterface<Size> {
protected:
    void Start() { StartGame(GetParam().width, GetParam().height); }
    /// A change, and the entrance animations and glides after it.
    void SettleAndRest() {
        Settle();
        Step(0.6);
    }
    void Shoot(const std::string& name) {
        std::filesystem::create_directories(kShots);
        std::string path = kShots + "/" + name + "-" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
        std::string error;
        ASSERT_TRUE(SaveScreenshot(Game().GetEngine(), path, error)) << error;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
    }
};

}  // namespace

TEST_P(MenuScreenshot, Title) {
    Start();
    Step(1.0);
    ASSERT_TRUE(IsShown("Image_Title"));
    Shoot("title");
}

TEST_P(MenuScreenshot, ChaptersOfAFreshPlayer) {
    Start();
    StartToLevelSelect();
    SettleAndRest();
    ASSERT_TRUE(IsShown("Container_Chapter"));
    Shoot("chapters-fresh");
}

TEST_P(MenuScreenshot, ChaptersMidwayWithAChapterJustOpened) {
    GivePlayer(Progress(74, 2, 75));  // two stars short of chapter 2
    Start();
    DataModel::Instance().SetLevelStarNum(75, 2, false);
    ChapterDataModel::Instance().ReCalculateStars();  // chapter 2 opens by stars
    StartToLevelSelect();
    SettleAndRest();
    ASSERT_TRUE(IsShown("Image_New"));
    Shoot("chapters-midway");
}

TEST_P(MenuScreenshot, ChaptersOfAPlayerWhoHasFinished) {
    GivePlayer(Progress(299, 3, 299));
    Start();
    StartToLevelSelect();
    SettleAndRest();
    ASSERT_TRUE(IsShown("Container_Chapter"));
    Shoot("chapters-finished");
}

TEST_P(MenuScreenshot, LevelsOpenedAtTheFrontier) {
    GivePlayer(Progress(141, 3, 142, true));
    Start();
    StartToLevelSelect();
    SettleAndRest();
    UIManager::Instance().Close(DataModel::UI::UI_LEVELS, false);
    DataModel2::Instance().IsChapUI = false;  // as the result screen's way back to the levels
    UIManager::Instance().Show(DataModel::UI::UI_LEVELS);
    Settle();
    // Taken once the glide to the frontier has ended and the names, read after the list is
    // shown, stand under the cells.
    ASSERT_TRUE(StepUntil([&] { return !Levels().LevelList().IsMoving(); }, 5)) << "the list comes to rest";
    ASSERT_TRUE(StepUntil([&] { return TextIn(LevelCell(141), "Text_Name") != "<not shown>" && !TextIn(LevelCell(141), "Text_Name").empty(); }, 2));
    ASSERT_TRUE(IsShown("Container_Level"));
    Shoot("levels-frontier");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreenshot, ::testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });
