// The exact solver on the deals of the five largest shipped levels (the game's own deal and the
// loader's plain one), and the bot's games per second on the live board with zero timings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "analysis/BoardRig.h"
#include "analysis/BoardSnapshot.h"
#include "analysis/BoardSolver.h"
#include "analysis/BotPlayer.h"
#include "board/CardManager.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessApp.h"

namespace {

/// A headless engine with the board set up, the log quiet.
struct Rig {
    Rig(bool zeroTimings = true) {
        Log::SetEnabled(false);
        Log::SetEchoToStderr(false);
        rig = std::make_unique<BoardRig>(app.GetEngine(), BoardRig::Options{PAGODA_ASSETS_DIR, zeroTimings});
    }
    ~Rig() {
        rig.reset();
        Log::SetEchoToStderr(true);
        Log::SetEnabled(true);
    }
    HeadlessApp app;
    std::unique_ptr<BoardRig> rig;
};

constexpr int kDeals = 16;

void Solve(benchmark::State& state, bool ours) {
    const int level = static_cast<int>(state.range(0));
    std::vector<BoardSnapshot> deals;
    {
        Rig rig;
        for (int seed = 1; seed <= kDeals; ++seed) {
            bool loaded = ours ? rig.rig->Load(level, seed) : rig.rig->LoadPlainDeal(level, seed);
            if (!loaded) {
                state.SkipWithError("the level did not load");
                return;
            }
            deals.push_back(BoardSnapshot::FromBoard(rig.rig->Board()));
        }
    }
    long solved = 0, unknown = 0, nodes = 0, i = 0;
    for (auto _ : state) {
        BoardSolver solver(deals[i++ % kDeals]);
        BoardSolver::Result r = solver.Solve();
        benchmark::DoNotOptimize(r.verdict);
        solved += r.verdict == BoardSolver::Verdict::Solvable;
        unknown += r.verdict == BoardSolver::Verdict::Unknown;
        nodes += r.nodes;
    }
    state.counters["tiles"] = static_cast<double>(deals.front().tiles.size());
    state.counters["solvable"] = benchmark::Counter(static_cast<double>(solved) / i);
    state.counters["unknown"] = benchmark::Counter(static_cast<double>(unknown) / i);
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes) / i);
}

void SolveOurDeal(benchmark::State& state) { Solve(state, true); }
void SolvePlainDeal(benchmark::State& state) { Solve(state, false); }

// The five largest shipped levels: 140 tiles (299, 199), 128 (292) and 126 (294, 272).
void LargestLevels(benchmark::internal::Benchmark* b) {
    for (int level : {299, 199, 292, 294, 272}) b->Arg(level);
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(SolveOurDeal)->Apply(LargestLevels);
BENCHMARK(SolvePlainDeal)->Apply(LargestLevels);

// One game per iteration: the load with its layered deal, then the bot to the end.
void BotGames(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto policy = state.range(1) ? BotPlayer::Policy::Greedy : BotPlayer::Policy::Random;
    Rig rig;
    std::uint32_t seed = 0;
    long won = 0, games = 0;
    for (auto _ : state) {
        ++seed;
        if (!rig.rig->Load(level, seed)) {
            state.SkipWithError("the level did not load");
            return;
        }
        BotPlayer::Options options;
        options.policy = policy;
        options.seed = seed;
        BotPlayer bot(*rig.rig, options);
        won += bot.Play().won;
        ++games;
    }
    state.SetItemsProcessed(games);  // games per second
    state.counters["won"] = benchmark::Counter(static_cast<double>(won) / std::max(games, 1L));
}
BENCHMARK(BotGames)->ArgsProduct({{60, 150, 299}, {0, 1}})->ArgNames({"level", "greedy"})->Unit(benchmark::kMillisecond);

}  // namespace
