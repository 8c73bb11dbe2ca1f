/*
 * Fills the game's settings from their JSON object and, on waking, wipes the preference store if
 * told to. Configure has to run before Awake, which acts on the clearData value it finds.
 */
#include "data/GameConfig.h"

#include "data/ConfigFields.h"
#include "engine/PreferenceStore.h"

void GameConfig::Awake() {
    if (clearData) PreferenceStore::Current().DeleteAll();
}

// Each Read overwrites a member only when its field is present, so the defaults in the class
// remain for the rest. Where just one bound is passed it is the minimum, and the type's own
// maximum applies.
void GameConfig::Configure(const nlohmann::json& values) {
    ConfigFields f(values, "GameConfig");
    f.Read("clearData", clearData);
    f.Read("EnableAudio", EnableAudio);
    f.Read("debugMode", debugMode);
    f.Read("RateLevel", RateLevel, 1);
    f.Read("rewardReview", rewardReview);
    f.Read("RateStoreURL", RateStoreURL);
    f.Read("Notification", Notification);
    f.Read("strength", strength, 0.0f);
    f.Read("vib", vib, 0);
    f.Read("random", random, 0.0f, 180.0f);
    // Chapter 1 runs from the level after the prologue to level 99, so it must keep a level.
    f.Read("PrologueLevelNum", PrologueLevelNum, 1, 98);
    f.Read("NewFishLevelMax", NewFishLevelMax, 0);
    f.Read("FadeTime", FadeTime, 0.0f, 10.0f);
    f.Read("notify_title", notify_title);
    f.Read("notify_text", notify_text);
    f.Read("notifyAfterCloseApp", notifyAfterCloseApp, 0.0f);
    f.Read("notifyHours", notifyHours, 0, 23);
    f.Read("HouseVideoDelay", HouseVideoDelay, 0.0f, 3600.0f);
    f.Read("HouseVideoLength", HouseVideoLength, 0.0f, 600.0f);
    f.Read("HouseVideoOff", HouseVideoOff);
    f.Read("MediationAppKey", MediationAppKey);
    f.Read("SocialAppID", SocialAppID);
    // Has to follow the last Read: a field counts as known once a Read has asked for it, so a new
    // setting needs its Read above this line or its presence in the file is an error.
    f.Finish();
}
