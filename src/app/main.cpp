// The `pagoda` command line: options to a GameApp run.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <limits>

#include "app/AssetLocator.h"
#include "app/GameApp.h"
#if PAGODA_WEB
#include <memory>

#include "engine/web/WebPage.h"
#endif
#include "framework/AssetPathManager.h"

int main(int argc, char** argv) {
    CLI::App cli{"Pagoda, a layered tile-matching puzzle game"};
    cli.set_version_flag("--version", "pagoda " PAGODA_VERSION);

    GameOptions options;
    // Set before the options are declared, because capture_default_str on --data-dir copies the
    // value held at that moment into the help text.
    options.dataDir = VantorFramework::AssetPathManager::DefaultDataFolder();
    std::string assetsDir;
    int level = 0;
    std::uint32_t seed = 0;
    std::string screenshot;

    // The option pointer is kept so that, after parsing, a level that was given can be told from
    // the initial 0. The upper bound is that of int, so whether such a level exists is not decided
    // here.
    auto* levelOpt = cli.add_option("--level", level, "Open this level")->type_name("N")->check(CLI::Range(1, std::numeric_limits<int>::max()));
    auto* seedOpt = cli.add_option("--seed", seed, "Fix the random seed, for a replayable game")
                        ->type_name("N")
                        ->check(CLI::Range(std::uint32_t{0}, std::numeric_limits<std::uint32_t>::max()));
    cli.add_option("--data-dir", options.dataDir, "Folder for preferences, log and event files")
        ->type_name("DIR")
        ->capture_default_str();
    cli.add_option("--assets-dir", assetsDir, "Folder holding the game's files (levels, templates, art, sounds)")
        ->type_name("DIR");
    cli.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen");
    cli.add_flag("--headless", options.headless, "Run without a window");
    cli.add_flag("--startup-report", options.startupReport,
                 "Print how long start-up took, phase by phase, as the first frames reach the screen");
    auto* shotOpt = cli.add_option("--screenshot", screenshot, "Save a picture of the screen to FILE after --after seconds")
                       ->type_name("FILE");
    cli.add_option("--after", options.after, "Seconds to run before the screenshot (or before a headless run ends)")
        ->type_name("SECONDS")
        ->check(CLI::Validator(
            [](std::string& text) {
                // A range check alone lets "nan" through: every comparison with it is false.
                double seconds = std::strtod(text.c_str(), nullptr);
                // CLI11 takes an empty string as a pass and any other as the error message. Text
                // such as "abc" converts to 0 and passes here; the range check that follows has to
                // read it as a number and refuses it. "inf" and an overflowing "1e999" both become
                // infinity and stop here.
                return std::isfinite(seconds) ? std::string() : std::string("not a finite number: " + text);
            },
            "FINITE"))
        ->check(CLI::Range(0.0, GameApp::MAX_AFTER_SECONDS))
        ->capture_default_str();

    float videoDelay = 0, videoLength = 0;
    auto* videoDelayOpt = cli.add_option("--video-delay", videoDelay, "Seconds until a rewarded video is ready")
                              ->type_name("SECONDS")
                              ->check(CLI::Range(0.0, 3600.0));
    auto* videoLengthOpt = cli.add_option("--video-length", videoLength, "Seconds a rewarded video runs")
                               ->type_name("SECONDS")
                               ->check(CLI::Range(0.0, 600.0));
    cli.add_flag("--no-videos", options.noVideos, "Never have a rewarded video ready");

    int autoplay = 0;
    auto* autoplayOpt = cli.add_option("--autoplay", autoplay, "Let the demo player play N levels through the screens, a line per level")
                            ->type_name("N")
                            ->check(CLI::Range(1, 10000));

    // The macro returns from main when parsing ends early, for --help and --version as well as for
    // a bad argument, so nothing below runs with half-read options.
    CLI11_PARSE(cli, argc, argv);
    // An option converts to true only if it was on the command line. Copying under that test keeps
    // "not given" apart from a given zero: --seed 0 fixes the seed at 0, while no --seed leaves
    // options.seed as GameOptions made it.
    if (*autoplayOpt) options.autoplay = autoplay;
    if (*videoDelayOpt) options.videoDelay = videoDelay;
    if (*videoLengthOpt) options.videoLength = videoLength;
    if (*levelOpt) options.level = level;
    if (*seedOpt) options.seed = seed;
    if (*shotOpt) options.screenshot = screenshot;

    try {
        // The generated art and sounds travel inside the assets folder's Resources/.
        options.assetsDir = AssetLocator::Find(AssetLocator::ForThisProcess(assetsDir, argv[0]));
#if PAGODA_WEB
        // The page's storage answers asynchronously: the game starts once the saved record is
        // back, and lives as long as the page.
        static std::unique_ptr<GameApp> game;
        // The options are captured by copy because the callback may run after main has returned
        // and its locals are gone; mutable lets the callback move its copy into the game.
        WebPage::Start(options.dataDir, [options]() mutable {
            // The static pointer keeps the game alive after this callback returns.
            game = std::make_unique<GameApp>(std::move(options));
            if (game->Run(std::cout, std::cerr) != 0) std::cerr << "pagoda: the game could not start\n";
        });
        return 0;
#else
        // The temporary lives until Run has returned, so its destructor runs before main ends and
        // the result of Run becomes the exit code.
        return GameApp(std::move(options)).Run(std::cout, std::cerr);
#endif
    } catch (const std::exception& e) {
        std::cerr << "pagoda: " << e.what() << "\n";
        return 1;
    }
}
