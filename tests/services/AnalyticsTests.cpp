// The analytics senders: a DOT becomes an app event in social.jsonl and a design or progression
// event in analytics.jsonl; the level labels and chapter numbers; the social SDK's start-up; the
// daily missions' reports; and the framework's pluggable dispatcher.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/ServicesTest.h"
#include "data/DataModel.h"
#include "data/GameConfig.h"
#include "data/MissionDataModel.h"
#include "framework/LDebug.h"
#include "services/AdManager.h"
#include "services/AdapterSTAnalytics.h"
#include "services/AdapterSTCloud.h"
#include "services/AdapterSTSocial.h"
#include "services/StatisticManager.h"

using nlohmann::json;

namespace {

class AnalyticsTest : public ServicesTest {
protected:
    /// The ad manager installed and its services up (0.1 s later).
    AdManager& Installed() {
        AdManager& ads = AdManager::Instance();
        ads.Install();
        Step(0.15);
        return ads;
    }
    /// The events of a log after the start-up lines (activation, app id, social id).
    std::vector<json> Events(const std::string& file) {
        // Reads back what the senders wrote and keeps only the lines caused by the test's own
        // DOTs, in file order.
        std::vector<json> events;
        for (json& line : ReadLog(file)) {
            // Read with a default, since not every line has every key: design events, for one,
            // have no name.
            std::string kind = line.value("kind", "");
            if (kind == "activate_app" || kind == "social_id") continue;
            if (line.value("name", "") == AnalyticsDot::SOCIAL_APP_ID_EVENT) continue;
            // The stamp differs on every run. Without it a line can be compared whole with the
            // expected JSON.
            line.erase("time");
            events.push_back(line);
        }
        return events;
    }
};

TEST_F(AnalyticsTest, EachDotReachesBothLogs) {
    // One DOT and the line expected from it in each log. `progress` chooses between a progression
    // event and a design event in analytics. The social line has the same shape either way.
    struct Case {
        std::string name;
        std::optional<std::string> value;
        bool progress;
        json analytics;
        json social;
    };
    // For a design event the underscores turn into colons and the value becomes the last part:
    // ITEMS_CHR01:LEVEL0012 with HINTCLICK gives ITEMS:CHR01:LEVEL0012:HINTCLICK. The social event
    // keeps the name as it was sent and carries the value as a parameter. A progression event
    // takes level and chapter from the number in the name, its status from the start of the value
    // and its score from the end: LEVEL_0012 with WIN_3 is complete, with score 3.
    const std::vector<Case> cases = {
        {"UI_PAUSE_PLAY", std::nullopt, false, {{"kind", "design"}, {"id", "UI:PAUSE:PLAY"}},
         {{"kind", "app_event"}, {"name", "UI_PAUSE_PLAY"}}},
        {"QUEST_DAILY_CLOSE", std::nullopt, false, {{"kind", "design"}, {"id", "QUEST:DAILY:CLOSE"}},
         {{"kind", "app_event"}, {"name", "QUEST_DAILY_CLOSE"}}},
        {"ITEMS_" + AdManager::LevelLabel(12), "HINTCLICK", false,
         {{"kind", "design"}, {"id", "ITEMS:CHR01:LEVEL0012:HINTCLICK"}},
         {{"kind", "app_event"}, {"name", "ITEMS_CHR01:LEVEL0012"}, {"parameters", {{"parameter", "HINTCLICK"}}}}},
        {"LEVEL_0012", "WIN_3", true,
         {{"kind", "progression"}, {"status", "complete"}, {"progression", {"CHR01", "LEVEL0012", "PROGRESS"}}, {"score", 3}},
         {{"kind", "app_event"}, {"name", "LEVEL_0012"}, {"parameters", {{"parameter", "WIN_3"}}}}},
        {"LEVEL_0007", "ENTER", true,
         {{"kind", "progression"}, {"status", "start"}, {"progression", {"CHR00", "LEVEL0007", "PROGRESS"}}},
         {{"kind", "app_event"}, {"name", "LEVEL_0007"}, {"parameters", {{"parameter", "ENTER"}}}}},
        {"LEVEL_0250", "FAIL", true,
         {{"kind", "progression"}, {"status", "fail"}, {"progression", {"CHR03", "LEVEL0250", "PROGRESS"}}},
         {{"kind", "app_event"}, {"name", "LEVEL_0250"}, {"parameters", {{"parameter", "FAIL"}}}}},
        // Neither ENTER, WIN nor FAIL: complete, without a score.
        {"LEVEL_0100", "AGAIN_2", true,
         {{"kind", "progression"}, {"status", "complete"}, {"progression", {"CHR02", "LEVEL0100", "PROGRESS"}}},
         {{"kind", "app_event"}, {"name", "LEVEL_0100"}, {"parameters", {{"parameter", "AGAIN_2"}}}}},
    };
    AdManager& ads = Installed();
    for (const Case& c : cases) ads.DOT_EVENT(c.name, c.value, c.progress);
    std::vector<json> analytics = Events("analytics.jsonl"), social = Events("social.jsonl");
    // Exactly one line per DOT in each log. The loop below pairs cases and lines by index, so a
    // wrong count has to stop the test here.
    ASSERT_EQ(analytics.size(), cases.size());
    ASSERT_EQ(social.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(analytics[i], cases[i].analytics);
        EXPECT_EQ(social[i], cases[i].social);
    }
}

TEST_F(AnalyticsTest, EveryLineCarriesATimestamp) {
    Installed().DOT_EVENT("UI_HTP_CLOSE");
    for (const char* file : {"analytics.jsonl", "social.jsonl"})
        for (const json& line : ReadLog(file)) {
            ASSERT_TRUE(line.contains("time")) << line;
            // Only the length is compared, 24 characters, because the time itself cannot be known
            // in advance.
            EXPECT_EQ(line["time"].get<std::string>().size(), std::string("2026-12-25T14:03:07.042Z").size());
        }
}

TEST_F(AnalyticsTest, LevelLabelsAndChapterNumbers) {
    struct Case {
        int level;
        const char* label;
    };
    // The chapter changes at 10 and at 100, so both sides of each step are here: 9 and 10, 99 and
    // 100. The level is padded to four digits.
    for (Case c : {Case{7, "CHR00:LEVEL0007"}, Case{9, "CHR00:LEVEL0009"}, Case{10, "CHR01:LEVEL0010"},
                   Case{12, "CHR01:LEVEL0012"}, Case{99, "CHR01:LEVEL0099"}, Case{100, "CHR02:LEVEL0100"},
                   Case{250, "CHR03:LEVEL0250"}})
        EXPECT_EQ(AdManager::LevelLabel(c.level), c.label) << c.level;
    // A level above the last is labelled as the last level's chapter.
    SetLevels(150);
    // With 150 levels, 280 counts as 150 for the chapter, which gives 2. The label below still
    // shows the number it was given, 0280.
    EXPECT_EQ(AdManager::GetAnalyticsCHRNum(280), 2);
    EXPECT_EQ(AdManager::LevelFormat("0280"), "CHR02:LEVEL0280");
    EXPECT_EQ(AdManager::GetAnalyticsCHRNum("0012"), 1);
}

TEST_F(AnalyticsTest, SocialEventsBeforeTheSdkIsUpAreDroppedAnalyticsOnesAreNot) {
    // Set before Install(), so that it is there when the social SDK starts and the id is reported.
    GameConfig::Instance().SocialAppID = "pagoda-social";
    AdManager& ads = AdManager::Instance();
    ads.DOT_EVENT("UI_MAINMENU_START");  // not installed: nowhere to go
    ads.Install();
    ads.DOT_EVENT("UI_MAINMENU_LEVEL");  // installed, social SDK not started yet
    // Takes the game past the 0.1 s after which the services are up. The DOT before this line and
    // the one after it differ only in that.
    Step(0.15);
    ads.DOT_EVENT("UI_LEVELSCENE_BACK");

    std::vector<json> social = ReadLog("social.jsonl");
    // The activation, the app id and the last DOT. The two sent earlier are missing: they were
    // dropped, not kept for later.
    ASSERT_EQ(social.size(), 3u);
    EXPECT_EQ(social[0]["kind"], "activate_app");
    EXPECT_EQ(social[1]["name"], "SOCIAL_APP_ID");
    EXPECT_EQ(social[1]["parameters"]["parameter"], "org.pagoda.game");
    EXPECT_EQ(social[2]["name"], "UI_LEVELSCENE_BACK");

    std::vector<json> analytics = ReadLog("analytics.jsonl");
    // One line more than a plain start would leave: the DOT sent right after Install() is here,
    // ahead of the social id, because analytics does not wait for the social SDK.
    ASSERT_EQ(analytics.size(), 3u);
    EXPECT_EQ(analytics[0]["id"], "UI:MAINMENU:LEVEL");
    // The stamp is copied from the line itself, so the comparison covers every key but the time.
    EXPECT_EQ(analytics[1], (json{{"kind", "social_id"}, {"id", "pagoda-social"}, {"time", analytics[1]["time"]}}));
    EXPECT_EQ(analytics[2]["id"], "UI:LEVELSCENE:BACK");
}

TEST_F(AnalyticsTest, AReportWithoutALevelNumberIsDroppedWithAnError) {
    VantorFramework::LDebug::SetEnable(true);
    AdManager& ads = Installed();
    // No digits after the underscore here, and no underscore at all in the next one. Both are
    // dropped, since without a level there is no chapter or level to report.
    ads.DOT_EVENT("LEVEL_SEVEN", "ENTER", true);
    ads.DOT_EVENT("LEVEL", std::nullopt, true);
    ads.DOT_EVENT("LEVEL_0003", "WIN_X", true);  // a score that is not a number is left out
    std::vector<json> analytics = Events("analytics.jsonl");
    // Only LEVEL_0003 is left. A bad score costs the event its score, while a missing level number
    // costs the whole event.
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0]["status"], "complete");
    EXPECT_FALSE(analytics[0].contains("score"));
    EXPECT_EQ(log.Count(LogLevel::Error, "a level report needs LEVEL_<number>"), 2);
    EXPECT_TRUE(log.Contains("a level report's score is not a number"));
}

