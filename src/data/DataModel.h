// The player record: progress, hint and shuffle counts and the settings switches, kept in the
// preference store and written at once; the running values of a level that the board and the
// screens share; the level events; and the levels index that says which levels exist.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/PrefKey.h"
#include "engine/Event.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"
#include "framework/Singleton.h"

/// Outcome of the running level.
enum class ResultStatus : std::int32_t {
    Continue = 0,  // running, or stuck
    Success = 1,   // board cleared
    Fail = 2,      // given up
};

/// A levels index entry that names no level; the message quotes the entry.
class LevelsIndexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataModel : public VantorFramework::Base::Singleton<DataModel> {
public:
    /// Why the stuck screen is shown. Only GameStuck happens: the counts never run out.
    enum class StuckType : std::int32_t { GameStuck = 0, Shuffle = 1, Hint = 2 };

    /// Screen template paths; a path is the screen's identity everywhere.
    struct UI {
        static constexpr const char* UI_MAIN = "Prefabs/UI/Canvas_MainMenu";
        static constexpr const char* UI_LEVELS = "Prefabs/UI/Canvas_Levels";
        static constexpr const char* UI_GAME = "Prefabs/UI/Canvas_Game";
        static constexpr const char* UI_RESULT = "Prefabs/UI/Canvas_Result";
        static constexpr const char* UI_STUCK = "Prefabs/UI/Canvas_Stuck";
        static constexpr const char* UI_MISSION = "Prefabs/UI/Canvas_Mission";
        static constexpr const char* UI_PAUSE = "Prefabs/UI/Canvas_Pause";
        static constexpr const char* UI_SETTING = "Prefabs/UI/Canvas_Setting";
        static constexpr const char* UI_HELP = "Prefabs/UI/Canvas_Help";
        static constexpr const char* UI_CONFIRM = "Prefabs/UI/Canvas_Confirm";
        static constexpr const char* UI_RATE = "Prefabs/UI/Canvas_Rate";
        static constexpr const char* UI_NOADS = "Prefabs/UI/Canvas_NoAd";
    };

    /// Sound resource paths.
    struct Sound {
        static constexpr const char* Sound_LOGO = "Sound/logo";
        static constexpr const char* Sound_SWITCHUI = "Sound/switchui";
        static constexpr const char* Sound_CREATECARDS = "Sound/create";
        static constexpr const char* Sound_CB_1 = "Sound/combo1";
        static constexpr const char* Sound_CB_2 = "Sound/combo2";
        static constexpr const char* Sound_CB_3 = "Sound/combo3";
        static constexpr const char* Sound_CB_4 = "Sound/combo4";
        static constexpr const char* Sound_CB_5 = "Sound/combo5";
        static constexpr const char* Sound_UNDO = "Sound/undo";
        static constexpr const char* Sound_HINT = "Sound/hint";
        static constexpr const char* Sound_SHUFFLE = "Sound/shuffle";
        static constexpr const char* Sound_GANG = "Sound/gang";
        static constexpr const char* Sound_FAIL = "Sound/fail";
        static constexpr const char* Sound_WIN = "Sound/win";
        static constexpr const char* Sound_GOTSTAR = "Sound/gotstar";
        static constexpr const char* Sound_OPENUI = "Sound/openui";
        static constexpr const char* Sound_CLOSEUI = "Sound/closeui";
        static constexpr const char* Sound_NOCHOOSE = "Sound/nochoose";
        static constexpr const char* Sound_BGM = "Sound/bgm";
        static constexpr const char* Sound_CLICK = "Sound/click";
        static constexpr const char* Sound_Pick = "Sound/picked";
        static constexpr const char* Sound_Complete = "Sound/questcomplete";
    };

    // Stored values, each with its default.
    static constexpr PrefKey KEY_CURRENT_LEVEL{"CurrentLevel", 1};
    static constexpr PrefKey KEY_UNLOCKED_MAX_LEVEL{"Player_UnLockedMaxLevel", 1};
    static constexpr PrefKey KEY_LEVEL_TIME{"LevelTime_{0}", -1};  // whole seconds; -1: never won
    static constexpr PrefKey KEY_LEVEL_STARS{"LevelStarNum_{0}", 0};
    static constexpr PrefKey KEY_HINT_NUM{"HintNum", 1000};
    static constexpr PrefKey KEY_SHUFFLE_NUM{"ShuffleNum", 1000};
    static constexpr PrefKey KEY_NOTIFY{"Notify", 1};
    static constexpr PrefKey KEY_ZOOM{"Zoom", 1};
    static constexpr PrefKey KEY_VIBRATE{"Vibrate", 1};

