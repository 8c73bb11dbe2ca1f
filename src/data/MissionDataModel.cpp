/*
 * Builds the mission list from configuration and store, feeds it counts through callbacks, and
 * starts it over when the date changes. LoadConfig comes first: it constructs the missions,
 * restores their progress and then switches the callbacks by the prologue. After that a report
 * runs through its callback to CountFor and on to Mission::Add, which updates, announces and
 * stores the count. CheckDay compares a date with the stored one and resets the list when they
 * differ.
 */
#include "data/MissionDataModel.h"

#include <fmt/format.h>

#include "data/ChapterDataModel.h"
#include "data/DecimalText.h"
#include "data/MissionConfig.h"
#include "data/RewardStringError.h"

void MissionDataModel::LoadConfig() {
    _todayMissions.clear();
    MissionConfig& config = MissionConfig::Instance();
    // The texts are references into the configuration, which must stay unchanged until the
    // missions have copied them.
    struct Entry {
        int target;
        const std::string& title;
        const std::string& des;
        const std::string& rewards;
    };
    const Entry entries[MISSION_COUNT] = {
        {config.StarsNum, config.Title1, config.Des1, config.Rewards1},
        {config.GangNum, config.Title2, config.Des2, config.Rewards2},
        {config.FlowerMatchNum, config.Title3, config.Des3, config.Rewards3},
        {config.SeasonMatchNum, config.Title4, config.Des4, config.Rewards4},
        {config.WatchAdNum, config.Title5, config.Des5, config.Rewards5},
        {config.FinishGameNum, config.Title6, config.Des6, config.Rewards6},
    };
    _todayMissions.reserve(MISSION_COUNT);
    // Each mission's rewards are read just before it is built, so a malformed string stops the
    // build at its own mission and the ones before it stay usable.
    for (int k = 0; k < MISSION_COUNT; ++k) {
        const Entry& e = entries[k];
        SlotMap<int, int> rewards = ParseRewards(e.rewards, fmt::format("MissionConfig.Rewards{}", k + 1));
        _todayMissions.emplace_back(*this, k, e.title, e.des, e.target, std::move(rewards));
    }

    // A second pass, so listeners called by SetCurrent already find the whole list built.
    for (Mission& mission : _todayMissions) {
        // The status goes in before the count because SetCurrent evaluates it: a collected mission
        // must already be Done, or its full count would raise DelMissionCollect again.
        mission.MissionStatus = KEY_MISSION_STATUS.Get(mission.ID) != 0 ? MissionStatus::Done : MissionStatus::InProgress;
        mission.SetCurrent(KEY_MISSION_CURRENT.Get(mission.ID));
    }
    RefreshMissionDelegate();
}

SlotMap<int, int> MissionDataModel::ParseRewards(const std::string& text, const std::string& field) {
    SlotMap<int, int> rewards;
    for (std::string_view entry : SplitText(text, '|')) {
        std::vector<std::string_view> parts = SplitText(entry, '-');
        std::optional<int> kind = ParseDecimal(parts[0]);
        // "1-2" gives kind 1 and amount 2; a lone "1" has a single part, so its amount stays empty
        // and the entry is refused below.
        std::optional<int> amount = parts.size() >= 2 ? ParseDecimal(parts[1]) : std::nullopt;
        if (!kind || !amount)
            throw RewardStringError(
                fmt::format("{} \"{}\": the entry \"{}\" is not a kind, \"-\" and an amount", field, text, entry));
        // "1-2|1-3" stops at its second entry instead of merging or replacing amounts.
        if (rewards.Contains(*kind))
            throw RewardStringError(fmt::format("{} \"{}\": the kind {} is given twice", field, text, *kind));
        rewards.Add(*kind, *amount);
    }
    return rewards;
}

