// How fair a level's deals are: the level is loaded as the game loads it (the loader's deal, the
// layered shuffle and the pre-simulation) once per seed, and the exact solver is asked whether
// each loaded deal can be emptied. A player cannot tell bad luck from a bad level, so a level of
// the set must be proven solvable on nearly every load. Greedy bot games on some of the loads
// measure how often a plain player meets the stuck screen; the solver's positions visited measure
// how much search a deal needs. Owns a headless engine and the board for its lifetime: one per
// process.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levelcommon/LevelFault.h"

#include <nlohmann/json_fwd.hpp>

class DealFairness {
public:
    struct Options {
        /// Holds Resources/ (the board's templates) and, unless `levelFolder` is given, StreamingAssets/.
        std::string assetsDir;
        /// Where the level files are read from; empty for the assets' StreamingAssets/.
        std::string levelFolder;
        /// Loads per level, and per way a prologue level is dealt (before and after the prologue is won).
        int loads = 200;
        /// The prologue's last level: the player's progress changes the deal of the levels up to it.
        int prologueLevelNum = 10;
        /// Solver positions per deal; 0 for the solver's own budget.
        long budget = 0;
        /// Greedy bot games, on the first loads.
        int botGames = 0;
        /// Stop once the level can no longer reach `fairShare`: a refused level need not be loaded to the end.
        bool stopWhenRefused = false;
        double fairShare = 0.99;
    };

    struct Figures {
        int level = 0;
        int tiles = 0;
        int layers = 0;
        int loads = 0;
        int proven = 0;      // deals the solver proved solvable
        int unsolvable = 0;  // deals proven impossible
        int unknown = 0;     // deals past the solver's budget
        long nodes = 0;      // solver positions, summed over the loads
        long maxNodes = 0;
        int botGames = 0;
        int botStuckGames = 0;  // greedy games that met a position without a free pair at least once

        double ProvenShare() const { return loads > 0 ? static_cast<double>(proven) / loads : 0.0; }
        double MeanNodes() const { return loads > 0 ? static_cast<double>(nodes) / loads : 0.0; }
        double StuckShare() const { return botGames > 0 ? static_cast<double>(botStuckGames) / botGames : 0.0; }
    };

    explicit DealFairness(Options options);
    ~DealFairness();
    DealFairness(const DealFairness&) = delete;
    DealFairness& operator=(const DealFairness&) = delete;

    /// Loads `level` with seeds 1 to `loads`. Throws std::runtime_error when the level does not load.
    Figures Measure(int level);

    /// Whether `proven` of `loads` reaches `share` (0.99: at least 198 of 200). No loads is never fair.
    static bool Fair(int proven, int loads, double share);
    /// The proven loads of `loads` that reach `share`.
    static int Needed(int loads, double share);
    bool Fair(const Figures& figures) const { return Fair(figures.proven, figures.loads, _options.fairShare); }
    /// The fault of a level whose figures fall short of `share`; none for a fair one.
    static std::optional<LevelTools::LevelFault> Refusal(const Figures& figures, double share);

    /// Every level of `levels` measured, spread over `jobs` worker processes (each with its own board).
    static std::vector<Figures> MeasureAll(const std::vector<int>& levels, const Options& options, int jobs);

    static nlohmann::json ToJson(const Figures& figures);
    static Figures FromJson(const nlohmann::json& json);

private:
    struct Board;
    Options _options;
    std::unique_ptr<Board> _board;
};