TEST_F(AnalyticsTest, TheDailyMissionsReportThroughTheSenders) {
    Installed();
    MissionDataModel& missions = MissionDataModel::Instance();
    // Install() assigns this hook. The missions send their reports through it, without calling the
    // ad manager directly.
    ASSERT_TRUE(missions.DelSendDOT);
    missions.DelSendDOT("QUEST_DAILY_DQ3", "FINISH");
    std::vector<json> analytics = Events("analytics.jsonl");
    ASSERT_EQ(analytics.size(), 1u);
    // The value joins the id as its last part, as it does for a DOT sent through the manager.
    EXPECT_EQ(analytics[0]["id"], "QUEST:DAILY:DQ3:FINISH");
    AdManager::Instance().Uninstall();
    // Uninstall() takes the hook away again, so a mission finished later does not report through
    // an uninstalled manager.
    EXPECT_FALSE(missions.DelSendDOT);
}

TEST_F(AnalyticsTest, ThePluggableDispatcherFeedsItsBackEndsUntilUninstalled) {
    StatisticManager& dispatcher = StatisticManager::Instance();
    std::vector<std::string> made;
    // Runs inside Install() and receives the dispatcher itself. It decides which back ends exist,
    // and `made` shows that it ran once.
    dispatcher.InstallEventHandler = [&](StatisticManager& mng) {
        mng.AddStatistician<AdapterSTSocial>();
        mng.AddStatistician<AdapterSTAnalytics>();
        mng.AddStatistician<AdapterSTCloud>();
        made.push_back("made");
    };
    dispatcher.Install();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(dispatcher.StatisticianList().size(), 3u);
    // Each back end added above subscribes to the event by itself, which is how one DOT call
    // reaches all three.
    EXPECT_EQ(dispatcher.DOTEventHandler.SubscriberCount(), 3u);

    dispatcher.DOT("UI_PAUSE_ZOOM", "TURNOFF");
    // The third argument marks a level report. Without it this would be a design event like the
    // one before, with neither status nor score.
    dispatcher.DOT("LEVEL_0012", "WIN_2", "progress");
    std::vector<json> analytics = Events("analytics.jsonl"), social = Events("social.jsonl");
    // Two DOTs over three back ends leave two lines in each log: the social and analytics senders
    // write one each, and the third adds to neither.
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[0]["id"], "UI:PAUSE:ZOOM:TURNOFF");
    EXPECT_EQ(analytics[1]["status"], "complete");
    EXPECT_EQ(analytics[1]["score"], 2);
    ASSERT_EQ(social.size(), 2u);
    EXPECT_EQ(social[1]["parameters"]["parameter"], "WIN_2");

    // A plain pointer into the dispatcher's list, good only until Uninstall() empties that list.
    // It is not used after that.
    const BaseStatistician* first = dispatcher.StatisticianList().front().get();
    EXPECT_EQ(first->Manager(), &dispatcher);
    dispatcher.Uninstall();
    EXPECT_TRUE(dispatcher.StatisticianList().empty());
    EXPECT_FALSE(dispatcher.DOTEventHandler.HasSubscribers());
    EXPECT_FALSE(dispatcher.InstallEventHandler);
    // With no subscribers left the call goes nowhere, and the log stays at the two lines from
    // before.
    dispatcher.DOT("UI_PAUSE_PLAY");
    EXPECT_EQ(Events("analytics.jsonl").size(), 2u);
}

}  // namespace
