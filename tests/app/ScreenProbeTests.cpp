// The probe a browser test plays by: its points, turned back into screen pixels and tapped through
// the input path, land on what it names. Level 1's first entry opens the help over the board; the
// probe's exit button closes it, and the probe's free pairs come off the board one after another,
// by taps and by mouse clicks, as in a browser.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

#include "SingletonReset.h"
#include "app/GameApp.h"
#include "app/GameManager.h"
#include "app/ScreenProbe.h"
#include "board/CardManager.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "framework/AssetPathManager.h"

namespace {
const std::string kAssets = std::string(PAGODA_SOURCE_DIR) + "/assets";

class ScreenProbeTest : public SingletonReset {
protected:
    ScreenProbeTest() {
        Resources::AddRoot(kAssets + "/Resources");
        VantorFramework::AssetPathManager::Instance().SetStreamingAssetsPath(kAssets + "/StreamingAssets");
        Random::SetFixedSeed(7);  // one deal, as the browser test's ?seed=7
        _game = &GameApp::BuildStartScene(GetScene(), kAssets);
        App().GetEngine().App().platform = RuntimePlatform::WebGLPlayer;  // as the page runs: touch, and the mouse
        App().Frame();
    }
    ~ScreenProbeTest() override {
        Random::SetFixedSeed(std::nullopt);
        Resources::Reset();
    }

    static nlohmann::json Probe() { return nlohmann::json::parse(ScreenProbe::Json()); }
    /// A probe point (fractions from the top-left corner) in screen pixels (origin bottom-left).
    static Vector2 Pixels(const nlohmann::json& point) {
        const auto& app = Application::State();
        return {point["x"].get<float>() * static_cast<float>(app.screenWidth),
                (1 - point["y"].get<float>()) * static_cast<float>(app.screenHeight)};
    }
    static std::optional<nlohmann::json> Button(const std::string& name) {
        std::optional<nlohmann::json> found;
        const nlohmann::json probe = Probe();
        for (const auto& button : probe["buttons"])
            if (button["name"] == name) found = button;
        return found;
    }
    static std::optional<std::pair<nlohmann::json, nlohmann::json>> FreePair() {
        nlohmann::json free = Probe()["free"];
        for (std::size_t i = 0; i < free.size(); ++i)
            for (std::size_t j = i + 1; j < free.size(); ++j)
                if (free[i]["group"] == free[j]["group"]) return std::pair{free[i], free[j]};
        return std::nullopt;
    }

    GameManager* _game = nullptr;
};
}  // namespace

TEST_F(ScreenProbeTest, ItsPointsTakeAPlayerThroughTheFirstEntryHelpAndTheBoard) {
    EXPECT_EQ(Probe()["tiles"], 0) << "the title has no board";
    ASSERT_TRUE(App().StepUntil([] { return Button("Button_Start").has_value(); }, 5.0)) << "the title's start button: " << ScreenProbe::Json();

    _game->EnterGame(1);
    ASSERT_TRUE(App().StepUntil([] { return CardManager::HasInstance() && CardManager::Instance().DataLoadDone(); }, 10.0));
    ASSERT_TRUE(App().StepUntil([] { return Button("Button_Exit") && (*Button("Button_Exit"))["alpha"] > 0.99; }, 5.0))
        << "level 1's first entry opens the help: " << ScreenProbe::Json();
    App().Step(1.0);  // the entrance has ended
    App().Tap(Pixels(*Button("Button_Exit")));
    ASSERT_TRUE(App().StepUntil([] { return !Button("Button_Exit"); }, 3.0)) << "the tap closed the help";

    const int tiles = Probe()["tiles"];
    ASSERT_GT(tiles, 0);
    // Two pairs of the fixed deal (a third pair taken blindly may jam the board).
    for (int matched = 1; matched <= 2; ++matched) {
        App().Step(1.5);  // the last pair's flight lands
        auto pair = FreePair();
        ASSERT_TRUE(pair) << ScreenProbe::Json();
        // Taps, as on a phone; the second pair by mouse clicks, as on a desktop's browser.
        if (matched == 2) {
            App().Click(Pixels(pair->first));
            App().Click(Pixels(pair->second));
        } else {
            App().Tap(Pixels(pair->first));
            App().Tap(Pixels(pair->second));
        }
        EXPECT_EQ(Probe()["tiles"], tiles - 2 * matched) << "pair " << matched << " came off";
    }
}
