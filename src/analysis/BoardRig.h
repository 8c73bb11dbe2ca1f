// The board as the start scene and the shell set it up, without any screen, on a caller's engine
// (the headless one in tools, tests and benchmarks): the main camera, the board's tuning and its
// object pool from their templates, touch input, the board camera and the board itself. It loads
// a level as the game does, or with the loader's plain deal alone, and records which screens the
// board asks for (the stuck screen, the result screen).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CardManager;
class Engine;

class BoardRig {
public:
    struct Options {
        std::string assetsDir;      // holds Resources/ and StreamingAssets/
        /// Every flight, fade, tint and gang wait of the board's tuning at zero, for runs where only
        /// the rules matter. The shuffle's own one-second flights stay.
        bool zeroTimings = false;
    };

    /// Needs a fresh scene; the rig owns the process-wide singletons while it lives.
    BoardRig(Engine& engine, Options options);
    ~BoardRig();
    BoardRig(const BoardRig&) = delete;
    BoardRig& operator=(const BoardRig&) = delete;

    CardManager& Board();
    Engine& GetEngine() { return _engine; }

    /// The frame step: 1/100 s with the real timings, longer with zero timings, where nothing but
    /// the shuffle's flights takes time.
    float FrameStep() const { return _step; }
    void Frame();
    /// Frames until `seconds` have passed.
    void Step(double seconds);

    /// Loads a level as the game does, the layered deal and the pre-simulation included, with the
    /// random stream fixed to `seed`. Returns whether the load finished.
    bool Load(int level, std::uint32_t seed);
    /// The loader's plain random deal on the same layout: the level set up, the camera framed and
    /// the statuses computed, without the shuffle that ends a load.
    bool LoadPlainDeal(int level, std::uint32_t seed);

    /// Screens the board asked for since the last load, by path.
    const std::vector<std::string>& ScreensAsked() const { return _screens; }
    int TimesAsked(const std::string& path) const;

private:
    void Unload();

    Engine& _engine;
    Options _options;
    float _step = 0.01f;
    std::vector<std::string> _screens;
};
