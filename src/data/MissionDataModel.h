// The six daily missions: built at start-up from MissionConfig and the stored progress, counted
// through callbacks the board and the screens call (never during the prologue), collected for
// hints and shuffles, and reset on the first frame of each new calendar day.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/Mission.h"
#include "data/PrefKey.h"
#include "engine/Clock.h"
#include "engine/Event.h"
#include "framework/Singleton.h"

class MissionDataModel : public VantorFramework::Base::Singleton<MissionDataModel> {
public:
    static constexpr PrefKey KEY_MISSION_CURRENT{"Mission_Current_{0}", 0};
    static constexpr PrefKey KEY_MISSION_STATUS{"Mission_Status{0}", 0};  // 1: reward taken today
    // The day the missions belong to; a fresh install is on 1 January 1970, so its first frame
    // starts a new day.
    static constexpr PrefKey KEY_DAY{"dd", 1};
    static constexpr PrefKey KEY_MONTH{"mm", 1};
    static constexpr PrefKey KEY_YEAR{"yy", 1970};
    static constexpr int MISSION_COUNT = 6;

    /// Told true when counting starts and false when it stops.
    std::function<void(bool)> DelShowMissionIcon;
    /// A mission's count or status changed.
    Event<> DelMissionUpdate;
    /// A mission row started or resumed a level; the mission list closes itself.
    Event<> CloseUIEventHandler;
    /// A mission has just reached its target (its ID).
    Event<int> DelMissionCollect;

    // Counting callbacks, set only while counting is on: a reporter calls one only when it is set,
    // so reports during the prologue are lost.
    std::function<void(int)> DelCollectStars;  // mission 0: the stars a result adds to the level's best
    std::function<void()> DelMakeGang;         // mission 1: a gang elimination started
    std::function<void()> DelMakeFlowerMatch;  // mission 2: one tile of a matched flower pair
    std::function<void()> DelMakeSeasonMatch;  // mission 3: one tile of a matched season pair
    std::function<void()> DelWatchAdMatch;     // mission 4: a rewarded video watched
    std::function<void()> DelFinishGame;       // mission 5: a level won

    /// Seam to the analytics services: sends one event (name, value) to both of them, the social
    /// one then the analytics one, without the progress flag. The ad manager sets it when it is
    /// installed; until then the events are dropped.
    std::function<void(const std::string& name, const std::string& value)> DelSendDOT;

    /// Builds today's six missions and loads their stored progress, then switches counting by the
    /// prologue. A malformed reward string throws RewardStringError at its mission: the missions
    /// before it are built, the later ones are not, and the progress is not loaded.
    void LoadConfig();
    /// The recorded date, read from the store at every access.
    int RecordDay();
    int RecordMonth();
    int RecordYear();
    void SetRecordDay(int day);
    void SetRecordMonth(int month);
    void SetRecordYear(int year);
    /// The day check of every frame: when `today` differs from the recorded date (earlier dates
    /// too), records it and resets the missions. Returns whether it did.
    bool CheckDay(const LocalDateTime& today);
    /// The same with the clock's local date.
    bool CheckDay() { return CheckDay(Clock::Now()); }

    std::vector<Mission>& TodayMission() { return _todayMissions; }
    /// A new day: every mission back to 0 and InProgress (collected ones too), then DelMissionUpdate.
    void ResetMissions();
    /// Counting on once the prologue is complete, off before.
    void RefreshMissionDelegate();
    void LoadDelegate();
    void UnLoadDelegate();
    bool CountingOn() const { return _loadedDelegate; }
    /// At least one mission can be collected.
    bool IsReadyToCollect() const;

    /// Reads a reward string ("1-2|2-2") into kind → amount; `field` names it in the message of
    /// the RewardStringError thrown for an entry without "-", a part that is not a decimal
    /// integer, or a kind given twice.
    static SlotMap<int, int> ParseRewards(const std::string& text, const std::string& field);

private:
    friend class Mission;
    /// Counts for mission `id` when it exists (it may not, after a failed build).
    void CountFor(int id, int count);
    void SendDOT(const std::string& name, const std::string& value) const;

    int _recordDay = 0, _recordMonth = 0, _recordYear = 0;
    bool _loadedDelegate = false;
    std::vector<Mission> _todayMissions;
};
