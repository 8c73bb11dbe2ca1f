/*
 * Turns a tap on a mission row into an action chosen by the mission's status. Index selects the
 * mission afresh at each tap, so the row keeps no copy of its state. For the video mission two
 * handlers are placed in AdManager and removed again through ClearVideoHandlers when either
 * reports back.
 */
#include "screens/UIMissionBtnClick.h"

#include "data/DataModel.h"
#include "data/MissionDataModel.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "framework/AudioManager.h"
#include "screens/IGameFlow.h"
#include "services/AdManager.h"

void UIMissionBtnClick::Awake() {
    // A button assigned beforehand is kept; otherwise the one on the same node is used.
    if (!missionBtn) missionBtn = GetNode().GetComponent<ui::Button>();
}

void UIMissionBtnClick::OnEnable() {
    if (ui::Button* button = missionBtn.Live()) button->AddListener([this] { OnClickMissionBtn(); });
}

void UIMissionBtnClick::OnDisable() {
    if (ui::Button* button = missionBtn.Live()) button->RemoveAllListeners();
}

void UIMissionBtnClick::OnClickMissionBtn() {
    AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLICK);
    MissionDataModel& missions = MissionDataModel::Instance();
    if (Index < 0 || Index >= static_cast<int>(missions.TodayMission().size())) return;
    Mission& mission = missions.TodayMission()[static_cast<std::size_t>(Index)];
    // Event names count from 1: Index 4 is logged as QUEST_DAILY_DQ5.
    const std::string event = "QUEST_DAILY_DQ" + std::to_string(Index + 1);
    switch (mission.MissionStatus) {
    case MissionStatus::Collect:
        AdManager::Instance().DOT_EVENT(event, "GET");
        mission.Accomplish();
        return;
    case MissionStatus::Done:
        return;
    case MissionStatus::InProgress:
        break;
    }
    AdManager::Instance().DOT_EVENT(event, "PROCESS");
    if (Index == VIDEO_MISSION) {
        AdManager& ads = AdManager::Instance();
        if (ads.IsPlayReward()) return;  // one video at a time, however often the row is tapped
        // AdManager holds the handlers and may call them after the row is gone; they then only
        // clear themselves.
        Ref<UIMissionBtnClick> self = this;
        ads.RewardPlayEventHandler = [self](bool watched) {
            if (self.Live()) self->OnRewardPlayFinishCallBack(watched);
            else ClearVideoHandlers();
        };
        ads.RewardShutDownEventHandler = [self](bool watched) {
            if (self.Live()) self->OnRewardCloseFinishCallBack(watched);
            else ClearVideoHandlers();
        };
        ads.ShowRewardedVedio();
        return;
    }
    IGameFlow& game = IGameFlow::Get();
    // In a level there is nothing to enter: raising the event makes the mission dialog close
    // itself.
    if (!game.InGame()) game.EnterGame(DataModel::Instance().CurrentLevel());
    else if (missions.CloseUIEventHandler.HasSubscribers()) missions.CloseUIEventHandler.Raise();
}

void UIMissionBtnClick::ClearVideoHandlers() {
    if (AdManager* ads = AdManager::Existing()) {
        ads->RewardPlayEventHandler = nullptr;
        ads->RewardShutDownEventHandler = nullptr;
    }
}

void UIMissionBtnClick::OnRewardPlayFinishCallBack(bool watched) {
    ClearVideoHandlers();
    // No video, or a failed one, earns nothing: the player is told instead.
    if (!watched) {
        // Set by the mission dialog only while it listens, so it may be empty.
        if (DelNoVideo) DelNoVideo();
        return;
    }
    MissionDataModel& missions = MissionDataModel::Instance();
    if (missions.DelWatchAdMatch) missions.DelWatchAdMatch();
}

// Shutting the video earns nothing by itself, whatever the argument says; counting is left to
// OnRewardPlayFinishCallBack.
void UIMissionBtnClick::OnRewardCloseFinishCallBack(bool /*watched*/) { ClearVideoHandlers(); }
