/*
 * Loads a level seed after seed into one reused board, has the solver judge a snapshot of each
 * deal, and may then let a bot play the same deal on the live board. The verdicts add up in a
 * Figures, which is turned into a pass or a fault by comparing its proven loads with a share. The
 * player's progress sits in a singleton that outlives a load, so it is set anew before each one.
 * When many levels are measured, the figures come back from the workers as JSON, so both
 * conversions must use the same keys.
 */
#include "dealcheck/DealFairness.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "analysis/BoardRig.h"
#include "dealcheck/ForkedLevels.h"
#include "analysis/BoardSnapshot.h"
#include "analysis/BoardSolver.h"
#include "analysis/BotPlayer.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessApp.h"
#include "framework/AssetPathManager.h"
#include "levelcommon/LevelFile.h"

// `app` must stay declared before `rig`: members are built in this order and the rig is handed the
// app's engine.
struct DealFairness::Board {
    HeadlessApp app;
    BoardRig rig;
    explicit Board(const Options& options) : rig(app.GetEngine(), {options.assetsDir, true}) {
        if (!options.levelFolder.empty())
            VantorFramework::AssetPathManager::Instance().SetStreamingAssetsPath(options.levelFolder);
    }
};

namespace {
// The bot's own stream per level and load, apart from the game's.
std::uint32_t BotSeed(int level, std::uint32_t seed) { return static_cast<std::uint32_t>(level) * 1000003u + seed * 7919u + 29u; }
}  // namespace

// Logging is switched off before the board is built, so its setup is quiet too. The board reads
// `_options`, as the parameter has been moved from.
DealFairness::DealFairness(Options options) : _options(std::move(options)) {
    Log::SetEnabled(false);
    Log::SetEchoToStderr(false);
    _board = std::make_unique<Board>(_options);
}

// Defined here because Board is incomplete in the header and unique_ptr needs the whole type to
// delete it.
DealFairness::~DealFairness() = default;

// A broken share rounds up: 0.99 of 150 is 148.5, so 149 are needed.
int DealFairness::Needed(int loads, double share) {
    // In whole loads, so 0.99 of 200 is exactly 198 whatever the last bit of the product.
    return static_cast<int>(std::ceil(share * loads - 1e-9));
}

// Without the check on `loads`, 0 proven of 0 needed would pass.
bool DealFairness::Fair(int proven, int loads, double share) { return loads > 0 && proven >= Needed(loads, share); }

DealFairness::Figures DealFairness::Measure(int level) {
    BoardRig& rig = _board->rig;
    Figures figures;
    figures.level = level;
    // The layered deal depends on the player: until the prologue is won it never puts a partner
    // under its odd tile. A chapter level is only ever played after the prologue; a prologue
    // level first before it is won and then again after, so it is loaded both ways, `loads` each.
    const bool prologueLevel = level <= _options.prologueLevelNum;
    const int loads = prologueLevel ? 2 * _options.loads : _options.loads;
    // 200 loads allow 2 failures, the 400 of a prologue level allow 4.
    const int allowedFailures = loads - Needed(loads, _options.fairShare);
    for (int s = 1; s <= loads; ++s) {
        const bool prologueWon = !prologueLevel || s > _options.loads;
        DataModel::Instance().SetLevelTime(_options.prologueLevelNum, prologueWon ? 60 : -1, true);
        // The second half starts over at seed 1, so both ways of dealing are measured on the same
        // seeds.
        const auto seed = static_cast<std::uint32_t>(prologueLevel && s > _options.loads ? s - _options.loads : s);
        if (!rig.Load(level, seed)) throw std::runtime_error("level " + std::to_string(level) + " did not load");
        const BoardSnapshot snapshot = BoardSnapshot::FromBoard(rig.Board());
        // Size figures come from the first load only; layers count from 0, hence the + 1.
        if (s == 1) {
            figures.tiles = static_cast<int>(snapshot.tiles.size());
            for (const auto& tile : snapshot.tiles) figures.layers = std::max(figures.layers, tile.layer + 1);
        }
        const BoardSolver solver(snapshot);
        const BoardSolver::Result result = _options.budget > 0 ? solver.Solve(_options.budget) : solver.Solve();
        ++figures.loads;
        figures.nodes += result.nodes;
        figures.maxNodes = std::max(figures.maxNodes, result.nodes);
        switch (result.verdict) {
            case BoardSolver::Verdict::Solvable: ++figures.proven; break;
            case BoardSolver::Verdict::Unsolvable: ++figures.unsolvable; break;
            case BoardSolver::Verdict::Unknown: ++figures.unknown; break;
        }
        // The bot plays on the rig's own board, so this has to come after the snapshot; the next
        // load deals afresh.
        if (s <= _options.botGames) {
            BotPlayer::Options bot;
            bot.policy = BotPlayer::Policy::Greedy;
            bot.seed = BotSeed(level, seed);
            const BotPlayer::Game game = BotPlayer(rig, bot).Play();
            ++figures.botGames;
            // Adds one per game, however often the bot was stuck in it.
            figures.botStuckGames += game.stuck > 0;
        }
        // Unknown deals count as failures here, just like unsolvable ones. The figures then cover
        // only the loads made so far, and still fall short of the share.
        if (_options.stopWhenRefused && figures.loads - figures.proven > allowedFailures) break;
    }
    return figures;
}