    /// A hint or shuffle count at or above this is unlimited: shown as "∞" and never used up.
    static constexpr int UNLIMITED_COUNT = 1000;
    static bool IsUnlimited(int count) { return count >= UNLIMITED_COUNT; }

    /// The shipped index file in the streaming-assets folder.
    static constexpr const char* LEVELS_INDEX_FILE = "levels.dat";

    DataModel();

    // -- progress
    /// The level last entered (cached after the first read).
    int CurrentLevel();
    /// Ignored for a level above TotalLevels, and so for every level until the index is read.
    void SetCurrentLevel(int value);
    /// The highest level the player may enter; read from the store at every access.
    int UnLockedMaxLevel() const;
    /// Ignored for a level above TotalLevels. Lowering is not prevented; callers only raise it.
    void SetUnLockedMaxLevel(int value);
    int GetLevelTime(int level) const;
    /// Stores `time` when forced or when it beats the stored value (which so only grows).
    void SetLevelTime(int level, int time, bool force);
    int GetLevelStarNum(int level) const;
    /// Stores `starNum` when forced or when it beats the stored best.
    void SetLevelStarNum(int level, int starNum, bool force);
    /// The sum of GetLevelStarNum over levels 1 to `lastLevel` (the chapters' and the level
    /// select's total), held at the int range. Once the index is read, levels above the last one
    /// it lists do not count. The cost follows the stored stars, not `lastLevel`, which comes
    /// from the player's file and may be anything up to the int maximum.
    int StarsUpTo(int lastLevel) const { return StarsBetween(1, lastLevel); }
    /// The same sum over levels `firstLevel` to `lastLevel` (a chapter's total).
    int StarsBetween(int firstLevel, int lastLevel) const;

    // -- counts (cached after the first read; stored as given, neither clamped nor checked)
    int HintNum();
    void SetHintNum(int value);
    int ShuffleNum();
    void SetShuffleNum(int value);
    /// Rewards: the count grows by `amount`, held at the int range's ends.
    void AddHints(int amount);
    void AddShuffles(int amount);

    // -- switches
    bool UseNotify() const { return KEY_NOTIFY.GetSwitch(); }
    void SetUseNotify(bool use) { KEY_NOTIFY.SetSwitch(use); }
    bool UseZoom() const { return KEY_ZOOM.GetSwitch(); }
    void SetUseZoom(bool use) { KEY_ZOOM.SetSwitch(use); }
    bool GetUseVibrate() const { return KEY_VIBRATE.GetSwitch(); }
    void SetUseVibrate(bool use) { KEY_VIBRATE.SetSwitch(use); }

    // -- levels index
    /// Starts reading the levels index on the framework's host; TotalLevels is valid once it has
    /// been read, a few frames later. A file that cannot be read, or a malformed entry, ends the
    /// read with the error logged; TotalLevels then stays as it was.
    void LoadConfigs();
    /// Distinct level numbers of the index; 0 until it has been read.
    int TotalLevels() const { return _totalLevels; }
    /// The level numbers, ascending, without repeats; empty until the index has been read.
    const std::vector<int>& TotalLevelsList() const { return _totalLevelsList; }
    /// What the loader hands over: parses `text` and takes it as the index. A malformed entry
    /// throws LevelsIndexError and leaves the index as it was.
    void OnLevelsIndexLoaded(const std::string& text);
    /// The level numbers of an index text ("level_1|level_3"), ascending, without repeats. The
    /// number of an entry is the text between its first "_" and the next "_" (or its end).
    static std::vector<int> ParseLevelsIndex(std::string_view text);

    // -- level events (raised only when someone listens)
    Event<> DelLevelRestartCallBack;
    Event<> DelLevelOver;
    Event<> DelLevelClearCards;
    Event<int> DelLevelAddCard;
    Event<> DelStartGame;
    /// The board has dealt a new level.
    void StartGame();
    /// The level has ended, won or stuck.
    void LevelOver();
    /// A matched face joined the run that can lead to a gang.
    void AddCard(int cardID);
    /// That run was cleared.
    void ClearCards();
    /// A restart in place: three stars again, then the event.
    void Restart();

    // -- running values of the level (not stored)
    int CurrentStarNum = 0;  // stars of the level just played
    int ComboLevel = 0;      // current combo step, 0 when no combo runs
    StuckType CurrentStuckType = StuckType::GameStuck;
    ::ResultStatus ResultStatus = ::ResultStatus::Continue;

private:
    static Routine ReadLevelsIndex(DataModel* self);

    int _currentLevel = -1;
    int _totalLevels = 0;
    std::vector<int> _totalLevelsList;
    int _hintNum = -1;
    int _shuffleNum = -1;
    // Ends with the record, so an index read still in flight when the record is destroyed
    // (singletons reset between runs) hands its text to no one.
    Lifetime _lifetime;
};
