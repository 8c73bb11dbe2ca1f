/*
 * Turns counts into a mission's status, the events that announce it and its stored record. Add
 * changes the count, UpdateMissionStatus derives the status from it, and Record stores the result
 * last.
 */
#include "data/Mission.h"

#include <algorithm>
#include <limits>

#include "data/DataModel.h"
#include "data/MissionDataModel.h"

Mission::Mission(MissionDataModel& model, int id, std::string name, std::string des, int target, SlotMap<int, int> rewards)
    : ID(id), Name(std::move(name)), Des(std::move(des)), Target(target), Rewards(std::move(rewards)), _model(&model) {}

void Mission::SetCurrent(int value) {
    _current = value;
    UpdateMissionStatus();
}

void Mission::Add(int count) {
    // A collected mission keeps counting all day; hold the count at the int range's ends.
    long long sum = static_cast<long long>(_current) + count;
    _current = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    UpdateMissionStatus();
    Record();
}

void Mission::UpdateMissionStatus() {
    if (MissionStatus != ::MissionStatus::Done) {
        bool reached = _current >= Target;
        // Only the step out of InProgress reports: with a target of 10, going from 9 to 10 fires
        // once, and 11 finds Collect and stays quiet.
        if (MissionStatus == ::MissionStatus::InProgress && reached) {
            _model->SendDOT("QUEST_DAILY_DQ" + std::to_string(ID + 1), "FINISH");
            if (_model->DelMissionCollect.HasSubscribers()) _model->DelMissionCollect.Raise(ID);
        }
        // Assigned after the events, so a DelMissionCollect listener still sees InProgress.
        MissionStatus = reached ? ::MissionStatus::Collect : ::MissionStatus::InProgress;
    }
    if (_model->DelMissionUpdate.HasSubscribers()) _model->DelMissionUpdate.Raise();
}

void Mission::Accomplish() {
    MissionStatus = ::MissionStatus::Done;
    DataModel& record = DataModel::Instance();
    for (auto& [kind, amount] : Rewards) {
        if (kind == REWARD_HINTS) record.AddHints(amount);
        else if (kind == REWARD_SHUFFLES) record.AddShuffles(amount);
    }
    if (_model->DelMissionUpdate.HasSubscribers()) _model->DelMissionUpdate.Raise();
    Record();
}

void Mission::Reset() {
    _current = 0;
    UpdateMissionStatus();
    // UpdateMissionStatus leaves Done alone, so a collected mission is reopened here.
    MissionStatus = ::MissionStatus::InProgress;
    Record();
}

void Mission::Record() const {
    MissionDataModel::KEY_MISSION_CURRENT.Set(ID, _current);
    // Collect is stored as 0 like InProgress; the next load derives it again from the count.
    MissionDataModel::KEY_MISSION_STATUS.Set(ID, MissionStatus == ::MissionStatus::Done ? 1 : 0);
}
