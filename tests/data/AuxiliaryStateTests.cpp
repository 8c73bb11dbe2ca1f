// The auxiliary player state (first entries, rating and its reward, newest chapter) and the text
// lookup.
#include <gtest/gtest.h>

#include "DataTest.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/GameConfig.h"
#include "data/LanguageModel.h"
#include "data/RewardStringError.h"
#include "engine/PreferenceStore.h"

namespace {
// Drives the DataModel2 singleton through the preference store, a configuration scene and the
// reward event, and checks what each call leaves behind. The rating tests start with RateWith,
// which builds the scene, subscribes the fixture's vector and raises outRate. ShowRateReward then
// reads the reward string, adds to the hint and shuffle counts of DataModel and reports a kind and
// amount through the event. RateWith has to come first, because the reward text lives in the scene
// it builds. The text lookup is checked through the log.
class AuxiliaryStateTest : public DataTest {
protected:
    DataModel2& State() { return DataModel2::Instance(); }
    /// A scene whose rating reward is `reward`, a listener on the reward event, and the flag set
    /// as the rating prompt leaves it.
    void RateWith(const std::string& reward) {
        BuildConfig(R"({"GameConfig": {"rewardReview": ")" + reward + R"("}})");
        State().ShowRateRewardEventHander.Subscribe([this](int kind, int amount) { events.emplace_back(kind, amount); });
        State().outRate = true;
    }
    std::vector<std::pair<int, int>> events;
};
}  // namespace

TEST_F(AuxiliaryStateTest, FreshInstallValues) {
    EXPECT_TRUE(State().IsFirstIn());
    EXPECT_FALSE(State().HasRated());
    EXPECT_EQ(State().NewUnLockChapterID(), 0);
    EXPECT_TRUE(State().CanLeaveLevel);
    EXPECT_TRUE(State().IsChapUI);
    EXPECT_FALSE(State().outRate);

    State().SetIsFirstIn(false);
    State().SetHasRated(true);
    State().SetNewUnLockChapterID(3);
    // The stored value has the opposite sense of the getter: SetIsFirstIn(false) writes 1, so 1
    // means the first entry is over. The default of -1 tells a key that was not written from a
    // stored 0.
    EXPECT_EQ(PreferenceStore::Current().GetInt("IsIn", -1), 1);
    EXPECT_EQ(PreferenceStore::Current().GetInt("HasRated", -1), 1);
    EXPECT_EQ(PreferenceStore::Current().GetInt("NewUnLock", -1), 3);
    EXPECT_FALSE(State().IsFirstIn());
    EXPECT_TRUE(State().HasRated());
}

TEST_F(AuxiliaryStateTest, FirstEntryHelpOnlyForTheFirstFourLevels) {
    struct Case {
        int level;
        bool first;
    } cases[] = {{1, true}, {3, true}, {4, true}, {5, false}, {10, false}, {299, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(State().IsFirstInLevel(c.level), c.first);
    }
    State().SetNotFirtstIn(4);
    State().SetNotFirtstIn(5);  // stored for any level, still false above 4
    EXPECT_FALSE(State().IsFirstInLevel(4));
    EXPECT_TRUE(State().IsFirstInLevel(3));
    // Here too 1 means "already entered", one key per level, so marking level 4 leaves level 3 a
    // first entry.
    EXPECT_EQ(PreferenceStore::Current().GetInt("Level4_FirstIn", 0), 1);
    EXPECT_EQ(PreferenceStore::Current().GetInt("Level5_FirstIn", 0), 1);
}

TEST_F(AuxiliaryStateTest, RatingRewardGrantsEveryEntryAndReportsTheLast) {
    RateWith("1-1|2-3");
    State().ShowRateReward();
    // Both counts start at 1000. The entry 1-1 adds one hint and 2-3 adds three shuffles, which
    // gives 1001 and 1003.
    EXPECT_EQ(DataModel::Instance().HintNum(), 1001);
    EXPECT_EQ(DataModel::Instance().ShuffleNum(), 1003);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_FALSE(State().outRate);
}

TEST_F(AuxiliaryStateTest, RatingRewardOfOtherKindsGrantsNothingButIsReported) {
    RateWith("7-2");
    State().ShowRateReward();
    EXPECT_EQ(DataModel::Instance().HintNum(), 1000);
    EXPECT_EQ(DataModel::Instance().ShuffleNum(), 1000);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{7, 2}}));
    EXPECT_FALSE(State().outRate);
}

TEST_F(AuxiliaryStateTest, MalformedRatingRewardStopsAtItsEntryAndKeepsTheFlag) {
    struct Case {
        const char* reward;
        int hints, shuffles;  // granted before the bad entry
        const char* entry;
    } cases[] = {
        {"1-1|2", 1001, 1000, "\"2\""},
        {"1-2|2-3|x-1", 1002, 1003, "\"x-1\""},
        {"2-4|1-y", 1000, 1004, "\"1-y\""},
        {"-", 1000, 1000, "\"-\""},
        {"1-1|", 1001, 1000, "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        RateWith(c.reward);
        try {
            State().ShowRateReward();
            ADD_FAILURE() << "accepted";
        } catch (const RewardStringError& e) {
            std::string what = e.what();
            // The message has to quote both the whole string and the entry that failed; for "1-1|"
            // that entry is the empty text after the bar.
            EXPECT_NE(what.find(std::string("GameConfig.rewardReview \"") + c.reward + "\""), std::string::npos) << what;
            EXPECT_NE(what.find(std::string("the entry ") + c.entry), std::string::npos) << what;
        }
        // Entries are granted as they are read and are not taken back: in "1-2|2-3|x-1" two hints
        // and three shuffles are already added when "x-1" throws, hence 1002 and 1003.
        EXPECT_EQ(DataModel::Instance().HintNum(), c.hints);
        EXPECT_EQ(DataModel::Instance().ShuffleNum(), c.shuffles);
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(State().outRate);  // the next return from the background tries again
        events.clear();
        // The next case counts from 1000 again and subscribes anew, so both the singletons and the
        // open store have to go.
        ResetSingletons();
        PreferenceStore::CloseCurrent();
    }
}

TEST_F(AuxiliaryStateTest, TextLookupReturnsTheTextAndLogsTheMiss) {
    struct Case {
        const char* text;
    } cases[] = {{"Collect"}, {"Level {0}"}, {"{0}/{1}"}, {""}};
    EXPECT_EQ(log.Count(LogLevel::Warning, "No Translate"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::size_t before = log.Lines().size();
        EXPECT_EQ(LanguageModel::Instance().GetString(c.text), c.text);
        // One lookup writes exactly one line, even for the empty text, and placeholders such as
        // {0} come back unfilled.
        ASSERT_EQ(log.Lines().size(), before + 1);
        EXPECT_EQ(log.Lines().back(), std::string("No Translate : ") + c.text);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "No Translate : "), 4);
}
