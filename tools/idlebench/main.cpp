// idlebench: what a still game costs, side by side with an empty SDL window of the same size in
// the same run, and the frame rate while the board animates. Needs a display: `make idlebench`
// runs it under Xvfb.
//   - time from starting the program to its first presented frame (median of several starts):
//     the game's backdrop, and then its first frame of the title (or level) scene,
//   - resident memory after the settle time, and processor time over the span that follows, with
//     the game on a still board of `--level` (140 tiles on five layers for level 299) and nobody touching it,
//   - frames presented a second during a pair's flight and during a combo, in this process.
// Everything runs on `--cores` of the machine's cores (two by default, as on the machines the
// game is measured on): a software GL driver starts a drawing thread per core it may use, and
// each wakes for every frame, so a big machine would count costs a player's does not have.
#include <CLI/CLI.hpp>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AnimationRate.h"
#include "ProcessProbe.h"

namespace fs = std::filesystem;

namespace {
// What each program prints once its first frame is on screen.
constexpr const char* EMPTY_MARK = "first frame presented";
constexpr const char* GAME_MARK = "pagoda: first frame";            // the backdrop
constexpr const char* SCENE_MARK = "pagoda: first game frame";     // the first frame of the scene
// Targets: a still game is nearly free, and the game is close to a bare window in memory and in
// the time its first picture takes.
constexpr double IDLE_CPU_TARGET = 0.5;   // percent of one core
constexpr double RSS_ABOVE_TARGET = 20;   // MB above the empty window
constexpr double FIRST_FRAME_RATIO_TARGET = 1.2;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

struct Settings {
    std::string game, empty, assets, media;
    int level = 299;
    std::uint32_t seed = 7;
    int starts = 5;
    double settle = 5, span = 10;
    bool software = false;
};

std::vector<std::string> GameArgs(const Settings& s, const std::string& dataDir) {
    return {s.game, "--level", std::to_string(s.level), "--seed", std::to_string(s.seed), "--data-dir", dataDir, "--startup-report"};
}
/// `beside`: the window opens in a corner, so that a game started with it keeps the focus.
std::vector<std::string> EmptyArgs(const Settings& s, bool textured = false, bool beside = false) {
    std::vector<std::string> args{s.empty};
    if (beside) args.push_back("--corner");
    if (s.software) args.push_back("--software");
    if (textured) args.push_back("--textured");
    return args;
}
std::vector<std::string> Env(const Settings& s) {
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
    if (s.software) env.push_back("SDL_RENDER_DRIVER=software");
    return env;
}

struct FirstFrame {
    double empty = 0, game = 0, scene = 0;  // seconds: the empty window's, the game's backdrop, its scene
};

/// Seconds to the first frames, each program started `starts` times in turn.
FirstFrame FirstFrames(const Settings& s, const std::string& dataDir) {
    std::vector<double> e, g, scene;
    for (int i = 0; i < s.starts; ++i) {
        {
            ProcessProbe p(EmptyArgs(s), Env(s));
            e.push_back(p.WaitForLine(EMPTY_MARK, 20));
        }
        {
            ProcessProbe p(GameArgs(s, dataDir), Env(s));
            double t = p.WaitForLine(GAME_MARK, 20);
            double t2 = t < 0 ? -1 : p.WaitForLine(SCENE_MARK, 20);
            if (t2 < 0) std::cerr << "idlebench: the game showed no first frame:\n" << p.Output();
            g.push_back(t);
            scene.push_back(t2);
        }
    }
    return {Median(e), Median(g), Median(scene)};
}

struct Idle {
    double rssMb = 0, cpuPercent = 0;
};

/// The programs at once: memory after the settle time, processor time over the span after it. The
/// window that draws one picture shows what the renderer's drawing path itself costs in memory.
void IdleCosts(const Settings& s, const std::string& dataDir, Idle& empty, Idle& drawing, Idle& game) {
    ProcessProbe e(EmptyArgs(s, false, true), Env(s));
    ProcessProbe d(EmptyArgs(s, true, true), Env(s));
    ProcessProbe g(GameArgs(s, dataDir), Env(s));
    e.WaitForLine(EMPTY_MARK, 20);
    d.WaitForLine(EMPTY_MARK, 20);
    if (g.WaitForLine(SCENE_MARK, 20) < 0) std::cerr << "idlebench: the game showed no first frame:\n" << g.Output();
    std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, s.settle - g.Age())));
    empty.rssMb = static_cast<double>(e.ResidentBytes()) / 1e6;
    drawing.rssMb = static_cast<double>(d.ResidentBytes()) / 1e6;
    game.rssMb = static_cast<double>(g.ResidentBytes()) / 1e6;
    double e0 = e.CpuSeconds(), g0 = g.CpuSeconds(), t0 = MonotonicSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(s.span));
    double elapsed = MonotonicSeconds() - t0;
    empty.cpuPercent = (e.CpuSeconds() - e0) / elapsed * 100;
    game.cpuPercent = (g.CpuSeconds() - g0) / elapsed * 100;
}

const char* Verdict(bool ok) { return ok ? "ok" : "MISSED"; }

