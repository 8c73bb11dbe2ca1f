// The daily missions' targets, texts and rewards: a start-scene component filled from the shipped
// configuration file (ConfigLoader), the defaults below where the file is silent. Titles hold {0}
// for the target; rewards are "kind-amount" entries joined by "|" (kind 1 hints, 2 shuffles).
#pragma once

#include <string>

#include "framework/SingletonMono.h"

class MissionConfig : public VantorFramework::Base::SingletonMono<MissionConfig> {
public:
    int StarsNum = 10;  // mission 0: new stars
    std::string Title1 = "This is Mission 1";
    std::string Des1 = "This is Mission Desc 1";
    std::string Rewards1 = "1-1|2-1";
    int GangNum = 5;  // mission 1: gang eliminations
    std::string Title2 = "This is Mission 2";
    std::string Des2 = "This is Mission Desc 2";
    std::string Rewards2 = "1-2|2-2";
    int FlowerMatchNum = 10;  // mission 2: tiles of flower pairs
    std::string Title3 = "This is Mission 3";
    std::string Des3 = "This is Mission Desc 3";
    std::string Rewards3 = "1-3|2-3";
    int SeasonMatchNum = 10;  // mission 3: tiles of season pairs
    std::string Title4 = "This is Mission 4";
    std::string Des4 = "This is Mission Desc 4";
    std::string Rewards4 = "1-4|2-4";
    int WatchAdNum = 10;  // mission 4: rewarded videos
    std::string Title5 = "This is Mission 5";
    std::string Des5 = "This is Mission Desc 5";
    std::string Rewards5 = "1-4|2-4";
    int FinishGameNum = 10;  // mission 5: levels won
    std::string Title6 = "This is Mission 6";
    std::string Des6 = "This is Mission Desc 6";
    std::string Rewards6 = "1-4|2-4";

    /// Takes the configuration file's "MissionConfig" object (ConfigFields rules). Reward strings
    /// are read when the missions are built, not here.
    void Configure(const nlohmann::json& values) override;
};
