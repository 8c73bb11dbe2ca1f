// One daily mission: what it counts today, its target, its reward, and where it stands
// (counting, ready to collect, or collected). Its count and status are stored at every change.
#pragma once

#include <cstdint>
#include <string>

#include "engine/SlotMap.h"

enum class MissionStatus : std::int32_t {
    InProgress = 0,
    Collect = 1,  // target reached, reward not yet taken
    Done = 2,     // reward taken today
};

class MissionDataModel;

class Mission {
public:
    /// Reward kinds; other kinds grant nothing.
    static constexpr int REWARD_HINTS = 1;
    static constexpr int REWARD_SHUFFLES = 2;

    /// A new mission reports nothing: its status is first evaluated when its progress is loaded.
    Mission(MissionDataModel& model, int id, std::string name, std::string des, int target, SlotMap<int, int> rewards);

    int ID = 0;         // its place in today's list, 0 to 5
    std::string Name;   // title, a format text with {0} for the target
    std::string Des;    // description
    ::MissionStatus MissionStatus = ::MissionStatus::InProgress;
    int Target = 0;
    SlotMap<int, int> Rewards;  // kind → amount, in the order the reward string lists them

    int Current() const { return _current; }
    /// Sets the count and re-evaluates the status; not stored.
    void SetCurrent(int value);
    /// Counts `count` more, re-evaluates and stores.
    void Add(int count);
    void Add() { Add(1); }
    /// Reaching the target from InProgress sends the FINISH analytics event and raises
    /// DelMissionCollect; then InProgress or Collect by the count, Done staying Done; and in
    /// every case DelMissionUpdate.
    void UpdateMissionStatus();
    /// Takes the reward: Done, hints and shuffles granted, DelMissionUpdate, stored.
    void Accomplish();
    /// Back to 0 and InProgress, stored.
    void Reset();
    /// Stores the count and whether the reward has been taken.
    void Record() const;

private:
    MissionDataModel* _model;
    int _current = 0;
};
