/*
 * Copies the six missions' settings from one JSON object into the component's fields, mission by
 * mission. Each group of four reads a target, a title, a description and a reward string, which
 * stays unparsed text here.
 */
#include "data/MissionConfig.h"

#include "data/ConfigFields.h"

void MissionConfig::Configure(const nlohmann::json& values) {
    ConfigFields f(values, "MissionConfig");
    // A target of 0 or below would be reached before the player does anything.
    f.Read("StarsNum", StarsNum, 1);
    // Suffixes run from 1 but mission IDs from 0: Title1 to Rewards1 describe mission 0.
    f.Read("Title1", Title1);
    f.Read("Des1", Des1);
    f.Read("Rewards1", Rewards1);
    f.Read("GangNum", GangNum, 1);
    f.Read("Title2", Title2);
    f.Read("Des2", Des2);
    f.Read("Rewards2", Rewards2);
    f.Read("FlowerMatchNum", FlowerMatchNum, 1);
    f.Read("Title3", Title3);
    f.Read("Des3", Des3);
    f.Read("Rewards3", Rewards3);
    f.Read("SeasonMatchNum", SeasonMatchNum, 1);
    f.Read("Title4", Title4);
    f.Read("Des4", Des4);
    f.Read("Rewards4", Rewards4);
    f.Read("WatchAdNum", WatchAdNum, 1);
    f.Read("Title5", Title5);
    f.Read("Des5", Des5);
    f.Read("Rewards5", Rewards5);
    f.Read("FinishGameNum", FinishGameNum, 1);
    f.Read("Title6", Title6);
    f.Read("Des6", Des6);
    f.Read("Rewards6", Rewards6);
    f.Finish();
}
