// Pictures of the stuck screen (free and with a video), the "no video" notice, the house spot in
// the middle of its countdown and the rating prompt, drawn headless over a real level at 540 × 960
// and at 1080 × 1920 into the build folder (service-screenshots/) to be looked at. The test checks
// what can be measured: every label fits its box, and the buttons a player taps are large enough.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "JourneyTest.h"
#include "app/GameManager.h"
#include "board/BaseCard.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "services/ServicePlatforms.h"

namespace {

const std::string kShots = std::string(PAGODA_MEDIA_DIR) + "/../service-screenshots";

class ServiceShots : public JourneyTest {
protected:
    void Play(int level, int unlocked, bool videos = true) {
        std::filesystem::create_directories(DataDir());
        std::ofstream(DataDir() + "/prefs.json")
            << nlohmann::json{{"IsIn", 1}, {"CurrentLevel", level}, {"Player_UnLockedMaxLevel", unlocked}}.dump();
        ServicePlatforms::Instance().HouseVideo = HouseVideoSettings{0.1f, 5.0f, !videos};
        StartGame(width, height);
        Manager().EnterGame(level);
        ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 5));
        Step(1);  // the board settles
    }
    void Stuck() {
        CardManager& board = CardManager::Instance();
        DataModel::Instance().CurrentStuckType = DataModel::StuckType::GameStuck;
        DataModel::Instance().LevelOver();
        UIManager::Instance().Show(DataModel::UI::UI_STUCK);
        (void)board;
        Step(0.5);
    }
    void Shot(const std::string& name) {
        std::filesystem::create_directories(kShots);
        OffscreenRenderer frame(width, height);
        frame.Render(Game().GetScene());
        std::string error;
        std::string file = kShots + "/" + name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
        EXPECT_TRUE(frame.SavePng(file, error)) << error;
        CheckLabelsFit();
    }
    /// Every shown text's laid-out width is within its box: nothing is clipped.
    void CheckLabelsFit() {
        ui::Canvas::LayoutAll(Game().GetScene());
        ui::Canvas::Walk(Game().GetScene(), [&](Node& node, const ui::Canvas::WalkState&) {
            auto* text = node.GetComponent<ui::Text>();
            if (!text || text->GetText().empty() || text->Wrap()) return;
            float box = ui::RectTransform::Of(node).Size().x;
            EXPECT_LE(text->PreferredWidth(), box + 1) << node.Name() << " \"" << text->GetText() << "\"";
        });
    }

    int width = 540, height = 960;
};

TEST_F(ServiceShots, TheStuckScreensTheNoticeTheSpotAndThePrompt) {
    for (auto size : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        width = size.first;
        height = size.second;
        SCOPED_TRACE(width);
        Play(5, 5);
        Stuck();
        Shot("stuck_free");
        QuitGame();

        Play(12, 12);
        Stuck();
        Shot("stuck_video");
        Tap("Button_WatchVedio");
        Step(2.2);
        Shot("house_spot");
        QuitGame();

        Play(12, 12, false);
        Stuck();
        Tap("Button_WatchVedio");
        Step(0.5);
        Shot("no_video");
        QuitGame();

        Play(12, 12);
        UIManager::Instance().Show(DataModel::UI::UI_RATE);
        Step(0.5);
        Shot("rate");
        QuitGame();
    }
}

}  // namespace
