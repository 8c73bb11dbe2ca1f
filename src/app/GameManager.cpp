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
#include "engine/Resources.h"
#include "framework/AudioManager.h"
#include "framework/InputControlManager.h"
#include "framework/LDebug.h"
#include "framework/UIManager.h"
#include "framework/UIProxy.h"
#include "services/AdManager.h"

namespace {
constexpr int kTargetFrameRate = 100;
constexpr float kStartFadeSeconds = 0.5f;  // the start-up fade-in, whatever the configured fade time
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
    UIManager& screens = UIManager::Instance();
    // Until the main menu's screen exists the start scene opens on the board alone.
    if (screens.LoadResourceFunc && screens.LoadResourceFunc(DataModel::UI::UI_MAIN)) screens.Show(DataModel::UI::UI_MAIN);
    screens.HideFade(kStartFadeSeconds, nullptr);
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
    AdManager::Instance().Install();                                                    // 1
    record.LoadConfigs();                                                               // 2
    record.SetUseNotify(config.Notification);                                           // 4
    // The check is set before the missions load, so the day is watched even if they fail.  5
    SetMissionDayCheck([] { MissionDataModel::Instance().CheckDay(Clock::Now()); });
    MissionDataModel::Instance().LoadConfig();
    ChapterManager::Instance().Install();                                               // 6
    _fadeTime = config.FadeTime;                                                        // 7
    UIProxy::Instance().Install();                                                      // 8
    UIManager::Instance().SetUseFading(true);                                           // 9
    InputControlManager::Instance().Install();                                          // 10
    CameraController::Instance().SetCam(Camera::Main());                                // 11
    AudioManager& audio = AudioManager::Instance();                                     // 12
    audio.Install();
    audio.LoadResourceFunc = [](const std::string& path) { return Resources::LoadClip(path); };
    audio.SetIsEnabled(config.EnableAudio);
    CardManager& board = CardManager::Instance();                                       // 13
    board.Install();
    // The board cannot see this component: it is handed the level clock and the main update.
    Ref<GameManager> self = this;
    board.IsGameRunning = [self] { return self.Live() && self->IsGame(); };
    DelMainUpdate.Subscribe([] { CardManager::Instance().UpdateEngine(); });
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
