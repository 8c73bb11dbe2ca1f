// The game's tuning and service settings: values fixed when the game is built and never written by
// the code. A component of the start scene; its values come from the shipped configuration file
// (ConfigLoader), and a value the file leaves out keeps the default below.
#pragma once

#include <string>

#include "framework/SingletonMono.h"

class GameConfig : public VantorFramework::Base::SingletonMono<GameConfig> {
public:
    /// Wipes the whole preference store when the component wakes, before any module reads it:
    /// every start is then a fresh install.
    bool clearData = false;
    /// Becomes the audio manager's switch.
    bool EnableAudio = true;
    /// Turns the logs on, and lets the player enter locked levels and open locked chapters.
    bool debugMode = true;
    /// Lowest level whose win may open the rating prompt.
    int RateLevel = 9;
    /// The reward for rating: "kind-amount" entries joined by "|"; kind 1 hints, 2 shuffles.
    std::string rewardReview = "1-1";
    /// The store's web page of the game, where the rating prompt's "yes" leads when there is no
    /// market app: {0} stands for the application identifier. Only an http or https address is
    /// ever opened.
    std::string RateStoreURL = "https://pagoda.example/app?id={0}";
    /// Written into the stored reminder switch at every start.
    bool Notification = false;
    // The refusal shake of a tile: strength, vibrato and randomness in degrees.
    float strength = 1;
    int vib = 10;
    float random = 90;
    /// Levels of the prologue (chapter 0); winning the last of them opens chapter 1.
    int PrologueLevelNum = 10;
    /// Up to this unlocked level a stuck player counts as new and gets a free shuffle.
    int NewFishLevelMax = 10;
    /// Seconds of the shell's level and menu fades; the screens' own fades take half of it.
    float FadeTime = 0.5f;
    /// Text keys of the reminder notification.
    std::string notify_title = "this is a test title";
    std::string notify_text = "this is a test notification";
    /// Seconds after the application is put away until the one-off reminder.
    float notifyAfterCloseApp = 300;
    /// Hour of the daily reminder, 0 to 23.
    int notifyHours = 12;
    /// The local rewarded-video provider: seconds until a video is ready after start-up (and after
    /// each one), seconds a video runs, and a switch that never makes one ready.
    float HouseVideoDelay = 3;
    float HouseVideoLength = 5;
    bool HouseVideoOff = false;
    /// Service keys; the game has none built in.
    std::string MediationAppKey;
    std::string SocialAppID;

    void Awake() override;
    /// Takes the values of the configuration file's "GameConfig" object (ConfigFields rules).
    void Configure(const nlohmann::json& values) override;
};
