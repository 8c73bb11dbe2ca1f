// The real window under a virtual X display: the test runs itself again under xvfb-run, the
// second run opens the window with the renderer the machine calls for, then with GL (Mesa on Xvfb)
// and with SDL's software renderer, shows tiles for two
// seconds (drawn once, as nothing moves), reads the frame back, checks it shows the board, and
// quits; and, with no window manager there, fullscreen toggles back and forth with every frame
// drawn for the real window; a frame redrawn in part in the real window looks as the frame drawn
// whole. Skipped where xvfb-run is not installed (scripts/install-deps installs it with
// PAGODA_TEST_TOOLS=1).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SdlScene.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/GraphicsDevices.h"
#include "engine/sdl/RetainedFrame.h"
#include "engine/sdl/SdlApp.h"

extern char** environ;

using namespace sdltest;

namespace {
constexpr const char* CHILD_FLAG = "PAGODA_WINDOW_SMOKE_CHILD";

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    std::error_code ec;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / name, ec)) return (std::filesystem::path(dir) / name).string();
    return {};
}
/// Runs this test executable again under a virtual X display (no window manager), with the
/// child flag set and only the tests matched by `filter`.
void RunUnderXvfb(const std::string& filter) {
    std::string xvfb = FindProgram("xvfb-run");
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The graphics stack under the window (D-Bus, Mesa's driver, unloaded before the process
    // ends) keeps a few hundred bytes to the end, which LeakSanitizer cannot even name; the leak
    // check is left to the other tests, which run the same window code on SDL's dummy driver.
    std::vector<std::string> args = {xvfb, "-a", "-s", "-screen 0 1280x1024x24", "env", std::string(CHILD_FLAG) + "=1",
                                     "SDL_VIDEODRIVER=x11", "LSAN_OPTIONS=detect_leaks=0", self, "--gtest_filter=" + filter};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, xvfb.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the windowed run was killed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the windowed run failed; its output is above";
}
}  // namespace

TEST(WindowSmoke, RealWindowUnderXvfbDrawsTheBoardAndQuitsCleanly) {
    if (std::getenv(CHILD_FLAG)) {
        // The run inside the virtual display.
        Resources::AddRoot(PAGODA_MEDIA_DIR);
        using Renderer = SdlAppOptions::Renderer;
        for (Renderer renderer : {Renderer::Automatic, Renderer::Hardware, Renderer::Software}) {
            SdlAppOptions options;
            options.audio = false;
            options.renderer = renderer;
            SdlApp app(options);
            SCOPED_TRACE(app.RendererName());
            std::printf("window smoke: renderer %s, screen %dx%d\n", app.RendererName().c_str(), app.GetEngine().App().screenWidth,
                        app.GetEngine().App().screenHeight);
            if (renderer == Renderer::Software) {
                EXPECT_EQ(app.RendererName(), "software");
            }
            if (renderer == Renderer::Automatic && !std::getenv("SDL_RENDER_DRIVER")) {
                EXPECT_EQ(app.RendererName() == "software", !GraphicsDevices::Present())
                    << "GL on a graphics device, SDL's software renderer without one";
            }
            AddCamera(app.GetScene(), 4);
            for (int i = 0; i < 12; ++i)
                AddSprite(app.GetScene(), Resources::LoadSprite("Faces/" + std::to_string(i)), {-1.71f + 1.14f * (i % 4), 1.52f - 1.52f * (i / 4), 0}, i);
            app.RunFor(2.0);
            // Nothing moves: the board is drawn once (and again if the window is uncovered).
            EXPECT_GE(app.FramesPresented(), 1);
            EXPECT_LE(app.FramesPresented(), 3);
            std::vector<std::uint8_t> rgba;
            int w = 0, h = 0;
            ASSERT_TRUE(app.ReadPixels(rgba, w, h));
            std::set<std::uint32_t> colours;
            for (std::size_t i = 0; i < rgba.size(); i += 4) colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
            EXPECT_GT(colours.size(), 100u) << "tiles, faces and background, not a blank window";
            // The lower part of a face in the middle row, below its symbol, is ivory, not jade.
            const float perUnit = static_cast<float>(h) / 8;
            int x = static_cast<int>(w / 2 + 0.57f * perUnit), y = static_cast<int>(h / 2 + 0.6f * perUnit);
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            EXPECT_GT(p[0] + p[1] + p[2], 3 * 200) << "a tile face where the board is";
            Application::Quit();
            EXPECT_FALSE(app.Frame());
            Resources::Reset();  // the next window loads its pictures afresh
            Resources::AddRoot(PAGODA_MEDIA_DIR);
        }
        Resources::Reset();
        return;
    }

    RunUnderXvfb("WindowSmoke.*");
}