// The store is the authority; the member just mirrors the value last read or written.
int MissionDataModel::RecordDay() { return _recordDay = KEY_DAY.Get(); }
int MissionDataModel::RecordMonth() { return _recordMonth = KEY_MONTH.Get(); }
int MissionDataModel::RecordYear() { return _recordYear = KEY_YEAR.Get(); }

void MissionDataModel::SetRecordDay(int day) {
    _recordDay = day;
    KEY_DAY.Set(day);
}

void MissionDataModel::SetRecordMonth(int month) {
    _recordMonth = month;
    KEY_MONTH.Set(month);
}

void MissionDataModel::SetRecordYear(int year) {
    _recordYear = year;
    KEY_YEAR.Set(year);
}

bool MissionDataModel::CheckDay(const LocalDateTime& today) {
    // Compared day first: on most frames the first comparison already settles it.
    if (today.day == RecordDay() && today.month == RecordMonth() && today.year == RecordYear()) return false;
    SetRecordDay(today.day);
    SetRecordMonth(today.month);
    SetRecordYear(today.year);
    // Needs the missions built: with an empty list nothing is reset, yet the new date is recorded,
    // and a later LoadConfig would take the old day's stored counts for today's.
    ResetMissions();
    return true;
}

void MissionDataModel::ResetMissions() {
    for (Mission& mission : _todayMissions) mission.Reset();
    // Each Reset has raised this event already, but while a collected mission still read Done;
    // this last one shows listeners the settled list.
    if (DelMissionUpdate.HasSubscribers()) DelMissionUpdate.Raise();
}

void MissionDataModel::RefreshMissionDelegate() {
    if (!ChapterDataModel::Instance().NeedPrologue()) LoadDelegate();
    else UnLoadDelegate();
}

void MissionDataModel::LoadDelegate() {
    // Repeated refreshes change nothing and do not announce the icon again.
    if (_loadedDelegate) return;
    _loadedDelegate = true;
    // Each callback finds its mission when it is called, so a list built again later is counted
    // into, and a mission that was never built (a failed build) has no callback at all.
    auto has = [this](int id) { return id < static_cast<int>(_todayMissions.size()); };
    if (has(0)) DelCollectStars = [this](int count) { CountFor(0, count); };
    if (has(1)) DelMakeGang = [this] { CountFor(1, 1); };
    if (has(2)) DelMakeFlowerMatch = [this] { CountFor(2, 1); };
    if (has(3)) DelMakeSeasonMatch = [this] { CountFor(3, 1); };
    if (has(4)) DelWatchAdMatch = [this] { CountFor(4, 1); };
    if (has(5)) DelFinishGame = [this] { CountFor(5, 1); };
    if (DelShowMissionIcon) DelShowMissionIcon(true);
}

void MissionDataModel::UnLoadDelegate() {
    // Clearing the flag lets the next LoadDelegate set the callbacks again. Emptying them is what
    // stops the counting, since reporters test them before calling.
    _loadedDelegate = false;
    DelCollectStars = nullptr;
    DelMakeGang = nullptr;
    DelMakeFlowerMatch = nullptr;
    DelMakeSeasonMatch = nullptr;
    DelWatchAdMatch = nullptr;
    DelFinishGame = nullptr;
    if (DelShowMissionIcon) DelShowMissionIcon(false);
}

bool MissionDataModel::IsReadyToCollect() const {
    for (const Mission& mission : _todayMissions)
        if (mission.MissionStatus == MissionStatus::Collect) return true;
    return false;
}

void MissionDataModel::CountFor(int id, int count) {
    // Callbacks can outlive the list they were set for: if a rebuild stops at an unreadable
    // Rewards3, only missions 0 and 1 exist, and a count for 4 is dropped.
    if (id < static_cast<int>(_todayMissions.size())) _todayMissions[static_cast<std::size_t>(id)].Add(count);
}

void MissionDataModel::SendDOT(const std::string& name, const std::string& value) const {
    if (DelSendDOT) DelSendDOT(name, value);
}
