// The engine's per-frame costs that grow with the game: tweens stepping, routines waiting, and the
// slot map the board keeps its tiles in. Each frame benchmark runs on the headless backend.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/SlotMap.h"
#include "engine/Tween.h"
#include "engine/headless/HeadlessApp.h"

namespace {

class Host : public Component {};

/// A headless engine at 60 frames per second, with the log kept quiet.
struct Bench {
    Bench() {
        Log::SetEchoToStderr(false);
        app.GetEngine().App().targetFrameRate = 60;
    }
    ~Bench() { Log::SetEchoToStderr(true); }
    HeadlessApp app;
};

void FrameWithLiveTweens(benchmark::State& state) {
    Bench bench;
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        // Endless yo-yo loops: every tween stays live however long the benchmark runs.
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + static_cast<float>(i % 7) * 0.1f)
            ->SetLoops(-1, LoopType::Yoyo);
    }
    bench.app.Frame();  // their first step
    for (auto _ : state) {
        bench.app.Frame();
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(bench.app.GetEngine().Tweens().ActiveCount());
}
BENCHMARK(FrameWithLiveTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

Routine WaitFarAhead() { co_await WaitForSeconds{1e9}; }

void FrameWithWaitingRoutines(benchmark::State& state) {
    Bench bench;
    auto* host = bench.app.GetScene().CreateNode("host")->AddComponent<Host>();
    for (int i = 0; i < state.range(0); ++i) host->StartRoutine(WaitFarAhead());
    bench.app.Frame();
    for (auto _ : state) bench.app.Frame();
    state.counters["routines"] = static_cast<double>(bench.app.GetEngine().Routines().ActiveCount());
}
BENCHMARK(FrameWithWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void SlotMapChurn(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SlotMap<int, int> map;
        for (int k = 0; k < count; ++k) map.Add(k, k * 10);
        for (int k = 0; k < count; k += 3) map.Remove(k);
        for (int k = 0; k < count; k += 3) map.Add(k, k);
        long long sum = 0;
        for (auto& [key, value] : map) sum += key + value;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(SlotMapChurn)->Arg(140);

}  // namespace