TEST(WindowWithoutWindowManager, FullscreenCoversTheDisplayAndEveryFrameIsDrawnForTheRealWindow) {
    if (std::getenv(CHILD_FLAG)) {
        // Xvfb alone: no window manager grants fullscreen, so SDL's own idea of the window's size
        // cannot be trusted after a request.
        SdlAppOptions options;
        options.audio = false;
        options.renderer = SdlAppOptions::Renderer::Hardware;
        SdlApp app(options);
        auto real = [&] {
            std::pair<int, int> size;
            app.WindowSize(size.first, size.second);
            return size;
        };
        auto drawnFor = [&] { return std::pair{app.GetEngine().App().screenWidth, app.GetEngine().App().screenHeight}; };
        app.RunFor(0.3);
        const std::pair<int, int> windowed = real();
        EXPECT_EQ(drawnFor(), windowed);
        for (int toggle = 1; toggle <= 4; ++toggle) {
            SCOPED_TRACE(testing::Message() << "F11 number " << toggle);
            app.ToggleFullscreen();
            app.RunFor(0.5);
            EXPECT_EQ(app.IsFullscreen(), toggle % 2 == 1);
            EXPECT_EQ(drawnFor(), real()) << "the frame is drawn for the window as it is";
            if (toggle % 2 == 1) EXPECT_GT(real().first, windowed.first) << "over the whole display";
            else EXPECT_EQ(real(), windowed) << "back to the window it was";
        }
        Application::Quit();
        EXPECT_FALSE(app.Frame());
        return;
    }
    RunUnderXvfb("WindowWithoutWindowManager.*");
}

TEST(WindowKeepsItsFrame, ChangesRedrawnInPartInTheRealWindowLookAsTheWholeFrame) {
    if (std::getenv(CHILD_FLAG)) {
        Resources::AddRoot(PAGODA_MEDIA_DIR);
        for (auto renderer : {SdlAppOptions::Renderer::Hardware, SdlAppOptions::Renderer::Software}) {
            SdlAppOptions options;
            options.audio = false;
            options.renderer = renderer;
            SdlApp app(options);
            SCOPED_TRACE(app.RendererName());
            const char* kept[] = {"the window", "a texture", "nowhere"};
            std::printf("window kept frame: %s renderer, kept in %s\n", app.RendererName().c_str(),
                        kept[static_cast<int>(app.Retained().KeptIn())]);
            AddCamera(app.GetScene(), 4);
            std::vector<SpriteRenderer*> tiles;
            for (int i = 0; i < 12; ++i)
                tiles.push_back(&AddSprite(app.GetScene(), Resources::LoadSprite("Faces/" + std::to_string(i)),
                                           {-1.71f + 1.14f * (i % 4), 1.52f - 1.52f * (i / 4), 0}, i));
            app.RunFor(0.3);
            int partial = 0;
            for (int step = 0; step < 6; ++step) {
                // A tile steps across the board, another fades: a few frames each drawn in part.
                tiles[5]->GetNode().SetLocalPosition({-0.57f + 0.2f * static_cast<float>(step), 0.1f * static_cast<float>(step), 0});
                tiles[10]->SetColor({1, 1, 1, 1 - 0.15f * static_cast<float>(step)});
                app.GetEngine().RequestFrame();
                app.RunFor(0.05);
                partial += app.Retained().LastStats().kind == RetainedFrame::Kind::Partial;
            }
            EXPECT_GE(partial, 5) << "the frames were drawn in part";
            std::vector<std::uint8_t> shown, whole;
            int w = 0, h = 0;
            ASSERT_TRUE(app.ReadPixels(shown, w, h));  // nothing changed: the kept frame, as it is
            EXPECT_EQ(app.Retained().LastStats().kind, RetainedFrame::Kind::Same);
            app.Retained().Invalidate();
            ASSERT_TRUE(app.ReadPixels(whole, w, h));
            EXPECT_EQ(app.Retained().LastStats().kind, RetainedFrame::Kind::Whole);
            int differ = 0;
            int minX = w, minY = h, maxX = -1, maxY = -1, most = 0;
            for (std::size_t i = 0; i < shown.size(); i += 4) {
                const bool d = shown[i] != whole[i] || shown[i + 1] != whole[i + 1] || shown[i + 2] != whole[i + 2];
                differ += d;
                if (!d) continue;
                const int x = static_cast<int>(i / 4) % w, y = static_cast<int>(i / 4) / w;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
                for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(shown[i + c] - whole[i + c]));
            }
            EXPECT_EQ(differ, 0) << "pixels of the kept frame unlike the frame drawn whole, in " << minX << "," << minY << " to " << maxX
                                 << "," << maxY << ", by up to " << most;
            Application::Quit();
            EXPECT_FALSE(app.Frame());
            Resources::Reset();
            Resources::AddRoot(PAGODA_MEDIA_DIR);
        }
        Resources::Reset();
        return;
    }
    RunUnderXvfb("WindowKeepsItsFrame.*");
}
