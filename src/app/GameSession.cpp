/*
 * Sets up the process-wide state of one run in a fixed order: data folder and its lock, log,
 * preferences, seed, asset folders, and then the start scene that relies on them. The destructor
 * and a failed scene build share Undo, which takes that state down again.
 */
#include "app/GameSession.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "app/DesktopShortcuts.h"
#include "app/GameManager.h"
#include "board/CardManager.h"
#include "data/GameConfig.h"
#include "engine/DataFolderLock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "framework/AssetPathManager.h"
#include "framework/SingletonRegistry.h"

GameSession::GameSession(Engine& engine, const GameOptions& options, std::ostream& err) {
    // With the error code a failure is reported here instead of thrown by the library, and a
    // folder that already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) throw std::runtime_error("cannot create the data folder " + options.dataDir + ": " + ec.message());
    // Taken before any file of the folder is opened, and let go after the last commit.
    _lock = std::make_unique<DataFolderLock>(options.dataDir);
    // Only a lock held by another game stops the start; when it cannot be taken for another
    // reason, the run goes on without it after a note.
    if (_lock->TakenByAnother()) throw std::runtime_error(_lock->Error() + "; close that game first (nothing was changed)");
    if (!_lock->Held()) err << "pagoda: " << _lock->Error() << "; running without the data folder's lock\n";
    if (!Log::OpenFile(options.dataDir + "/pagoda.log"))
        err << "pagoda: cannot open " << options.dataDir << "/pagoda.log; logging to stderr only\n";
    PreferenceStore::Open(options.dataDir);
    if (options.seed) Random::SetFixedSeed(*options.seed);
    // The generated pictures and sounds first, then the templates shipped in the repository.
    if (!options.mediaDir.empty()) Resources::AddRoot(options.mediaDir);
    Resources::AddRoot(options.assetsDir + "/Resources");
    auto& paths = VantorFramework::AssetPathManager::Instance();
    paths.SetStreamingAssetsPath(options.assetsDir + "/StreamingAssets");
    paths.SetPersistentDataPath(options.dataDir);
    try {
        _manager = &GameApp::BuildStartScene(engine.GetScene(), options.assetsDir);
        GameConfig& config = GameConfig::Instance();
        // The overrides come after BuildStartScene, which sets up the configuration they replace.
        if (options.videoDelay) config.HouseVideoDelay = *options.videoDelay;
        if (options.videoLength) config.HouseVideoLength = *options.videoLength;
        if (options.noVideos) config.HouseVideoOff = true;
        // Here the tiles are drawn: a level whose faces have no picture is refused, and says so.
        CardManager::Instance().RequireFacePictures = true;
        engine.GetScene().CreateNode("DesktopShortcuts")->AddComponent<DesktopShortcuts>();
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the clean-up is called
        // here; the lock member is released afterwards, during unwinding.
        Undo();
        throw;
    }
}

GameSession::~GameSession() { Undo(); }

void GameSession::Undo() {
    VantorFramework::Base::SingletonRegistry::ResetAll();
    Resources::Reset();
    PreferenceStore::CloseCurrent();
    // Done whether or not a seed was given, so that a fixed seed does not carry over into the next
    // session in this process.
    Random::SetFixedSeed(std::nullopt);
    Log::OpenFile("");
}
