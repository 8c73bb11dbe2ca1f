// The application component: the one component of the start scene that drives the game. It sets
// the frame rate when it wakes, switches logging and brings the modules up in their fixed order
// on its first frame, shows the main menu, then raises the main update once per frame. It moves
// the player between the main menu and a level behind the full-screen fade.
#pragma once

#include <functional>
#include <string>

#include "engine/Event.h"
#include "framework/SingletonMono.h"
#include "screens/IGameFlow.h"

class GameManager : public VantorFramework::Base::SingletonMono<GameManager>, public IGameFlow {
public:
    /// The debug switch for both loggers, taken from the game configuration on the first frame.
    bool debugMode = false;

    /// The main update: raised once per frame, after the day check, while the mission hook is set.
    Event<> DelMainUpdate;

    /// The level is live: the in-game clock and the combo countdown advance only while it is set.
    bool IsGame() const override { return _isGame; }
    void SetIsGame(bool isGame) override { _isGame = isGame; }
    /// A level has been entered and the main menu not re-entered since.
    bool InGame() const override { return _inGame; }
    void SetInGame(bool inGame) { _inGame = inGame; }

    /// The per-frame day check of the daily missions (resets them when the date has changed).
    /// Until it is set the per-frame work does nothing at all, the main update included: it is
    /// the only guard of that work. Module registration sets it once the mission model exists.
    void SetMissionDayCheck(std::function<void()> check) { _missionDayCheck = std::move(check); }
    bool HasMissionDayCheck() const { return static_cast<bool>(_missionDayCheck); }

    /// Handed to every fade this component starts; taken from the configuration at registration.
    float FadeTime() const override { return _fadeTime; }

    /// Leaves whatever is shown and plays `levelID` behind the fade: the level is stored as the
    /// current one, the board loads it (the in-game screen comes with the level's start), and the
    /// clock starts once the fade has cleared. A level that cannot be loaded brings the player
    /// back to the main menu with a message.
    void EnterGame(int levelID) override;
    /// The current level again from the start, with the full fade and reload.
    void ReStartGame() override;
    /// Back to the main menu behind the fade; the board is emptied.
    void EnterMainMenu() override;
    /// A fade-covered change (EnterGame, EnterMainMenu) is under way.
    bool IsChangingScreens() const override { return _changing > 0; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void RegisterModules();
    /// The level could not be loaded: back to the menu, where the player is told.
    void LevelLoadFailed(int levelID, const std::string& why);

    float _fadeTime = 0;
    bool _isGame = false;
    bool _inGame = false;
    int _changing = 0;     // fade-covered changes under way
    int _enterTicket = 0;  // the latest EnterGame: an older one still waiting for its load gives up
    std::function<void()> _missionDayCheck;  // stands for the mission model: none until registered
};