/// Keeps this process, and the programs it starts, on the first `cores` of the cores it may use
/// (all of them for 0). Returns how many it runs on, out of how many.
std::pair<int, int> KeepToCores(int cores) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) throw std::runtime_error("cannot read the cores this process may use");
    const int available = CPU_COUNT(&allowed);
    if (cores <= 0 || cores >= available) return {available, available};
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < cores; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        CPU_SET(cpu, &chosen);
        ++kept;
    }
    if (sched_setaffinity(0, sizeof chosen, &chosen) != 0) throw std::runtime_error("cannot keep this process to " + std::to_string(cores) + " cores");
    return {cores, available};
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"What a still game costs beside an empty window, and the frame rate while it animates"};
    Settings s;
    s.game = PAGODA_GAME;
    s.empty = PAGODA_EMPTY_WINDOW;
    s.assets = PAGODA_ASSETS_DIR;
    s.media = PAGODA_MEDIA_DIR;
    bool animationOnly = false, processesOnly = false;
    int cores = 2;
    std::pair<int, int> animatedSize{540, 960};
    cli.add_option("--level", s.level, "The still board's level")->capture_default_str();
    cli.add_option("--seed", s.seed, "Its deal")->capture_default_str();
    cli.add_option("--starts", s.starts, "Starts of each program for the first-frame median")->capture_default_str()->check(CLI::Range(1, 50));
    cli.add_option("--settle", s.settle, "Seconds before memory is read and the idle span begins")->capture_default_str();
    cli.add_option("--span", s.span, "Seconds of idle time measured")->capture_default_str();
    cli.add_option("--cores", cores, "Cores both programs run on (0: all the machine's)")->capture_default_str()->check(CLI::NonNegativeNumber);
    cli.add_option("--animated-size", animatedSize, "Window size (points) the animation is measured in (the screen must hold it)")
        ->capture_default_str();
    cli.add_flag("--software", s.software, "Draw with SDL's software renderer in both programs");
    cli.add_flag("--animation-only", animationOnly, "Only the frame rates while the board animates");
    cli.add_flag("--processes-only", processesOnly, "Only the idle costs and the first frame");
    CLI11_PARSE(cli, argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::cerr << "idlebench: no display; run it under Xvfb (make idlebench does)\n";
        return 2;
    }
    // A folder of this run's own: a game holds its data folder, so two runs at once must not share.
    std::string dataDir = (fs::temp_directory_path() / ("idlebench-data-" + std::to_string(::getpid()))).string();
    fs::create_directories(dataDir);
    bool allOk = true;

    try {
        auto [onCores, ofCores] = KeepToCores(cores);
        std::printf("idlebench: on %d of the machine's %d cores\n", onCores, ofCores);
        if (!animationOnly) {
            FirstFrame first = FirstFrames(s, dataDir);
            Idle empty, drawing, game;
            IdleCosts(s, dataDir, empty, drawing, game);
            double ratio = first.game / first.empty, above = game.rssMb - empty.rssMb;
            bool cpuOk = game.cpuPercent <= IDLE_CPU_TARGET, rssOk = above <= RSS_ABOVE_TARGET, firstOk = ratio <= FIRST_FRAME_RATIO_TARGET;
            allOk = cpuOk && rssOk && firstOk;
            std::printf("idlebench: level %d (seed %u) at rest, %s, beside an empty 540x960 SDL window with %s\n", s.level, s.seed,
                        s.software ? "software renderer" : "the game choosing its renderer",
                        s.software ? "the software renderer" : "SDL's first choice of renderer");
            std::printf("  %-34s %12s %12s %14s %10s\n", "", "empty", "pagoda", "game vs empty", "target");
            std::printf("  %-34s %9.0f ms %9.0f ms %13.2fx %9.2fx  %s\n", ("first frame (median of " + std::to_string(s.starts) + ")").c_str(),
                        first.empty * 1000, first.game * 1000, ratio, FIRST_FRAME_RATIO_TARGET, Verdict(firstOk));
            std::printf("  %-34s %12s %9.0f ms %13.2fx\n", "  then the first frame of the scene", "", first.scene * 1000,
                        first.scene / first.empty);
            std::printf("  %-34s %9.1f MB %9.1f MB %+11.1f MB %+7.0f MB  %s\n", ("resident memory after " + std::to_string(static_cast<int>(s.settle)) + " s").c_str(),
                        empty.rssMb, game.rssMb, above, RSS_ABOVE_TARGET, Verdict(rssOk));
            std::printf("  %-34s %9.1f MB %12s %+11.1f MB\n", "  beside a window drawing one picture", drawing.rssMb, "",
                        game.rssMb - drawing.rssMb);
            std::printf("  %-34s %10.2f %% %10.2f %% %14s %8.1f %%  %s\n", ("idle CPU over " + std::to_string(static_cast<int>(s.span)) + " s (of one core)").c_str(),
                        empty.cpuPercent, game.cpuPercent, "", IDLE_CPU_TARGET, Verdict(cpuOk));
        }
        if (!processesOnly) {
            AnimationRates rates = MeasureAnimation(s.assets, s.media, s.level, s.seed, s.software, animatedSize.first, animatedSize.second);
            bool flightOk = rates.flight >= rates.targetRate * 0.95, comboOk = rates.combo >= rates.targetRate * 0.95;
            allOk = allOk && flightOk && comboOk;
            std::printf("idlebench: frames presented a second, %s renderer, %dx%d window, target %d\n", rates.renderer.c_str(),
                        animatedSize.first, animatedSize.second, rates.targetRate);
            std::printf("  %-34s %8.1f  %s\n", "during a pair's flight", rates.flight, Verdict(flightOk));
            std::printf("  %-34s %8.1f  %s\n", "during a combo", rates.combo, Verdict(comboOk));
            std::printf("  %-34s %8lld\n", "in a second at rest afterwards", rates.stillFrames);
        }
    } catch (const std::exception& e) {
        std::cerr << "idlebench: " << e.what() << "\n";
        return 1;
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    return allOk ? 0 : 1;
}
