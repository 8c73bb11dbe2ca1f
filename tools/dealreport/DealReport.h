// The deal report's measurements for one level: over a number of seeds, how many loaded deals the
// exact solver proves solvable and how long it takes, and how often a greedy and a random bot get
// stuck, for the game's own deal (the layered shuffle and the pre-simulation that end a load) and
// for the loader's plain random deal on the same layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class BoardRig;

class DealReport {
public:
    struct Bot {
        int games = 0;
        int stuckGames = 0;   // games stuck at least once
        int stuck = 0;        // positions without a free pair, summed over the games
        int stuckScreens = 0; // stuck screens the board asked for, summed
        int hiddenStuck = 0;  // stuck positions where the only pairs were hidden from sight
        int won = 0;
        int gaveUp = 0;       // games the shuffle did not get out of being stuck (the bot's cap of shuffles)
        int stuckGivenUp = 0; // stuck positions in those games
        int missedTaps = 0;
        long frames = 0;
        int stuckLoops = 0;   // games where a shuffle left no free pair, so the stuck screen came straight back
        int deadShuffles = 0; // such shuffles, summed
    };
    /// One way of dealing a level.
    struct Deals {
        int deals = 0;
        int solvable = 0;
        int unsolvable = 0;
        int unknown = 0;
        std::vector<double> solveMs;
        Bot greedy;
        Bot random;
    };
    struct Level {
        int level = 0;
        int tiles = 0;
        Deals ours;   // the game's load: layered shuffle and pre-simulation
        Deals plain;  // the loader's random deal alone
    };
    struct Options {
        int seeds = 50;
        long budget = 0;  // solver nodes per deal; 0 for the solver's default
        bool bots = true;
    };

    DealReport(BoardRig& rig, Options options) : _rig(rig), _options(options) {}

    /// Loads the level seeds × 2 × 2 times (each deal once per bot) and plays it through.
    Level Measure(int level);

    static nlohmann::json ToJson(const Level& level);
    static Level FromJson(const nlohmann::json& json);

private:
    void MeasureDeals(int level, bool ours, Deals& deals, int& tiles);

    BoardRig& _rig;
    Options _options;
};
