/*
 * Builds a board on a caller's engine and deals levels onto it without any screen. The constructor
 * registers components and adds the resource root before it instantiates the templates, then
 * applies the timings and installs the board with its callbacks. Load and LoadPlainDeal both clear
 * the last board with its recorded screens and fix the seed; Load then runs frames until the board
 * reports done, while LoadPlainDeal drives the set-up steps itself. Destruction resets the
 * singletons, resources and seed.
 */
#include "analysis/BoardRig.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "board/CardConfig.h"
#include "board/CardManager.h"
#include "camera/CameraController.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "framework/AssetPathManager.h"
#include "framework/InputControlManager.h"
#include "framework/SingletonRegistry.h"

namespace {
// With zero timings a frame only has to be long enough for the shuffle's flights to need few. The
// board camera glides by a fraction of three times the frame time, so a third of a second lands it
// on its target in one frame; longer frames would overshoot.
constexpr float kZeroTimingStep = 1.0f / 3;
// Simulated time, not wall-clock: with zero timings it allows about 15 frames before Load gives
// up.
constexpr double kLoadSeconds = 5.0;
}  // namespace

BoardRig::BoardRig(Engine& engine, Options options) : _engine(engine), _options(std::move(options)) {
    RegisterEngineComponents();
    ComponentRegistry::Register<CardConfig>("CardConfig");
    ComponentRegistry::Register<CameraController>("CameraController");
    Resources::AddRoot(_options.assetsDir + "/Resources");
    for (const char* path : {"Prefabs/Scene/MainCamera", "Prefabs/Scene/CardConfig", "Prefabs/Board/ObjectPool"}) {
        auto part = Resources::LoadTemplate(path);
        if (!part) throw std::runtime_error(std::string("the board needs the template ") + path + " under " + _options.assetsDir);
        Instantiate(*part);
    }
    VantorFramework::AssetPathManager::Instance().SetStreamingAssetsPath(_options.assetsDir + "/StreamingAssets");
    if (_options.zeroTimings) {
        CardConfig& config = CardConfig::Instance();
        for (float* time : {&config.CardMoveNormalTime, &config.CardMoveOutTime, &config.CardMoveToMiddleTime, &config.MiddleStayTime,
                            &config.colorTransTime, &config.GangInterval, &config.GangWaitTime, &config.PickTime, &config.AlphaTime})
            *time = 0;
        _step = kZeroTimingStep;
    }
    InputControlManager::Instance().Install();
    CameraController::Instance().SetCam(Camera::Main());
    CardManager& board = CardManager::Instance();
    board.Install();
    // The callback holds this rig's address, so it must not run once the rig is gone.
    board.ShowScreen = [this](const std::string& path) { _screens.push_back(path); };
    board.IsGameRunning = [] { return true; };
}

BoardRig::~BoardRig() {
    VantorFramework::Base::SingletonRegistry::ResetAll();
    Resources::Reset();
    // Both loads leave the seed fixed; this lifts it for whatever runs next in the process.
    Random::SetFixedSeed(std::nullopt);
}

CardManager& BoardRig::Board() { return CardManager::Instance(); }

void BoardRig::Frame() { _engine.Tick(_step); }

void BoardRig::Step(double seconds) {
    // Rounds a partial frame up: at a step of 0.01, 0.025 s gives 2.5 + 0.999, cut to 3 frames.
    int frames = static_cast<int>(seconds / _step + 0.999);
    for (int i = 0; i < frames; ++i) Frame();
}

int BoardRig::TimesAsked(const std::string& path) const { return static_cast<int>(std::count(_screens.begin(), _screens.end(), path)); }

void BoardRig::Unload() {
    Board().UnLoadAllCards();
    _screens.clear();
}

bool BoardRig::Load(int level, std::uint32_t seed) {
    Unload();
    Random::SetFixedSeed(seed);
    Board().LoadAllCards(level);
    for (double t = 0; !Board().DataLoadDone() && t < kLoadSeconds; t += _step) Frame();
    return Board().DataLoadDone();
}

bool BoardRig::LoadPlainDeal(int level, std::uint32_t seed) {
    Unload();
    Random::SetFixedSeed(seed);
    std::string name = fmt::format("level_{0}.dat", level);
    // Reads under the options' folder, whatever path AssetPathManager was given since. The old
    // board is already unloaded, so a missing file leaves no level behind.
    std::ifstream in(_options.assetsDir + "/StreamingAssets/" + name);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    // The loader empties the occupancy grids before it reads a file; an empty grid stands in.
    Board().PrepareGrid(2, 2, 0);
    Board().SetUpLevel(text.str(), name);
    CameraController::Instance().ResetCamera();
    Board().CheckCameraPos(true, true);
    Board().UpdateUseableStatus(false);
    Frame();
    // Unlike Load, success here means at least one tile on the board, so a level that deals none
    // returns false.
    return Board().CardsOnBoard() > 0;
}
