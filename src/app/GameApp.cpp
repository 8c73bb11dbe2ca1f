#include "app/GameApp.h"

#include <algorithm>
#include <fmt/format.h>

#include <cmath>
#include <iostream>
#include <ostream>
#include <stdexcept>

#include "app/GameComponents.h"
#include "app/AutoPlayer.h"
#include "app/GameManager.h"
#include "app/GameSession.h"
#include "app/StopSignals.h"
#include "board/CardManager.h"
#include "data/ConfigLoader.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlApp.h"
#include "engine/ui/UiComponents.h"
#include "framework/GameViewResolution.h"
#include "framework/ShowFPS.h"
#include "screens/PauseOnLeave.h"
#include "screens/ScreenComponents.h"
#include "services/NotificationManager.h"
#include "services/ServicePlatforms.h"
#if PAGODA_WEB
#include "app/ScreenProbe.h"
#include "engine/PreferenceStore.h"
#include "engine/web/WebPage.h"
#else
#include "services/desktop/DesktopNotifier.h"
#endif

GameManager& GameApp::BuildStartScene(Scene& scene, const std::string& assetsDir) {
    RegisterGameComponents();
    ui::RegisterUiComponents();
    RegisterScreenComponents();
    ComponentRegistry::Register<ShowFPS>("ShowFPS");
    // The configuration wakes with the scene: it may wipe the store before anything reads it.
    ConfigLoader::BuildConfigNode(scene, assetsDir + "/" + ConfigLoader::CONFIG_FILE);
    for (const char* path : {"Prefabs/Scene/MainCamera", "Prefabs/Scene/CardConfig", "Prefabs/Board/ObjectPool",
                             "Scenes/UIRoot"}) {
        auto scenePart = Resources::LoadTemplate(path);
        if (!scenePart) throw std::runtime_error(std::string("the start scene needs the template ") + path);
        Instantiate(*scenePart);
    }
    // The reminders are a scene component of their own; creating it cancels what a previous run
    // left pending.
    scene.CreateNode("NotificationManager")->AddComponent<NotificationManager>();
    // The screens' reference resolution follows the screen from the first frame on.
    scene.CreateNode("GameViewResolution")->AddComponent<GameViewResolution>();
    // Escape and the window losing focus pause a level being played.
    scene.CreateNode("PauseOnLeave")->AddComponent<PauseOnLeave>();
    Node* node = scene.CreateNode("GameManager");
    return *node->AddComponent<GameManager>();
}

double GameApp::Elapsed() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _started).count();
}

int GameApp::Run(std::ostream& out, std::ostream& err) {
    _started = std::chrono::steady_clock::now();
    // NaN passes every range check and makes no frame count.
    if (!std::isfinite(_options.after) || _options.after < 0 || _options.after > MAX_AFTER_SECONDS) {
        err << "pagoda: --after takes a number of seconds from 0 to " << MAX_AFTER_SECONDS << ", not " << _options.after << "\n";
        return 2;
    }
    return _options.headless || _options.screenshot ? RunHeadless(out, err) : RunWindow(out, err);
}

std::unique_ptr<GameSession> GameApp::StartSession(Engine& engine, std::ostream& err) {
    try {
        return std::make_unique<GameSession>(engine, _options, err);
    } catch (const std::exception& e) {
        err << "pagoda: " << e.what() << "\n";
        return nullptr;
    }
}

void GameApp::OpenFirstLevel(GameSession& session) {
    // A level asked for on the command line is entered from the main menu, as a tap would.
    if (_options.level) session.Manager().EnterGame(*_options.level);
}

namespace {
/// Game time a headless demo may take per level before it is called stuck.
constexpr double kAutoplaySecondsPerLevel = 600;
}  // namespace

