// A player made of code: it plays the live board through a BoardRig the way a person would. It
// sees only what the screen shows (which tiles are free, their faces, the layout), picks a pair by
// its policy, taps both tiles, asks for a shuffle when no pair is left (as the stuck screen's free
// shuffle does), and now and then asks for a hint or takes a move back. Its own random stream is
// apart from the game's, so it never changes the game's draws.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

class BaseCard;
class Camera;
class BoardRig;

class BotPlayer {
public:
    enum class Policy {
        Random,  // any free pair, uniformly
        Greedy,  // the free pair whose removal frees the most tiles; ties at random
    };
    enum class Taps {
        Input,   // mouse press and release at the tile's screen point, through the engine's input
        Direct,  // the touch-end handler called with the tile's screen point, no input frames
    };

    struct Options {
        Policy policy = Policy::Greedy;
        Taps taps = Taps::Direct;
        double hintChance = 0;   // per move, ask for a hint first
        double undoChance = 0;   // per move, take it back once its flight allows
        double shuffleChance = 0;  // per move, press the shuffle button first, as a player may without being stuck
        /// Time between a match and the next tap, at least one frame. Flights overlap when it is
        /// shorter than a flight; the bot also waits whenever it must (for a gang, a shuffle, or
        /// the last flight before the board tells victory or stuck).
        double thinkSeconds = 0;
        int maxShuffles = 40;    // a game still stuck after this many shuffles is given up
        int maxMoves = 2000;     // pairs, undone ones included
        int maxMissedTaps = 50;
        std::uint32_t seed = 1;
    };

    struct Game {
        bool won = false;
        bool gaveUp = false;
        int moves = 0;         // pairs the bot matched
        int stuck = 0;         // positions where the bot saw no free pair it could tap
        int hiddenStuck = 0;   // of those, positions where the board had a pair, hidden from sight
        int stuckScreens = 0;  // times the board asked for the stuck screen
        int shuffles = 0;
        int deadShuffles = 0;  // shuffles that left tiles but no free pair: the stuck screen again
        int hints = 0;
        int undos = 0;
        int missedTaps = 0;    // taps that did not select or match the tile aimed at
        int frames = 0;
    };

    BotPlayer(BoardRig& rig, Options options);

    /// Plays the loaded level to its end: won, or given up.
    Game Play();
    /// Called after every move and every shuffle, with the board settled enough to be looked at.
    std::function<void()> AfterMove;

private:
    struct Pair {
        BaseCard* a;
        BaseCard* b;
    };
    /// The free tiles the player can tap and that have a free tile to pair with, each with a point
    /// where it shows.
    std::vector<BaseCard*> FreeTiles();
    std::vector<Pair> FreePairs();
    std::optional<Vector2> TapPoint(const BaseCard& tile);
    Camera* MainCamera();
    Pair Choose(const std::vector<Pair>& pairs);
    int FreedBy(const Pair& pair) const;
    void Tap(const BaseCard& tile);
    void Frame();
    void FramesUntil(const std::function<bool()>& done, double maxSeconds);
    void Wait(double seconds);
    bool Chance(double p);

    BoardRig& _rig;
    Options _options;
    Ref<Camera> _camera;             // the main camera, looked up once: finding it walks the scene
    std::vector<BaseCard*> _blocked;  // the blocked tiles, while the greedy policy weighs its pairs
    std::vector<std::pair<BaseCard*, Vector2>> _tapPoints;  // this turn's free tiles and where to tap them
    std::unordered_map<const BaseCard*, int> _visibleSpot;   // a spot of each tile seen unhidden
    std::mt19937 _rng;
    Game _game;
};
