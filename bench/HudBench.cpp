// The in-game screen's cost per frame, with the clock running and the combo gauge draining: its
// frame hook (clock, star bar, gauge) plus the layout and draw list of everything on screen (the
// HUD over a 140-tile level), on a painter that only counts. The game runs headless
// (HeadlessGame).
#include <benchmark/benchmark.h>

#include "CountingPainter.h"
#include "HeadlessGame.h"
#include "data/DataModel.h"
#include "engine/ui/WidgetRenderer.h"
#include "framework/UIManager.h"
#include "screens/UIGame.h"

namespace {

constexpr int kLevel = 299;  // 140 tiles, the largest board

/// The game in a 140-tile level, its camera settled.
struct LiveLevel {
    LiveLevel() : game("hudbench") {
        game.EnterLevel(kLevel);
        hud = dynamic_cast<UIGame*>(UIManager::Instance().GetUIByName(DataModel::UI::UI_GAME));
    }
    HeadlessGame game;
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
        auto stats = ui::WidgetRenderer::Draw(level.game.app.GetScene(), painter, 540, 960);
        benchmark::DoNotOptimize(stats);
    }
    state.counters["vertices/frame"] = static_cast<double>(painter.vertices) / static_cast<double>(state.iterations());
    state.counters["texts/frame"] = static_cast<double>(painter.texts) / static_cast<double>(state.iterations());
}
BENCHMARK(HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
