/*
 * Keeps the player's progress and counts in the preference store and builds the levels index that
 * bounds them. Setters write through at once; the current level and the two counts are also
 * cached, a negative cache meaning not read yet. LoadConfigs starts a routine whose loaded text
 * ends up in OnLevelsIndexLoaded. The level count set there gates SetCurrentLevel and
 * SetUnLockedMaxLevel, so the index has to arrive before they accept a positive level.
 */
#include "data/DataModel.h"

#include <algorithm>
#include <functional>
#include <limits>

#include <fmt/format.h>

#include "data/DecimalText.h"
#include "framework/AssetPathManager.h"
#include "framework/DocumentAccessor.h"
#include "framework/VantorTool.h"

namespace {
// Adds in 64 bits, where two ints cannot overflow, then clamps back. For example, 2147483600 plus
// 100 gives 2147483700, which is held at 2147483647.
int AddHeld(int count, int amount) {
    long long sum = static_cast<long long>(count) + amount;
    sum = std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return static_cast<int>(sum);
}
}  // namespace

DataModel::DataModel() = default;

// -- progress ------------------------------------------------------------------------------------

int DataModel::CurrentLevel() {
    if (_currentLevel < 0) _currentLevel = KEY_CURRENT_LEVEL.Get();
    return _currentLevel;
}

void DataModel::SetCurrentLevel(int value) {
    // Tested before either write, so a refused level leaves the cache and the store agreeing with
    // each other.
    if (value > _totalLevels) return;
    _currentLevel = value;
    KEY_CURRENT_LEVEL.Set(value);
}

int DataModel::UnLockedMaxLevel() const { return KEY_UNLOCKED_MAX_LEVEL.Get(); }

void DataModel::SetUnLockedMaxLevel(int value) {
    if (value > _totalLevels) return;
    KEY_UNLOCKED_MAX_LEVEL.Set(value);
}

int DataModel::GetLevelTime(int level) const { return KEY_LEVEL_TIME.Get(level); }

void DataModel::SetLevelTime(int level, int time, bool force) {
    // With 40 stored, an unforced 35 is dropped and 50 replaces it. The default of -1 lets a first
    // time of 0 seconds be stored too.
    if (force || GetLevelTime(level) < time) KEY_LEVEL_TIME.Set(level, time);
}

int DataModel::GetLevelStarNum(int level) const { return KEY_LEVEL_STARS.Get(level); }

void DataModel::SetLevelStarNum(int level, int starNum, bool force) {
    if (force || GetLevelStarNum(level) < starNum) KEY_LEVEL_STARS.Set(level, starNum);
}

