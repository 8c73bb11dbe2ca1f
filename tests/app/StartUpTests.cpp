// The screen part of start-up: the screen manager installed through its proxy with fading on, and
// the 0.5 s fade-in whatever the configured fade time.
#include <gtest/gtest.h>

#include <string>

#include "SingletonReset.h"
#include "app/GameApp.h"
#include "data/GameConfig.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "framework/AssetPathManager.h"
#include "framework/UIManager.h"
#include "framework/UIProxy.h"

namespace {

// Points the resource root and the streaming assets path at the source tree's own assets, so
// start-up runs on the real files. The path member is initialised before the constructor body that
// uses it.
class StartUpTest : public SingletonReset {
protected:
    StartUpTest() {
        Resources::AddRoot(kAssets + "/Resources");
        VantorFramework::AssetPathManager::Instance().SetStreamingAssetsPath(kAssets + "/StreamingAssets");
    }
    ~StartUpTest() override { Resources::Reset(); }
    const std::string kAssets = std::string(PAGODA_SOURCE_DIR) + "/assets";
};

TEST_F(StartUpTest, TheScreenManagerComesUpWithFadingOnAndTheScreenFadesInOverHalfASecond) {
    GameApp::BuildStartScene(GetScene(), kAssets);
    // With a fade of 2 s the alpha after 0.25 s would be 0.875, far outside the tolerance checked
    // below.
    GameConfig::Instance().FadeTime = 2;  // the start-up fade does not follow it
    App().SetFrameStep(0.01f);
    App().Frame();
    UIManager& screens = UIManager::Instance();
    EXPECT_EQ(UIProxy::Instance().Manager(), &screens);
    ASSERT_NE(screens.RootCanvas(), nullptr);
    EXPECT_EQ(screens.RootCanvas()->Tag(), "Canvas_Root");
    EXPECT_TRUE(screens.UseFading());
    ASSERT_TRUE(screens.LoadResourceFunc);
    EXPECT_NE(screens.LoadResourceFunc("Scenes/UIRoot"), nullptr);
    EXPECT_EQ(screens.LoadResourceFunc("Prefabs/UI/Nothing_Here"), nullptr);

    ui::Image* fade = screens.FadeImage();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->FadeAlpha(), 1) << "the game starts covered";
    App().Step(0.25);
    // Half of the 0.5 s has passed. A frame of 0.01 s moves the alpha by 0.02, so the tolerance
    // forgives being one frame off but not two.
    EXPECT_NEAR(fade->FadeAlpha(), 0.5f, 0.03f);
    EXPECT_TRUE(fade->RaycastTarget());
    // This brings the total to 0.52 s, two frames beyond the end of the fade, so rounding in the
    // frame count cannot leave a remainder.
    App().Step(0.27);
    EXPECT_FLOAT_EQ(fade->FadeAlpha(), 0);
    EXPECT_FALSE(fade->RaycastTarget()) << "uncovered, it lets taps through to the board";
}

}  // namespace
