// The in-game screen's cost per frame, with the clock running and the combo gauge draining: its
// frame hook (clock, star bar, gauge) plus the layout and draw list of everything on screen (the
// HUD over a 140-tile level), on a painter that only counts. The game runs headless on a data
// folder of its own.
#include <benchmark/benchmark.h>

#include "CountingPainter.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/GameApp.h"
#include "app/GameManager.h"
#include "app/GameSession.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/ui/WidgetRenderer.h"
#include "framework/UIManager.h"
#include "screens/UIGame.h"

namespace {

constexpr int kLevel = 286;  // 140 tiles

struct LiveLevel {
    LiveLevel() : dataDir(std::filesystem::temp_directory_path() / ("pagoda-hudbench-" + std::to_string(::getpid()))) {
        Log::SetEchoToStderr(false);
        GameOptions options;
        options.dataDir = dataDir.string();
        options.assetsDir = PAGODA_ASSETS_DIR;
        options.mediaDir = PAGODA_MEDIA_DIR;
        options.seed = 7;
        options.headless = true;
        std::ostringstream err;
        session = std::make_unique<GameSession>(app.GetEngine(), options, err);
        app.Step(0.6);
        session->Manager().EnterGame(kLevel);
        app.StepUntil([&] { return session->Manager().IsGame() && CardManager::Instance().DataLoadDone(); }, 10);
        app.Step(2);  // the camera has settled
        hud = dynamic_cast<UIGame*>(UIManager::Instance().GetUIByName(DataModel::UI::UI_GAME));
    }
    ~LiveLevel() {
        session.reset();
        std::filesystem::remove_all(dataDir);
        Log::SetEchoToStderr(true);
    }
    std::filesystem::path dataDir;
    HeadlessApp app;
    std::unique_ptr<GameSession> session;
    UIGame* hud = nullptr;
};

void HudFrame(benchmark::State& state) {
    LiveLevel level;
    if (!level.hud) {
        state.SkipWithError("no in-game screen");
        return;
    }
    CountingPainter painter;
    int frame = 0;
    for (auto _ : state) {
        // A combo every three seconds keeps the gauge draining; the clock text changes each second.
        if (frame++ % 300 == 0) {
            DataModel::Instance().ComboLevel = 2;
            level.hud->SetComboInfo(3, 2);
        }
        level.hud->Advance(0.01f);
        auto stats = ui::WidgetRenderer::Draw(level.app.GetScene(), painter, 540, 960);
        benchmark::DoNotOptimize(stats);
    }
    state.counters["vertices/frame"] = static_cast<double>(painter.vertices) / static_cast<double>(state.iterations());
    state.counters["texts/frame"] = static_cast<double>(painter.texts) / static_cast<double>(state.iterations());
}
BENCHMARK(HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
