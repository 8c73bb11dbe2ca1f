#include "app/GameApp.h"

#include <cmath>
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "app/DesktopShortcuts.h"
#include "app/GameComponents.h"
#include "app/GameManager.h"
#include "app/LoadFailureNotice.h"
#include "board/CardManager.h"
#include "data/ConfigLoader.h"
#include "data/GameConfig.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SdlApp.h"
#include "engine/ui/UiComponents.h"
#include "framework/AssetPathManager.h"
#include "framework/ShowFPS.h"
#include "framework/SingletonRegistry.h"
#include "services/NotificationManager.h"
#include "services/ServicePlatforms.h"
#include "services/desktop/DesktopNotifier.h"

namespace fs = std::filesystem;

namespace {
/// Undoes the process-wide set-up of a run, whatever way the run ends.
struct RunScope {
    ~RunScope() {
        Resources::Reset();
        PreferenceStore::CloseCurrent();
        Random::SetFixedSeed(std::nullopt);
        Log::OpenFile("");
    }
};
}  // namespace

GameManager& GameApp::BuildStartScene(Scene& scene, const std::string& assetsDir) {
    RegisterGameComponents();
    ui::RegisterUiComponents();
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
    Node* node = scene.CreateNode("GameManager");
    return *node->AddComponent<GameManager>();
}

int GameApp::Run(std::ostream& out, std::ostream& err) {
    std::error_code ec;
    fs::create_directories(_options.dataDir, ec);
    if (ec) {
        err << "pagoda: cannot create the data folder " << _options.dataDir << ": " << ec.message() << "\n";
        return 1;
    }

    RunScope scope;
    if (!Log::OpenFile(_options.dataDir + "/pagoda.log"))
        err << "pagoda: cannot open " << _options.dataDir << "/pagoda.log; logging to stderr only\n";
    PreferenceStore::Open(_options.dataDir);
    if (_options.seed) Random::SetFixedSeed(*_options.seed);
    // The generated pictures and sounds first, then the templates shipped in the repository.
    if (!_options.mediaDir.empty()) Resources::AddRoot(_options.mediaDir);
    Resources::AddRoot(_options.assetsDir + "/Resources");
    return _options.headless || _options.screenshot ? RunHeadless(out, err) : RunWindow(err);
}

bool GameApp::StartGame(Engine& engine, std::ostream& err) {
    auto& paths = VantorFramework::AssetPathManager::Instance();
    paths.SetStreamingAssetsPath(_options.assetsDir + "/StreamingAssets");
    paths.SetPersistentDataPath(_options.dataDir);
    try {
        BuildStartScene(engine.GetScene(), _options.assetsDir);
        GameConfig& config = GameConfig::Instance();
        if (_options.videoDelay) config.HouseVideoDelay = *_options.videoDelay;
        if (_options.videoLength) config.HouseVideoLength = *_options.videoLength;
        if (_options.noVideos) config.HouseVideoOff = true;
        engine.GetScene().CreateNode("DesktopShortcuts")->AddComponent<DesktopShortcuts>();
        engine.GetScene().CreateNode("LoadFailureNotice")->AddComponent<LoadFailureNotice>();
    } catch (const std::exception& e) {
        err << "pagoda: " << e.what() << "\n";
        VantorFramework::Base::SingletonRegistry::ResetAll();
        return false;
    }
    return true;
}

void GameApp::OpenFirstLevel() {
    // Until the menus exist the game opens a level straight after start-up.
    CardManager::Instance().LoadAllCards(_options.level.value_or(1));
}

int GameApp::RunHeadless(std::ostream& out, std::ostream& err) {
    int frames = 0;
    int frameRate = 0;
    int tilesOnBoard = 0;
    std::string loadError;
    {
        HeadlessApp app;
        if (!StartGame(app.GetEngine(), err)) return 1;
        // Frames at the rate the game asked for when it woke, counted from the time asked for
        // (a sum of float steps would drift by a frame).
        frameRate = app.GetEngine().App().targetFrameRate;
        if (frameRate <= 0) frameRate = 60;  // "as fast as possible" still needs a step here
        app.SetFrameStep(1.0f / static_cast<float>(frameRate));
        frames = static_cast<int>(std::ceil(_options.after * frameRate - 1e-6));
        for (int i = 0; i < frames; ++i) {
            app.Frame();
            if (i == 0 && (_options.level || _options.screenshot)) OpenFirstLevel();
        }
        tilesOnBoard = CardManager::Instance().CardsOnBoard();
        loadError = CardManager::Instance().LoadError();
        std::string error;
        bool saved = !_options.screenshot || SaveScreenshot(app.GetEngine(), *_options.screenshot, error);
        // Singletons go first, while the engine their components live in still runs.
        VantorFramework::Base::SingletonRegistry::ResetAll();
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

    out << "pagoda: ran " << frames << " frames (" << _options.after << " s at " << frameRate << " fps) headless";
    if (_options.level || _options.screenshot) out << "; level " << _options.level.value_or(1) << " holds " << tilesOnBoard << " tiles";
    if (_options.seed) out << "; seed " << *_options.seed;
    if (_options.screenshot) out << "; picture in " << *_options.screenshot;
    out << "; data in " << _options.dataDir << "\n";
    return 0;
}

int GameApp::RunWindow(std::ostream& err) {
    SdlAppOptions window;
    window.fullscreen = _options.fullscreen;
    std::unique_ptr<SdlApp> app;
    try {
        app = std::make_unique<SdlApp>(window);
    } catch (const std::exception& e) {
        err << "pagoda: no window could be opened (" << e.what() << "); try --headless\n";
        return 1;
    }
    // Reminders reach the desktop only from a real window: a headless run never leaves them behind.
    ServicePlatforms::Instance().SetNotifications(
        std::make_shared<DesktopNotifier>(DesktopNotifier::FindHelper(PAGODA_NOTIFY_DIR), _options.dataDir + "/reminders"));
    if (!StartGame(app->GetEngine(), err)) return 1;
    app->Frame();  // the modules come up in the first frame
    OpenFirstLevel();
    int status = app->Run();
    VantorFramework::Base::SingletonRegistry::ResetAll();
    return status;
}