int GameApp::RunHeadless(std::ostream& out, std::ostream& err) {
    int frames = 0;
    int frameRate = 0;
    int tilesOnBoard = 0;
    std::string loadError;
    int stoppedBy = 0;
    {
        StopSignals stop;
        HeadlessApp app;
        auto session = StartSession(app.GetEngine(), err);
        if (!session) return 1;
        // Frames at the rate the game asked for when it woke, counted from the time asked for
        // (a sum of float steps would drift by a frame).
        frameRate = app.GetEngine().App().targetFrameRate;
        if (frameRate <= 0) frameRate = 60;  // "as fast as possible" still needs a step here
        app.SetFrameStep(1.0f / static_cast<float>(frameRate));
        frames = static_cast<int>(std::ceil(_options.after * frameRate - 1e-6));
        AutoPlayer* player = nullptr;
        if (_options.autoplay) {
            player = app.GetScene().CreateNode("AutoPlayer")->AddComponent<AutoPlayer>();
            player->Setup(*_options.autoplay, out, _options.seed.value_or(1));
            frames = static_cast<int>(kAutoplaySecondsPerLevel * frameRate) * std::max(*_options.autoplay, 1);
        }
        for (int i = 0; i < frames; ++i) {
            if ((stoppedBy = StopSignals::Requested()) != 0) break;
            app.Frame();
            if (i == 0) OpenFirstLevel(*session);
            if (player && player->Done()) {
                frames = i + 1;
                break;
            }
        }
        if (player && !player->Done()) {
            err << "pagoda: the demo player did not finish its " << *_options.autoplay << " levels\n";
            return 1;
        }
        tilesOnBoard = CardManager::Instance().CardsOnBoard();
        loadError = CardManager::Instance().LoadError();
        std::string error;
        bool saved = stoppedBy != 0 || !_options.screenshot || SaveScreenshot(app.GetEngine(), *_options.screenshot, error);
        session.reset();  // while the engine its components live in still runs
        if (stoppedBy != 0) {
            // What the frames stored was committed as the session closed the store.
            err << "pagoda: stopped by signal " << stoppedBy << "\n";
            return 128 + stoppedBy;
        }
        if (!saved) {
            err << "pagoda: " << error << "\n";
            return 1;
        }
    }
    if (!loadError.empty()) {
        // The picture, when asked for, shows the notice; the run itself failed.
        err << "pagoda: level " << _options.level.value_or(1) << " could not be loaded: " << loadError << "\n";
        return 1;
    }

    out << "pagoda: ran " << frames << " frames (" << static_cast<double>(frames) / frameRate << " s at " << frameRate << " fps) headless";
    if (_options.level) out << "; level " << *_options.level << " holds " << tilesOnBoard << " tiles";
    if (_options.seed) out << "; seed " << *_options.seed;
    if (_options.screenshot) out << "; picture in " << *_options.screenshot;
    out << "; data in " << _options.dataDir << "\n";
    return 0;
}

int GameApp::RunWindow(std::ostream& out, std::ostream& err) {
    SdlAppOptions window;
    window.fullscreen = _options.fullscreen;
#if PAGODA_WEB
    window.pacedByHost = true;          // the browser's animation frames pace the loop
    window.syntheticTouchMouse = false;  // a tap is a touch, not also a click
    WebPage::ViewportSize(window.width, window.height);
    if (window.width <= 0 || window.height <= 0) window.width = 540, window.height = 960;
#endif
    std::unique_ptr<SdlApp> app;
    try {
        app = std::make_unique<SdlApp>(window);
    } catch (const std::exception& e) {
        err << "pagoda: no window could be opened (" << e.what() << "); try --headless\n";
        return 1;
    }
    // The game's colours at once; the scene is built behind them.
    app->PresentBackdrop();
    const double windowOpen = Elapsed();
    if (_options.startupReport) out << fmt::format("pagoda: first frame {:.0f} ms after start (the backdrop)", windowOpen) << std::endl;
    // In a window at most half the layout's height the pictures are shown at half size or less:
    // the atlas keeps them so.
    app->Renderer().SetArtHeight(static_cast<int>(GameViewResolution::DESIGN_HEIGHT));
#if PAGODA_WEB
    // A phone browser: touch input, addresses in a new tab, reminders only in the log (a page
    // cannot wake itself once it is closed).
    Application::State().platform = RuntimePlatform::WebGLPlayer;
    Application::State().urlOpener = WebPage::OpenUrl;
    WebPage::SetProbe(ScreenProbe::Json);
#else
    // Reminders reach the desktop only from a real window: a headless run never leaves them behind.
    ServicePlatforms::Instance().SetNotifications(
        std::make_shared<DesktopNotifier>(DesktopNotifier::FindHelper(PAGODA_NOTIFY_DIR), _options.dataDir + "/reminders"));
#endif
    auto session = StartSession(app->GetEngine(), err);
    if (!session) return 1;
#if PAGODA_WEB
    PreferenceStore::Current().OnCommitted = WebPage::DataWritten;  // each commit goes back to the page's storage
#endif
    AutoPlayer* player = nullptr;
    if (_options.autoplay) {
        player = app->GetEngine().GetScene().CreateNode("AutoPlayer")->AddComponent<AutoPlayer>();
        player->Setup(*_options.autoplay, std::cout, _options.seed.value_or(1));
        player->quitWhenDone = true;
    }
    const double sceneBuilt = Elapsed();
    if (_options.startupReport)
        app->SetFirstFrameHook([this, &out, windowOpen, sceneBuilt] {
            double now = Elapsed();
            out << fmt::format("pagoda: first game frame {:.0f} ms after start (window and backdrop {:.0f}, data and start scene {:.0f}, "
                               "its frame {:.0f})",
                               now, windowOpen, sceneBuilt - windowOpen, now - sceneBuilt)
                << std::endl;
        });
    app->Frame();  // the modules come up in the first frame
    OpenFirstLevel(*session);
#if PAGODA_WEB
    // The browser calls the frames from here on; the window and the game live as long as the page.
    std::shared_ptr<SdlApp> page(std::move(app));
    std::shared_ptr<GameSession> game(std::move(session));
    WebPage::RunMainLoop([page, game] { page->Frame(); });
    return 0;
#else
    int status = app->Run();
    session.reset();
    return status;
#endif
}