int DataModel::StarsBetween(int firstLevel, int lastLevel) const {
    // The list is ascending, so its last element is the highest level. With levels 1, 3 and 7
    // listed, a lastLevel of 2147483647 becomes 7; an empty list means the index is not read yet
    // and sets no bound.
    if (!_totalLevelsList.empty()) lastLevel = std::min(lastLevel, _totalLevelsList.back());
    firstLevel = std::max(firstLevel, 1);
    // Summed wide: the stored values come from a file and are not trusted to stay small.
    long long stars = 0;
    // Walks the stored entries instead of counting through the range. A level without an entry has
    // the default of 0 stars, so skipping it does not change the sum.
    KEY_LEVEL_STARS.ForEachStored([&](int level, int starNum) {
        if (level >= firstLevel && level <= lastLevel) stars += starNum;
    });
    return static_cast<int>(std::clamp<long long>(stars, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// -- counts --------------------------------------------------------------------------------------

int DataModel::HintNum() {
    // A negative cache sends the read to the store, so a stored negative count is fetched again on
    // every call.
    if (_hintNum < 0) _hintNum = KEY_HINT_NUM.Get();
    return _hintNum;
}

void DataModel::SetHintNum(int value) {
    _hintNum = value;
    KEY_HINT_NUM.Set(value);
}

int DataModel::ShuffleNum() {
    if (_shuffleNum < 0) _shuffleNum = KEY_SHUFFLE_NUM.Get();
    return _shuffleNum;
}

void DataModel::SetShuffleNum(int value) {
    _shuffleNum = value;
    KEY_SHUFFLE_NUM.Set(value);
}

// Going through HintNum loads the stored count before adding; using the field directly could add
// to the -1 that marks it as unread. SetHintNum then updates cache and store together.
void DataModel::AddHints(int amount) { SetHintNum(AddHeld(HintNum(), amount)); }
void DataModel::AddShuffles(int amount) { SetShuffleNum(AddHeld(ShuffleNum(), amount)); }

// -- levels index --------------------------------------------------------------------------------

void DataModel::LoadConfigs() {
    VantorFramework::VantorTool::VantorTool::Host().StartRoutine(ReadLevelsIndex(this), _lifetime);
}

Routine DataModel::ReadLevelsIndex(DataModel* self) {
    std::string path = VantorFramework::AssetPathManager::Instance().GetStreamAssetDataPath(LEVELS_INDEX_FILE, true);
    // The callback and the load are named locals, not temporaries of the co_await expression:
    // this compiler destroys such temporaries twice when the routine is torn down mid-wait.
    std::function<void(const std::string&)> onLoaded = [self](const std::string& text) {
        self->OnLevelsIndexLoaded(text);
    };
    Routine load = VantorFramework::DocumentAccessor::Instance().LoadStreamingAsset(path, std::move(onLoaded));
    co_await std::move(load);
    co_await NextFrame{};
    // Nothing to reclaim: the loaded text went with the loader's request.
}

void DataModel::OnLevelsIndexLoaded(const std::string& text) {
    // Parsing finishes in a local before either member is touched, so a throw cannot leave the
    // list and its count disagreeing.
    std::vector<int> levels = ParseLevelsIndex(text);
    _totalLevelsList = std::move(levels);
    _totalLevels = static_cast<int>(_totalLevelsList.size());
}

std::vector<int> DataModel::ParseLevelsIndex(std::string_view text) {
    std::vector<int> levels;
    // SplitText also returns empty pieces, so an empty text or a trailing "|" produces an entry
    // without "_" and is rejected below.
    for (std::string_view entry : SplitText(text, '|')) {
        // "level_12_b" splits into "level", "12" and "b". Only the second part is read, giving
        // level 12.
        std::vector<std::string_view> parts = SplitText(entry, '_');
        if (parts.size() < 2)
            throw LevelsIndexError(fmt::format("{}: the entry \"{}\" has no \"_\" before its level number", LEVELS_INDEX_FILE, entry));
        std::optional<int> level = ParseDecimal(parts[1]);
        if (!level)
            throw LevelsIndexError(fmt::format("{}: the entry \"{}\" has the level \"{}\", which is not a decimal integer",
                                               LEVELS_INDEX_FILE, entry, parts[1]));
        // Levels are counted from 1 and their files are named after the numbers: a level 0 or
        // below has no file and would only inflate the level count.
        if (*level < 1)
            throw LevelsIndexError(fmt::format("{}: the entry \"{}\" has the level {}; levels are numbered from 1",
                                               LEVELS_INDEX_FILE, entry, *level));
        levels.push_back(*level);
    }
    // std::unique drops only adjacent repeats, so the sort must come first: 3, 1, 3 becomes 1, 3,
    // 3 and then 1, 3. StarsBetween also relies on this order when it takes the last element as
    // the highest level.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

// -- level events --------------------------------------------------------------------------------

void DataModel::StartGame() {
    if (DelStartGame.HasSubscribers()) DelStartGame.Raise();
}

void DataModel::LevelOver() {
    if (DelLevelOver.HasSubscribers()) DelLevelOver.Raise();
}

void DataModel::AddCard(int cardID) {
    if (DelLevelAddCard.HasSubscribers()) DelLevelAddCard.Raise(cardID);
}

void DataModel::ClearCards() {
    if (DelLevelClearCards.HasSubscribers()) DelLevelClearCards.Raise();
}

void DataModel::Restart() {
    // Set before the event is raised, so listeners already see the three stars.
    CurrentStarNum = 3;
    if (DelLevelRestartCallBack.HasSubscribers()) DelLevelRestartCallBack.Raise();
}
