/*
 * Loads each seed's deal into the rig, has the solver judge a snapshot of it, then lets the bots
 * play the live board, adding the outcomes to running counts. The game's deal and the plain one go
 * through the same seeds, so their figures can be compared directly. The JSON functions carry the
 * figures from a worker process to its parent. Writer and reader have to agree on the keys and,
 * for the bots, on array positions.
 */
#include "DealReport.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "analysis/BoardRig.h"
#include "analysis/BoardSnapshot.h"
#include "analysis/BoardSolver.h"
#include "analysis/BotPlayer.h"
#include "board/CardManager.h"
#include "data/DataModel.h"

namespace {

constexpr int kPrologueLevelNum = 10;  // the shipped configuration's prologue

// The bots draw from their own streams, one per level, seed and policy, apart from the game's.
std::uint32_t BotSeed(int level, std::uint32_t seed, int policy) {
    // Unsigned arithmetic, so large products wrap instead of overflowing. Level 1, seed 1 and
    // policy 0 give 1000003 + 7919 + 0 + 17 = 1007939.
    return static_cast<std::uint32_t>(level) * 1000003u + seed * 7919u + static_cast<std::uint32_t>(policy) * 104729u + 17u;
}

// Comparisons add 0 or 1, so a game stuck three times raises stuckGames by 1 and stuck by 3. If
// that game was also given up, stuckGivenUp rises by 3, which lets a reader subtract such games
// later.
void Add(DealReport::Bot& bot, const BotPlayer::Game& game) {
    ++bot.games;
    bot.stuckGames += game.stuck > 0;
    bot.stuck += game.stuck;
    bot.stuckScreens += game.stuckScreens;
    bot.hiddenStuck += game.hiddenStuck;
    bot.won += game.won;
    bot.gaveUp += game.gaveUp;
    if (game.gaveUp) bot.stuckGivenUp += game.stuck;
    bot.missedTaps += game.missedTaps;
    bot.frames += game.frames;
    bot.stuckLoops += game.deadShuffles > 0;
    bot.deadShuffles += game.deadShuffles;
}

// A bare array, read back by index in BotFrom. The order is not that of the struct: hiddenStuck
// sits at index 8, after frames. A new field needs the same position in both functions.
nlohmann::json BotJson(const DealReport::Bot& b) {
    return {b.games, b.stuckGames, b.stuck, b.stuckScreens, b.won, b.gaveUp, b.missedTaps, b.frames, b.hiddenStuck, b.stuckGivenUp, b.stuckLoops,
            b.deadShuffles};
}

DealReport::Bot BotFrom(const nlohmann::json& j) {
    DealReport::Bot b;
    b.games = j.at(0);
    b.stuckGames = j.at(1);
    b.stuck = j.at(2);
    b.stuckScreens = j.at(3);
    b.won = j.at(4);
    b.gaveUp = j.at(5);
    b.missedTaps = j.at(6);
    b.frames = j.at(7);
    b.hiddenStuck = j.at(8);
    b.stuckGivenUp = j.at(9);
    b.stuckLoops = j.at(10);
    b.deadShuffles = j.at(11);
    return b;
}

nlohmann::json DealsJson(const DealReport::Deals& d) {
    return {{"deals", d.deals}, {"solvable", d.solvable}, {"unsolvable", d.unsolvable}, {"unknown", d.unknown},
            {"solveMs", d.solveMs}, {"greedy", BotJson(d.greedy)}, {"random", BotJson(d.random)}};
}

// Uses at() throughout, so a missing key throws instead of leaving a zero that would pass for a
// measurement.
DealReport::Deals DealsFrom(const nlohmann::json& j) {
    DealReport::Deals d;
    d.deals = j.at("deals");
    d.solvable = j.at("solvable");
    d.unsolvable = j.at("unsolvable");
    d.unknown = j.at("unknown");
    d.solveMs = j.at("solveMs").get<std::vector<double>>();
    d.greedy = BotFrom(j.at("greedy"));
    d.random = BotFrom(j.at("random"));
    return d;
}

}  // namespace

void DealReport::MeasureDeals(int level, bool ours, Deals& deals, int& tiles) {
    auto load = [&](std::uint32_t seed) {
        bool loaded = ours ? _rig.Load(level, seed) : _rig.LoadPlainDeal(level, seed);
        if (!loaded) throw std::runtime_error("level " + std::to_string(level) + " did not load");
    };
    // The layered deal changes once the prologue is won; a chapter level is only ever met after.
    DataModel::Instance().SetLevelTime(kPrologueLevelNum, level > kPrologueLevelNum ? 60 : -1, true);
    for (int s = 1; s <= _options.seeds; ++s) {
        const auto seed = static_cast<std::uint32_t>(s);
        load(seed);
        // Taken before any bot plays, so the solver sees the untouched deal.
        BoardSnapshot snap = BoardSnapshot::FromBoard(_rig.Board());
        tiles = static_cast<int>(snap.tiles.size());
        // The clock covers building the solver and solving, but neither the load nor the snapshot.
        auto start = std::chrono::steady_clock::now();
        BoardSolver solver(snap);
        BoardSolver::Result result = _options.budget > 0 ? solver.Solve(_options.budget) : solver.Solve();
        deals.solveMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++deals.deals;
        switch (result.verdict) {
            case BoardSolver::Verdict::Solvable: ++deals.solvable; break;
            case BoardSolver::Verdict::Unsolvable: ++deals.unsolvable; break;
            case BoardSolver::Verdict::Unknown: ++deals.unknown; break;
        }
        if (!_options.bots) continue;
        for (auto policy : {BotPlayer::Policy::Greedy, BotPlayer::Policy::Random}) {
            // The greedy bot plays the board as loaded for the snapshot. Its game changes that
            // board, so the random bot needs a fresh load with the same seed.
            if (policy == BotPlayer::Policy::Random) load(seed);  // the same deal again
            BotPlayer::Options options;
            options.policy = policy;
            options.seed = BotSeed(level, seed, static_cast<int>(policy));
            BotPlayer bot(_rig, options);
            Add(policy == BotPlayer::Policy::Greedy ? deals.greedy : deals.random, bot.Play());
        }
    }
}

// Both calls write the same tiles field, so the count kept is that of the last plain deal.
DealReport::Level DealReport::Measure(int level) {
    Level figures;
    figures.level = level;
    MeasureDeals(level, true, figures.ours, figures.tiles);
    MeasureDeals(level, false, figures.plain, figures.tiles);
    return figures;
}

nlohmann::json DealReport::ToJson(const Level& level) {
    return {{"level", level.level}, {"tiles", level.tiles}, {"ours", DealsJson(level.ours)}, {"plain", DealsJson(level.plain)}};
}

DealReport::Level DealReport::FromJson(const nlohmann::json& json) {
    Level level;
    level.level = json.at("level");
    level.tiles = json.at("tiles");
    level.ours = DealsFrom(json.at("ours"));
    level.plain = DealsFrom(json.at("plain"));
    return level;
}
