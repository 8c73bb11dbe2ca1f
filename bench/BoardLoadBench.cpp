// Setting a level up on the board: parse, deal and lay out a 140-tile level, the layered deal with
// its pre-simulation that ends every load, and one status update of the full board.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "analysis/BoardRig.h"
#include "board/CardManager.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/headless/HeadlessApp.h"

namespace {
constexpr int kLevel = 299;  // 140 tiles on five layers

std::string LevelText() {
    std::ifstream in(std::string(PAGODA_ASSETS_DIR) + "/StreamingAssets/level_" + std::to_string(kLevel) + ".dat");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Board {
    HeadlessApp app;
    BoardRig rig{app.GetEngine(), {PAGODA_ASSETS_DIR, true}};
    std::string text = LevelText();
    CardManager& board = rig.Board();
};
}  // namespace

static void BM_SetUpLevel140(benchmark::State& state) {
    Board b;
    Random::SetFixedSeed(11);
    for (auto _ : state) {
        b.board.UnLoadAllCards();
        b.board.SetUpLevel(b.text, "level_299.dat");
        state.PauseTiming();
        b.app.Frame();  // sweeps what the iteration left, as the next frame would
        state.ResumeTiming();
    }
    Random::SetFixedSeed(std::nullopt);
}
BENCHMARK(BM_SetUpLevel140)->Unit(benchmark::kMicrosecond);

static void BM_LoadingShuffle140(benchmark::State& state) {
    Board b;
    Random::SetFixedSeed(11);
    b.board.SetUpLevel(b.text, "level_299.dat");
    for (auto _ : state) {
        b.board.Shuffle(true);
        state.PauseTiming();
        b.app.GetEngine().Tweens().KillAll();  // the tint tweens the deal started
        b.app.Frame();
        state.ResumeTiming();
    }
    Random::SetFixedSeed(std::nullopt);
}
BENCHMARK(BM_LoadingShuffle140)->Unit(benchmark::kMicrosecond);

static void BM_UpdateUseableStatus140(benchmark::State& state) {
    Board b;
    Random::SetFixedSeed(11);
    b.board.SetUpLevel(b.text, "level_299.dat");
    for (auto _ : state) {
        b.board.UpdateUseableStatus(false);
        state.PauseTiming();
        b.app.GetEngine().Tweens().KillAll();  // the tint tweens each update starts
        b.app.Frame();
        state.ResumeTiming();
    }
    Random::SetFixedSeed(std::nullopt);
}
BENCHMARK(BM_UpdateUseableStatus140)->Unit(benchmark::kMicrosecond);
