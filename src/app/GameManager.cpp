#include "app/GameManager.h"

#include "board/CardManager.h"
#include "camera/CameraController.h"
#include "data/ChapterManager.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/GameConfig.h"
#include "data/MissionDataModel.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "framework/InputControlManager.h"
#include "framework/LDebug.h"

namespace {
constexpr int kTargetFrameRate = 100;
}

void GameManager::Awake() {
    _isGame = false;
    Application::SetTargetFrameRate(kTargetFrameRate);
}

void GameManager::Start() {
    debugMode = GameConfig::Instance().debugMode;
    // Our coloured log and the engine's own output follow the same switch.
    VantorFramework::LDebug::SetEnable(debugMode);
    Log::SetEnabled(debugMode);
    RegisterModules();
    // The main menu and its 0.5 s fade-in follow here once the screen manager exists.
}

// [SECTION] Module registration
// Modules come up once, in this fixed order, and live until the process ends. A module that is
// not part of the game yet is simply not in the list; nothing here catches an install error, so
// a failing module stops the modules after it. The object pool is not in the list: the first
// spawn installs it.
//    1  ad manager
//    2  levels index loading
//    3  in-game screen on level start
//    4  reminder switch from the configuration
//    5  daily missions (sets the mission day check)
//    6  chapters
//    7  fade time from the configuration
//    8  screen manager, through its proxy
//    9  screen fading on
//   10  touch input
//   11  board camera
//   12  audio
//   13  the board
void GameManager::RegisterModules() {
    DataModel& record = DataModel::Instance();
    GameConfig& config = GameConfig::Instance();
    record.LoadConfigs();                                                               // 2
    record.SetUseNotify(config.Notification);                                           // 4
    // The check is set before the missions load, so the day is watched even if they fail.  5
    SetMissionDayCheck([] { MissionDataModel::Instance().CheckDay(Clock::Now()); });
    MissionDataModel::Instance().LoadConfig();
    ChapterManager::Instance().Install();                                               // 6
    _fadeTime = config.FadeTime;                                                        // 7
    InputControlManager::Instance().Install();                                          // 10
    CameraController::Instance().SetCam(Camera::Main());                                // 11
    CardManager::Instance().Install();                                                  // 13
}

void GameManager::Update() {
    if (!_missionDayCheck) return;
    _missionDayCheck();
    if (DelMainUpdate.HasSubscribers()) DelMainUpdate.Raise();
}

void GameManager::OnApplicationPause(bool paused) {
    // Only a return from the background matters here: the player left to rate the game.
    if (paused) return;
    if (DataModel2::Instance().outRate) DataModel2::Instance().ShowRateReward();
}
