// The application as the command line starts it: a game session (data folder, preference store,
// resources, the start scene) in a window, or headless with a fixed frame step for screenshots,
// soak runs and tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

class Engine;
class GameManager;
class GameSession;
class Scene;

struct GameOptions {
    std::optional<int> level;             // the level to enter at start (the main menu when not given)
    std::optional<std::uint32_t> seed;    // fixes the random stream for a replayable run
    std::string dataDir;                  // preferences, log and event files; created if missing
    std::string assetsDir;                // the folder holding Resources/ and StreamingAssets/
    std::string mediaDir;                 // the generated pictures and sounds (searched first)
    bool fullscreen = false;
    bool headless = false;
    std::optional<std::string> screenshot;
    bool startupReport = false;           // print the start-up's phases as the first frames show
    double after = 2.0;                   // seconds of frames to run headless
    std::optional<int> autoplay;          // levels the demo player plays through the screens
    // The house videos, when not as configured.
    std::optional<float> videoDelay;      // seconds until a video is ready
    std::optional<float> videoLength;     // seconds a video runs
    bool noVideos = false;                // never a video: the "no video" paths
};

class GameApp {
public:
    /// The longest headless run (--after): one day.
    static constexpr double MAX_AFTER_SECONDS = 86400;

    explicit GameApp(GameOptions options) : _options(std::move(options)) {}

    /// Runs the game in a window, or headless (with --headless or --screenshot); returns the
    /// process exit status. A headless run prints a one-line summary to `out`; diagnostics go
    /// to `err`. With autoplay the demo player plays that many levels first (a headless run lasts
    /// until it is done, ignoring `after`) and prints a line per level to `out`.
    int Run(std::ostream& out, std::ostream& err);

    /// The start scene: the configuration, the main camera, the board's tuning and object pool,
    /// and the application component. Throws when a part of it cannot be read.
    static GameManager& BuildStartScene(Scene& scene, const std::string& assetsDir);

private:
    /// The session, or none with the reason written to `err`.
    std::unique_ptr<GameSession> StartSession(Engine& engine, std::ostream& err);
    void OpenFirstLevel(GameSession& session);
    int RunHeadless(std::ostream& out, std::ostream& err);
    int RunWindow(std::ostream& out, std::ostream& err);
    /// Milliseconds since Run began.
    double Elapsed() const;

    GameOptions _options;
    std::chrono::steady_clock::time_point _started;
};
