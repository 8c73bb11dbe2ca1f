// dealreport: how good the game's deals are. For every shipped level and a number of seeds, the
// share of loaded deals the exact solver proves solvable, and how often a greedy and a random bot
// get stuck, for the game's deal and for the loader's plain random deal on the same layout. Prints
// a table and a summary, and writes the per-level picture as SVG.
//
// The engine's random stream and the board are one per process, so the work is split over worker
// processes (--jobs), each with its own headless engine, forked before any engine exists.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numeric>

#include "DealReport.h"
#include "SvgPlot.h"
#include "analysis/BoardRig.h"
#include "dealcheck/ForkedLevels.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessApp.h"

namespace {

// Filled in by the command line in main; the values here are the defaults for options that are not
// given.
struct Settings {
    std::string assets = PAGODA_ASSETS_DIR;
    int first = 1;
    int last = 0;  // 0: as many as the levels folder holds
    int jobs = 2;
    std::string svg = "dealreport.svg";
    DealReport::Options report;
};

// Counts upwards from level 1 and stops at the first missing file, so a gap ends the search: with
// levels 1 to 3 and 5 present it returns 3. With no level files it returns 0, which main then
// reports as an empty range.
int LastShippedLevel(const std::string& assets) {
    int last = 0;
    while (std::filesystem::exists(fmt::format("{}/StreamingAssets/level_{}.dat", assets, last + 1))) ++last;
    return last;
}

/// What one worker process measures with; destroyed in reverse order, the engine last.
struct Worker {
    // The order of these members matters, as they are built from top to bottom: the rig's
    // constructor asks the app for its engine, and the report keeps a reference to the rig.
    HeadlessApp app;
    BoardRig rig;
    DealReport report;
    explicit Worker(const Settings& settings) : rig(app.GetEngine(), {settings.assets, true}), report(rig, settings.report) {}
};

// Builds an ascending list of levels and gets the results back in that same order, which
// SvgPlot::Render relies on for its horizontal range.
std::vector<DealReport::Level> RunAll(const Settings& settings) {
    std::vector<int> numbers;
    for (int level = settings.first; level <= settings.last; ++level) numbers.push_back(level);
    // Each worker builds its own headless engine, board and report, and measures its share.
    auto make = [&settings]() -> ForkedLevels::Work {
        // These run where the measuring happens, so with several jobs the parent's own log
        // settings stay as they were. With one job that place is this process.
        Log::SetEnabled(false);
        Log::SetEchoToStderr(false);
        // A std::function has to be copyable, so the worker is held through a shared pointer.
        // Copies of the returned function share one engine, which lives until the last copy is
        // gone.
        auto worker = std::make_shared<Worker>(settings);
        return [worker](int level) { return DealReport::ToJson(worker->report.Measure(level)); };
    };
    std::vector<DealReport::Level> levels;
    // Results arrive as JSON even when a single job ran in this process, so both routes go through
    // the same conversion.
    for (const nlohmann::json& result : ForkedLevels::Run(numbers, settings.jobs, make)) levels.push_back(DealReport::FromJson(result));
    return levels;
}

// Starting from 100.0 makes the division a floating-point one: 37 of 50 gives 74. A whole of 0, as
// for the bots under --no-bots, gives 0 instead of dividing by zero.
double Pct(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0; }
double PerGame(int count, int games) { return games > 0 ? static_cast<double>(count) / games : 0; }

// Sums raw counts over the levels, so the percentages in the summary are taken over all deals or
// games and are not averages of per-level percentages. A field added to DealReport::Bot has to be
// added here too, or its total stays 0.
struct Totals {
    DealReport::Deals ours, plain;
    void Add(const DealReport::Level& l) {
        // The pairs hold pointers, so although the loop copies each pair, the additions land in
        // the members of this object. The inner loop over the bots works the same way.
        for (auto [sum, part] : {std::pair{&ours, &l.ours}, std::pair{&plain, &l.plain}}) {
            sum->deals += part->deals;
            sum->solvable += part->solvable;
            sum->unsolvable += part->unsolvable;
            sum->unknown += part->unknown;
            // The single times are kept, not summed, because Times needs each sample for its
            // percentiles.
            sum->solveMs.insert(sum->solveMs.end(), part->solveMs.begin(), part->solveMs.end());
            for (auto [s, p] : {std::pair{&sum->greedy, &part->greedy}, std::pair{&sum->random, &part->random}}) {
                s->games += p->games;
                s->stuckGames += p->stuckGames;
                s->stuck += p->stuck;
                s->stuckScreens += p->stuckScreens;
                s->hiddenStuck += p->hiddenStuck;
                s->won += p->won;
                s->gaveUp += p->gaveUp;
                s->stuckGivenUp += p->stuckGivenUp;
                s->missedTaps += p->missedTaps;
                s->frames += p->frames;
                s->stuckLoops += p->stuckLoops;
                s->deadShuffles += p->deadShuffles;
            }
        }
    }
};

// Takes the vector by value because it sorts it; the caller's samples keep their order.
std::string Times(std::vector<double> ms) {
    if (ms.empty()) return "none";
    std::sort(ms.begin(), ms.end());
    // Picks a sample by rank without interpolating. With 10 sorted samples, 0.5 gives index 5, the
    // sixth smallest, while 0.9 and 0.99 both give index 9, the largest. The min keeps the index
    // inside the vector.
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
    // The 0.0 makes the sum a double; an integer 0 would cut off the fraction at every addition.
    double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
    long over100 = std::count_if(ms.begin(), ms.end(), [](double t) { return t > 100; });
    return fmt::format("mean {:.2f} ms, median {:.2f}, p90 {:.2f}, p99 {:.1f}, max {:.1f}; {} of {} over 100 ms", mean, at(0.5), at(0.9), at(0.99),
                       ms.back(), over100, ms.size());
}

// Prints one table row per level and collects the levels that stand out on the way, then prints
// the totals, the collected lists and a summary line. Totals are complete only after the loop, so
// everything drawn from them comes below it.
void Print(const std::vector<DealReport::Level>& levels, const Settings& settings, double seconds) {
    std::printf("%5s %5s | %-13s | %-13s %-11s | %-13s %-11s | %-9s\n", "", "", "solvable %", "greedy stuck%", "per game", "random stuck%", "per game",
                "gave up");
    std::printf("%5s %5s | %6s %6s | %6s %6s %5s %5s | %6s %6s %5s %5s | %4s %4s\n", "level", "tiles", "ours", "plain", "ours", "plain", "ours", "plain",
                "ours", "plain", "ours", "plain", "ours", "plain");
    Totals totals;
    std::vector<std::string> notBetter, moreStuckScreens, oftenUnsolvable;
    for (const DealReport::Level& l : levels) {
        totals.Add(l);
        const auto &o = l.ours, &p = l.plain;
        std::printf("%5d %5d | %6.1f %6.1f | %6.1f %6.1f %5.2f %5.2f | %6.1f %6.1f %5.2f %5.2f | %4d %4d\n", l.level, l.tiles, Pct(o.solvable, o.deals),
                    Pct(p.solvable, p.deals), Pct(o.greedy.stuckGames, o.greedy.games), Pct(p.greedy.stuckGames, p.greedy.games),
                    PerGame(o.greedy.stuck, o.greedy.games), PerGame(p.greedy.stuck, p.greedy.games), Pct(o.random.stuckGames, o.random.games),
                    Pct(p.random.stuckGames, p.random.games), PerGame(o.random.stuck, o.random.games), PerGame(p.random.stuck, p.random.games),
                    o.greedy.gaveUp + o.random.gaveUp, p.greedy.gaveUp + p.random.gaveUp);
        // Fewer games stuck, yet more stuck screens per game: a few games go round and round.
        if (o.greedy.stuck > p.greedy.stuck || o.random.stuck > p.random.stuck)
            moreStuckScreens.push_back(fmt::format("{} ({}/{})", l.level, o.greedy.gaveUp + o.random.gaveUp, p.greedy.gaveUp + p.random.gaveUp));
        // Not clearly better: fewer deals proven solvable, or a bot stuck in as many games or more.
        auto noBetter = [](const DealReport::Bot& ours, const DealReport::Bot& plain) { return plain.stuckGames > 0 && ours.stuckGames >= plain.stuckGames; };
        // Both ways of dealing ran the same seeds, so the raw counts compare directly. A bot stuck
        // in 4 games either way marks the level, but one that is stuck in none either way does
        // not, since the plain deal left nothing to improve.
        if (o.solvable < p.solvable || noBetter(o.greedy, p.greedy) || noBetter(o.random, p.random))
            notBetter.push_back(fmt::format("{} (solvable {}/{} vs {}/{}, games stuck: greedy {} vs {}, random {} vs {})", l.level, o.solvable, o.deals,
                                            p.solvable, p.deals, o.greedy.stuckGames, p.greedy.stuckGames, o.random.stuckGames, p.random.stuckGames));
        // Unknown verdicts count among the deals but not as solvable, so they pull this share
        // down; that is why their number is printed alongside. With 50 deals, 39 solvable make 78%
        // and list the level, while 40 make exactly 80% and do not.
        if (Pct(o.solvable, o.deals) < 80)
            oftenUnsolvable.push_back(fmt::format("{} ({:.0f}% solvable, {} unknown)", l.level, Pct(o.solvable, o.deals), o.unknown));
    }
    // From here on o and p stand for the totals, no longer for one level as in the loop above.
    const auto &o = totals.ours, &p = totals.plain;
    std::printf("\nsolve times, our deal:   %s\n", Times(o.solveMs).c_str());
    std::printf("solve times, plain deal: %s\n", Times(p.solveMs).c_str());
    for (auto [name, d] : {std::pair{"ours", &o}, std::pair{"plain", &p}}) {
        const DealReport::Bot g = d->greedy, r = d->random;
        std::printf("bot games, %-5s: %d of %d won, %d given up, %d missed taps; %d stuck positions (%d stuck screens), %d of them with only hidden pairs\n",
                    name, g.won + r.won, g.games + r.games, g.gaveUp + r.gaveUp, g.missedTaps + r.missedTaps, g.stuck + r.stuck,
                    g.stuckScreens + r.stuckScreens, g.hiddenStuck + r.hiddenStuck);
        std::printf("  stuck loops (games where a shuffle left no free pair): %d of %d games, %d such shuffles\n", g.stuckLoops + r.stuckLoops,
                    g.games + r.games, g.deadShuffles + r.deadShuffles);
        // Leaves out the games given up, as a few of them can hold many stuck positions. For
        // example, 24 stuck positions in 50 games, 12 of them in 2 games given up, leave 12 / 48 =
        // 0.25 per game. If every game was given up, PerGame returns 0.
        for (auto [bot, b] : {std::pair{"greedy", &g}, std::pair{"random", &r}})
            std::printf("  %s: %d stuck positions in its %d games given up; stuck per game without them %.2f\n", bot, b->stuckGivenUp, b->gaveUp,
                        PerGame(b->stuck - b->stuckGivenUp, b->games - b->gaveUp));
    }
    std::printf("levels where our deal is not clearly better than the plain one: %zu\n", notBetter.size());
    for (auto& line : notBetter) std::printf("  %s\n", line.c_str());
    std::printf("levels where a bot meets more stuck screens per game with our deal, with the games given up ours/plain: %zu\n ",
                moreStuckScreens.size());
    // Starts a new row after every tenth entry, at i = 9, 19 and so on. The space after each line
    // break joins the one before each entry, so all rows are indented alike.
    for (std::size_t i = 0; i < moreStuckScreens.size(); ++i) std::printf(" %s%s", moreStuckScreens[i].c_str(), i % 10 == 9 ? "\n " : "");
    std::printf("\n");
    std::printf("levels whose deals are proven solvable less than 80%% of the time: %zu\n", oftenUnsolvable.size());
    for (auto& line : oftenUnsolvable) std::printf("  %s\n", line.c_str());
    std::printf(
        "\nsummary: %zu levels x %d seeds; solvable ours %.1f%% (%d unknown) plain %.1f%% (%d unknown); "
        "greedy stuck ours %.1f%% of games, %.2f per game, plain %.1f%%, %.2f; random stuck ours %.1f%%, %.2f, plain %.1f%%, %.2f; %.0f s on %d jobs\n",
        levels.size(), settings.report.seeds, Pct(o.solvable, o.deals), o.unknown, Pct(p.solvable, p.deals), p.unknown,
        Pct(o.greedy.stuckGames, o.greedy.games), PerGame(o.greedy.stuck, o.greedy.games), Pct(p.greedy.stuckGames, p.greedy.games),
        PerGame(p.greedy.stuck, p.greedy.games), Pct(o.random.stuckGames, o.random.games), PerGame(o.random.stuck, o.random.games),
        Pct(p.random.stuckGames, p.random.games), PerGame(p.random.stuck, p.random.games), seconds, settings.jobs);
}

}  // namespace

