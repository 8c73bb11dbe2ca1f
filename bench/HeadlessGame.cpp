#include "HeadlessGame.h"

#include <unistd.h>

#include <sstream>

#include "app/GameManager.h"
#include "board/CardManager.h"
#include "engine/Log.h"

HeadlessGame::HeadlessGame(const std::string& name, int width, int height)
    : app(width, height), dataDir(std::filesystem::temp_directory_path() / ("pagoda-" + name + "-" + std::to_string(::getpid()))) {
    Log::SetEchoToStderr(false);
    GameOptions options;
    options.dataDir = dataDir.string();
    options.assetsDir = PAGODA_ASSETS_DIR;
    options.mediaDir = PAGODA_MEDIA_DIR;
    options.seed = 7;
    options.headless = true;
    std::ostringstream err;
    session = std::make_unique<GameSession>(app.GetEngine(), options, err);
    app.Step(0.6);  // the modules come up and the start-up fade clears
}

HeadlessGame::~HeadlessGame() {
    session.reset();  // while the engine its components live in still runs
    std::filesystem::remove_all(dataDir);
    Log::SetEchoToStderr(true);
}

void HeadlessGame::EnterLevel(int level) {
    GameManager& manager = session->Manager();
    manager.EnterGame(level);
    app.StepUntil([&] { return manager.IsGame() && CardManager::Instance().DataLoadDone(); }, 10);
    app.Step(2);  // the camera has settled
}