std::optional<LevelTools::LevelFault> DealFairness::Refusal(const Figures& f, double share) {
    if (Fair(f.proven, f.loads, share)) return std::nullopt;
    LevelTools::LevelFault fault;
    fault.kind = LevelTools::FaultKind::UnfairDeals;
    fault.file = LevelTools::LevelFile::FileName(f.level);
    // What is needed is worked out from the loads actually made: a level stopped after 3 failures
    // in 3 loads reads 0 of 3, with 3 needed.
    fault.text = fmt::format("only {} of {} loaded deals are proven solvable ({:.1f}%, {} unsolvable, {} unknown); {} are needed", f.proven,
                             f.loads, 100 * f.ProvenShare(), f.unsolvable, f.unknown, Needed(f.loads, share));
    return fault;
}

std::vector<DealFairness::Figures> DealFairness::MeasureAll(const std::vector<int>& levels, const Options& options, int jobs) {
    // The outer function builds a DealFairness, and the inner one shares its ownership, so the
    // board lives as long as the work and serves level after level.
    const auto results = ForkedLevels::Run(levels, jobs, [&options]() -> ForkedLevels::Work {
        auto fairness = std::make_shared<DealFairness>(options);
        return [fairness](int level) { return ToJson(fairness->Measure(level)); };
    });
    std::vector<Figures> figures;
    for (const auto& result : results) figures.push_back(FromJson(result));
    return figures;
}

nlohmann::json DealFairness::ToJson(const Figures& f) {
    return {{"level", f.level},     {"tiles", f.tiles},           {"layers", f.layers},   {"loads", f.loads},
            {"proven", f.proven},   {"unsolvable", f.unsolvable}, {"unknown", f.unknown}, {"nodes", f.nodes},
            {"maxNodes", f.maxNodes}, {"botGames", f.botGames},   {"botStuckGames", f.botStuckGames}};
}

// `at` throws on a missing key, so an incomplete result cannot pass as zeros. The shares are not
// carried over, being computed from the counts.
DealFairness::Figures DealFairness::FromJson(const nlohmann::json& j) {
    Figures f;
    f.level = j.at("level");
    f.tiles = j.at("tiles");
    f.layers = j.at("layers");
    f.loads = j.at("loads");
    f.proven = j.at("proven");
    f.unsolvable = j.at("unsolvable");
    f.unknown = j.at("unknown");
    f.nodes = j.at("nodes");
    f.maxNodes = j.at("maxNodes");
    f.botGames = j.at("botGames");
    f.botStuckGames = j.at("botStuckGames");
    return f;
}