// Returns 1 for an empty range of levels or an exception while measuring or reporting, and 0 after
// a full run. Nothing is forked until the options have been parsed and the range is settled.
int main(int argc, char** argv) {
    Settings settings;
    CLI::App cli{"Measures the shipped levels' deals: solvable share and bot stuck rates, our deal against the loader's plain deal."};
    cli.add_option("--assets", settings.assets, "folder holding Resources/ and StreamingAssets/")->check(CLI::ExistingDirectory);
    cli.add_option("--seeds", settings.report.seeds, "deals per level and way of dealing")->check(CLI::Range(1, 100000));
    cli.add_option("--first", settings.first, "first level")->check(CLI::PositiveNumber);
    // Zero is accepted here, unlike for --first, because it stands for the last shipped level.
    cli.add_option("--last", settings.last, "last level (default: the last shipped one)")->check(CLI::NonNegativeNumber);
    cli.add_option("--jobs", settings.jobs, "worker processes")->check(CLI::Range(1, 64));
    cli.add_option("--budget", settings.report.budget, "solver nodes per deal (default: the solver's own)")->check(CLI::NonNegativeNumber);
    cli.add_option("--svg", settings.svg, "where to write the plot");
    bool noBots = false;
    cli.add_flag("--no-bots", noBots, "the solver alone");
    // This macro returns from main by itself on a bad option or --help, so the lines below see
    // only checked settings.
    CLI11_PARSE(cli, argc, argv);
    settings.report.bots = !noBots;
    // Has to wait until after parsing, since the search depends on the folder given by --assets.
    if (settings.last == 0) settings.last = LastShippedLevel(settings.assets);
    // Also catches a folder without levels: last is then still 0, while first is at least 1. Past
    // this check RunAll has at least one level to measure.
    if (settings.last < settings.first) {
        std::cerr << "dealreport: no levels between " << settings.first << " and " << settings.last << " under " << settings.assets << "\n";
        return 1;
    }
    try {
        auto start = std::chrono::steady_clock::now();
        std::vector<DealReport::Level> levels = RunAll(settings);
        // Wall time of the measuring alone, taken before anything is printed or drawn.
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Print(levels, settings, seconds);
        std::ofstream(settings.svg) << SvgPlot::Render(levels, settings.report.seeds);
        std::printf("plot: %s\n", settings.svg.c_str());
    } catch (const std::exception& e) {
        std::cerr << "dealreport: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
