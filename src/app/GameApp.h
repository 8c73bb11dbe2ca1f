// The application as the command line starts it: prepares the data folder (log file, preference
// store), the resource and streaming-assets folders and the random seed, builds the start scene
// and runs frames. There is no window backend yet, so every run is headless.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

class GameManager;
class Scene;

struct GameOptions {
    std::optional<int> level;             // the level to open (takes effect once the board exists)
    std::optional<std::uint32_t> seed;    // fixes the random stream for a replayable run
    std::string dataDir;                  // preferences, log and event files; created if missing
    std::string assetsDir;                // the folder holding Resources/ and StreamingAssets/
    bool fullscreen = false;
    bool headless = false;
    std::optional<std::string> screenshot;
    double after = 2.0;                   // seconds of frames to run headless
};

class GameApp {
public:
    /// Exit status of a run asking for a screenshot, which needs the SDL backend.
    static constexpr int kExitNoScreenshot = 2;

    explicit GameApp(GameOptions options) : _options(std::move(options)) {}

    /// Runs the game; returns the process exit status. A one-line summary goes to `out`,
    /// diagnostics to `err`.
    int Run(std::ostream& out, std::ostream& err);

    /// The start scene: the configuration, the main camera, the board's tuning and object pool,
    /// and the application component. Throws when a part of it cannot be read.
    static GameManager& BuildStartScene(Scene& scene, const std::string& assetsDir);

private:
    GameOptions _options;
};
