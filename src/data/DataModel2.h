// Player state kept beside the main record: first start and first entry of the early levels, the
// rating prompt's answer and reward, the chapter opened last, and which view the level select
// shows.
#pragma once

#include "data/PrefKey.h"
#include "engine/Event.h"
#include "framework/Singleton.h"

class DataModel2 : public VantorFramework::Base::Singleton<DataModel2> {
public:
    static constexpr PrefKey KEY_IS_IN{"IsIn", 0};                     // 0: never started
    static constexpr PrefKey KEY_LEVEL_FIRST_IN{"Level{0}_FirstIn", 0};  // 0: never entered
    static constexpr PrefKey KEY_HAS_RATED{"HasRated", 0};
    static constexpr PrefKey KEY_NEW_UNLOCK{"NewUnLock", 0};
    /// Only the first levels show their help on a first entry.
    static constexpr int LAST_LEVEL_WITH_FIRST_HELP = 4;

    /// Whether the level select may be left. Nothing changes it.
    bool CanLeaveLevel = true;
    /// The rating reward has been granted: kind and amount of its last entry.
    Event<int, int> ShowRateRewardEventHander;
    /// The player accepted the rating prompt and left to rate; cleared once the reward is granted.
    bool outRate = false;
    /// The level select shows the chapter list (true) or one chapter's levels (false).
    bool IsChapUI = true;

    bool IsFirstIn() const { return KEY_IS_IN.Get() == 0; }
    void SetIsFirstIn(bool first) { KEY_IS_IN.Set(first ? 0 : 1); }
    /// True on the first entry of levels 1 to 4; always false above 4.
    bool IsFirstInLevel(int levelID) const;
    void SetNotFirtstIn(int levelID) { KEY_LEVEL_FIRST_IN.Set(levelID, 1); }
    bool HasRated() const { return KEY_HAS_RATED.Get() == 1; }
    void SetHasRated(bool rated) { KEY_HAS_RATED.Set(rated ? 1 : 0); }
    /// The chapter opened most recently; the chapter list marks it as new.
    int NewUnLockChapterID() const { return KEY_NEW_UNLOCK.Get(); }
    void SetNewUnLockChapterID(int chapter) { KEY_NEW_UNLOCK.Set(chapter); }

    /// Grants GameConfig.rewardReview entry by entry, raises the event and clears outRate. A
    /// malformed entry throws RewardStringError there: the entries before it are granted, the
    /// event is not raised and outRate stays set, so the next return tries again.
    void ShowRateReward();
};
