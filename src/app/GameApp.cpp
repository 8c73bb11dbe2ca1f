#include "app/GameApp.h"

#include <cmath>
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "app/GameComponents.h"
#include "app/GameManager.h"
#include "board/CardManager.h"
#include "data/ConfigLoader.h"
#include "engine/Template.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessApp.h"
#include "framework/AssetPathManager.h"
#include "framework/SingletonRegistry.h"

namespace fs = std::filesystem;

namespace {
// Without a window the game still runs, headless, for this long.
constexpr double kDefaultRunSeconds = 2.0;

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
    // The configuration wakes with the scene: it may wipe the store before anything reads it.
    ConfigLoader::BuildConfigNode(scene, assetsDir + "/" + ConfigLoader::CONFIG_FILE);
    for (const char* path : {"Prefabs/Scene/MainCamera", "Prefabs/Scene/CardConfig", "Prefabs/Board/ObjectPool"}) {
        auto scenePart = Resources::LoadTemplate(path);
        if (!scenePart) throw std::runtime_error(std::string("the start scene needs the template ") + path);
        Instantiate(*scenePart);
    }
    Node* node = scene.CreateNode("GameManager");
    return *node->AddComponent<GameManager>();
}

int GameApp::Run(std::ostream& out, std::ostream& err) {
    if (_options.screenshot) {
        err << "pagoda: screenshots need the SDL backend, which is not built yet\n";
        return kExitNoScreenshot;
    }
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
    Resources::AddRoot(_options.assetsDir + "/Resources");

    double seconds = _options.after;
    if (!_options.headless) {
        err << "pagoda: the windowed backend is not built yet; running headless for " << kDefaultRunSeconds << " s\n";
        seconds = kDefaultRunSeconds;
    }

    int frames = 0;
    int frameRate = 0;
    int tilesOnBoard = 0;
    {
        HeadlessApp app;
        auto& paths = VantorFramework::AssetPathManager::Instance();
        paths.SetStreamingAssetsPath(_options.assetsDir + "/StreamingAssets");
        paths.SetPersistentDataPath(_options.dataDir);
        try {
            BuildStartScene(app.GetScene(), _options.assetsDir);
        } catch (const std::exception& e) {
            err << "pagoda: " << e.what() << "\n";
            VantorFramework::Base::SingletonRegistry::ResetAll();
            return 1;
        }
        // Frames at the rate the game asked for when it woke, counted from the time asked for
        // (a sum of float steps would drift by a frame).
        frameRate = app.GetEngine().App().targetFrameRate;
        if (frameRate <= 0) frameRate = 60;  // "as fast as possible" still needs a step here
        app.SetFrameStep(1.0f / static_cast<float>(frameRate));
        frames = static_cast<int>(std::ceil(seconds * frameRate - 1e-6));
        for (int i = 0; i < frames; ++i) {
            app.Frame();
            // Until the menus exist a level asked for opens straight after start-up.
            if (i == 0 && _options.level) CardManager::Instance().LoadAllCards(*_options.level);
        }
        if (_options.level) tilesOnBoard = CardManager::Instance().CardsOnBoard();
        // Singletons go first, while the engine their components live in still runs.
        VantorFramework::Base::SingletonRegistry::ResetAll();
    }

    out << "pagoda: ran " << frames << " frames (" << seconds << " s at " << frameRate << " fps) headless";
    if (_options.level) out << "; level " << *_options.level << " holds " << tilesOnBoard << " tiles";
    if (_options.seed) out << "; seed " << *_options.seed;
    out << "; data in " << _options.dataDir << "\n";
    return 0;
}
