#include "app/GameManager.h"

#include <algorithm>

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
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "framework/AudioManager.h"
#include "framework/InputControlManager.h"
#include "framework/LDebug.h"
#include "framework/UIManager.h"
#include "framework/UIProxy.h"
#include "framework/VantorTool.h"
#include "screens/OptionalScreen.h"
#include "screens/UIHelp.h"
#include "screens/UIMessage.h"
#include "services/AdManager.h"

namespace {
constexpr int kTargetFrameRate = 100;
constexpr float kStartFadeSeconds = 0.5f;  // the start-up fade-in, whatever the configured fade time
constexpr float kMenuFadeInDelay = 0.2f;   // the menu is shown, then uncovered this much later
constexpr int kDayCheckSeconds = 60;        // the longest a still game goes without checking the day
using Tool = VantorFramework::VantorTool::VantorTool;

}  // namespace

void GameManager::Awake() {
    IGameFlow::SetCurrent(this);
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
    screens.Show(DataModel::UI::UI_MAIN);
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
    // Created once and never removed: every level start shows the in-game screen.           3
    record.DelStartGame.Subscribe([] { UIManager::Instance().Show(DataModel::UI::UI_GAME); });
    // The configured reminder switch is where a new player starts; once the player has chosen
    // on the settings, the choice is kept across starts.                                   4
    if (!PreferenceStore::Current().HasKey(DataModel::KEY_NOTIFY.name)) record.SetUseNotify(config.Notification);
    // The check is set before the missions load, so the day is watched even if they fail.  5
    SetMissionDayCheck([] { MissionDataModel::Instance().CheckDay(Clock::Now()); });
    // A mission configuration that cannot be read costs the missions after the bad one (the
    // model says which and why), not the rest of the game.
    try {
        MissionDataModel::Instance().LoadConfig();
    } catch (const std::exception& e) {
        Log::Error(std::string("the daily missions: ") + e.what());
    }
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
    // The stuck and result screens, and whatever the game does not have yet, logged.
    board.ShowScreen = [](const std::string& path) { OptionalScreen::Show(path); };
    DelMainUpdate.Subscribe([] { CardManager::Instance().UpdateEngine(); });
}

void GameManager::Update() {
    if (!_missionDayCheck) return;
    _missionDayCheck();
    if (DelMainUpdate.HasSubscribers()) DelMainUpdate.Raise();
    // A still game sleeps, but the day still turns at midnight: wake for it, and at least once a
    // minute in case the system clock is set.
    LocalDateTime now = Clock::Now();
    int untilMidnight = 24 * 3600 - (now.hour * 3600 + now.minute * 60 + now.second);
    Application::RequestFrameIn(std::clamp(untilMidnight, 1, kDayCheckSeconds));
}

void GameManager::OnDestroy() {
    if (IGameFlow::Current() == this) IGameFlow::SetCurrent(nullptr);
}

void GameManager::OnApplicationPause(bool paused) {
    // Only a return from the background matters here: the player left to rate the game.
    if (paused) return;
    if (DataModel2::Instance().outRate) DataModel2::Instance().ShowRateReward();
}

// [SECTION] Between the menu and a level

void GameManager::EnterGame(int levelID) {
    _isGame = false;
    _inGame = true;
    ++_changing;
    const int ticket = ++_enterTicket;
    Ref<GameManager> self = this;
    UIManager::Instance().ShowFade(_fadeTime, [self, levelID, ticket] {
        if (!self.Live()) return;
        DataModel::Instance().SetCurrentLevel(levelID);
        CardManager& board = CardManager::Instance();
        board.UnLoadAllCards();
        board.LoadAllCards(levelID);
        UIManager& screens = UIManager::Instance();
        screens.Close(DataModel::UI::UI_MAIN, false);
        screens.Close(DataModel::UI::UI_LEVELS, false);
        screens.Close(DataModel::UI::UI_MISSION, false);
        AdManager::Instance().DOT_EVENT("LEVEL_" + AdManager::LevelDigits(DataModel::Instance().CurrentLevel()), "ENTER", true);
        Tool::WaitUntilFunction(
            [self, ticket] {
                if (!self.Live() || self->_enterTicket != ticket) return true;
                return CardManager::Instance().DataLoadDone() || !CardManager::Instance().LoadError().empty();
            },
            [self, levelID, ticket] {
                if (!self.Live()) return;
                if (self->_enterTicket != ticket) {  // a newer entry took over
                    --self->_changing;
                    return;
                }
                CardManager& loaded = CardManager::Instance();
                if (!loaded.LoadError().empty()) {
                    self->LevelLoadFailed(levelID, loaded.LoadError());
                    return;
                }
                UIManager::Instance().HideFade(self->_fadeTime, [self, levelID] {
                    if (!self.Live()) return;
                    --self->_changing;
                    // The first entry of a prologue level opens its help; the clock waits
                    // until the player closes it, and the in-game screen comes back on top.
                    bool help = UIHelp::ShowForFirstEntry(levelID, [self] {
                        if (!self.Live()) return;
                        self->_isGame = true;
                        UIManager::Instance().Show(DataModel::UI::UI_GAME);
                    });
                    self->_isGame = !help;
                });
            });
        BaseUI::ReleaseUnusedAssets();
    });
}

void GameManager::ReStartGame() { EnterGame(DataModel::Instance().CurrentLevel()); }

void GameManager::EnterMainMenu() {
    _isGame = false;
    _inGame = false;
    ++_changing;
    ++_enterTicket;  // a level still loading is dropped
    Ref<GameManager> self = this;
    UIManager::Instance().ShowFade(_fadeTime, [self] {
        if (!self.Live()) return;
        CardManager::Instance().UnLoadAllCards();
        UIManager& screens = UIManager::Instance();
        screens.Close(DataModel::UI::UI_LEVELS, false);
        screens.Close(DataModel::UI::UI_GAME, false);
        screens.Show(DataModel::UI::UI_MAIN);
        Tool::DelayPlayFunction(kMenuFadeInDelay, [self] {
            if (!self.Live()) return;
            UIManager::Instance().HideFade(self->_fadeTime, [self] {
                if (self.Live()) --self->_changing;
            });
        });
        BaseUI::ReleaseUnusedAssets();
    });
}

void GameManager::LevelLoadFailed(int levelID, const std::string& why) {
    // Never an empty in-game screen over an empty board: the player is back on the menu and told.
    Log::Error("level " + std::to_string(levelID) + " could not be opened: " + why);
    _isGame = false;
    _inGame = false;
    CardManager::Instance().UnLoadAllCards();
    UIManager& screens = UIManager::Instance();
    screens.Close(DataModel::UI::UI_GAME, false);
    screens.Show(DataModel::UI::UI_MAIN);
    UIMessage::Tell("Level {0} could not be opened.", levelID);
    Ref<GameManager> self = this;
    screens.HideFade(_fadeTime, [self] {
        if (self.Live()) --self->_changing;
    });
}
