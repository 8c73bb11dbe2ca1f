// The application component: the one component of the start scene that drives the game. It sets
// the frame rate when it wakes, switches logging and brings the modules up in their fixed order
// on its first frame, then raises the main update once per frame.
#pragma once

#include <functional>

#include "engine/Event.h"
#include "framework/SingletonMono.h"

class GameManager : public VantorFramework::Base::SingletonMono<GameManager> {
public:
    /// The debug switch for both loggers, taken from the game configuration on the first frame.
    bool debugMode = false;

    /// The main update: raised once per frame, after the day check, while the mission hook is set.
    Event<> DelMainUpdate;

    /// The level is live: the in-game clock and the combo countdown advance only while it is set.
    bool IsGame() const { return _isGame; }
    void SetIsGame(bool isGame) { _isGame = isGame; }
    /// A level has been entered and the main menu not re-entered since.
    bool InGame() const { return _inGame; }
    void SetInGame(bool inGame) { _inGame = inGame; }

    /// The per-frame day check of the daily missions (resets them when the date has changed).
    /// Until it is set the per-frame work does nothing at all, the main update included: it is
    /// the only guard of that work. Module registration sets it once the mission model exists.
    void SetMissionDayCheck(std::function<void()> check) { _missionDayCheck = std::move(check); }
    bool HasMissionDayCheck() const { return static_cast<bool>(_missionDayCheck); }

    /// Handed to every fade this component starts; taken from the configuration at registration.
    float FadeTime() const { return _fadeTime; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void RegisterModules();

    float _fadeTime = 0;
    bool _isGame = false;
    bool _inGame = false;
    std::function<void()> _missionDayCheck;  // stands for the mission model: none until registered
};
