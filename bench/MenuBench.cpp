// The level select, measured in the real game (headless, the shipped templates and art): one frame
// of a level list of all 299 levels flung from top to bottom and back (update, cell recycling,
// layout and every shape and text built), the same frame drawn with the software renderer at the
// phone size, and opening the level select from its template to its first frame.
#include <benchmark/benchmark.h>

#include "CountingPainter.h"
#include "HeadlessGame.h"
#include "data/ChapterDataModel.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/WidgetRenderer.h"
#include "framework/UIManager.h"
#include "screens/UILevels.h"

namespace {

constexpr int ALL_LEVELS = 299;
constexpr float FLING_SPEED = 12000;  // canvas units a second: about forty rows

/// The game on its main menu (HeadlessGame), and its level select opened on a level list.
struct Game : HeadlessGame {
    Game() : HeadlessGame("menubench") {}
    UILevels& OpenLevels() {
        DataModel2::Instance().IsChapUI = false;
        UIManager::Instance().Show(DataModel::UI::UI_LEVELS);
        app.Step(0.7);
        return *static_cast<UILevels*>(UIManager::Instance().GetUIByName(DataModel::UI::UI_LEVELS));
    }
};

/// A level list of every level (the first chapter's cells counting from level 1), flung.
ui::ScrollList& AllLevels(Game& game) {
    ui::ScrollList& list = game.OpenLevels().LevelList();
    ChapterDataModel::Instance().SelectChapter = 0;
    list.SetTotalCount(ALL_LEVELS);
    list.RefillCells(0);
    return list;
}

void Fling(ui::ScrollList& list) {
    if (list.IsGliding()) return;
    list.ScrollToCell(list.ScrollOffset() > 0 ? 0 : ALL_LEVELS - 1, FLING_SPEED);
}

void LevelListFlingFrame(benchmark::State& state) {
    Game game;
    ui::ScrollList& list = AllLevels(game);
    CountingPainter painter;
    for (auto _ : state) {
        Fling(list);
        game.app.Frame();
        ui::WidgetRenderer::Draw(game.app.GetScene(), painter, 540, 960);
    }
    state.counters["cells"] = list.CellsMade();
    state.counters["vertices/frame"] = static_cast<double>(painter.vertices) / static_cast<double>(state.iterations());
}
BENCHMARK(LevelListFlingFrame)->Unit(benchmark::kMicrosecond);

/// Drawn with the software renderer (what screenshots use; a window draws on the GPU), flung or at
/// rest: the difference is what the moving list costs the renderer.
void LevelListFrameDrawn(benchmark::State& state) {
    const bool fling = state.range(0) != 0;
    Game game;
    ui::ScrollList& list = AllLevels(game);
    OffscreenRenderer frame(540, 960);
    frame.Render(game.app.GetScene());  // texts rendered and cached, pictures packed
    for (auto _ : state) {
        if (fling) Fling(list);
        game.app.Frame();
        frame.Render(game.app.GetScene());
    }
    state.counters["cells"] = list.CellsMade();
}
BENCHMARK(LevelListFrameDrawn)->ArgName("fling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// From the template (instantiated anew each time) to the first frame of a level list.
void OpenLevelSelect(benchmark::State& state) {
    Game game;
    UIManager& screens = UIManager::Instance();
    CountingPainter painter;
    for (auto _ : state) {
        DataModel2::Instance().IsChapUI = false;
        screens.Show(DataModel::UI::UI_LEVELS);
        game.app.Frame();
        ui::WidgetRenderer::Draw(game.app.GetScene(), painter, 540, 960);
        state.PauseTiming();
        screens.Close(DataModel::UI::UI_LEVELS, true);
        game.app.Frame();  // the destroyed screen is swept
        state.ResumeTiming();
    }
}
BENCHMARK(OpenLevelSelect)->Unit(benchmark::kMillisecond);

}  // namespace
