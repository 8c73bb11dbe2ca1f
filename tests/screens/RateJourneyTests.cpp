// The rating prompt: asked after a qualifying win only, once; "yes" opens the store's web page on
// the desktop (never anything but an http or https address) and the reward arrives when the
// player comes back to the game; "no" only records the answer; the layout's exit button is never
// offered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "JourneyTest.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/GameConfig.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessApp.h"
#include "framework/UIManager.h"
#include "screens/UIRate.h"

namespace {

class RateJourney : public JourneyTest {
protected:
    /// The game on the main menu with 5 hints and 5 shuffles (counts that are not unlimited), the
    /// prompt open.
    void OpenPrompt() {
        std::filesystem::create_directories(DataDir());
        std::ofstream(DataDir() + "/prefs.json") << nlohmann::json{{"IsIn", 1}, {"HintNum", 5}, {"ShuffleNum", 5}}.dump();
        StartGame();
        Application::State().openedUrls.clear();
        UIManager::Instance().Show(DataModel::UI::UI_RATE);
        Step(0.4);
    }
    /// The player switches to another application and back.
    void LeaveAndComeBack() {
        Game().GetEngine().SetPaused(true);
        Step(0.1);
        Game().GetEngine().SetPaused(false);
        Step(0.1);
    }
    bool PromptLoaded() { return UIManager::Instance().GetUIByName(DataModel::UI::UI_RATE) != nullptr; }
    std::vector<std::string> DesignEvents() {
        std::vector<std::string> ids;
        std::ifstream in(DataDir() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line);
            if (e.value("kind", "") == "design") ids.push_back(e["id"].get<std::string>());
        }
        return ids;
    }
};

TEST_F(RateJourney, OnlyAQualifyingWinAsksAndOnlyOnce) {
    StartGame();
    GameConfig::Instance().RateLevel = 9;
    EXPECT_FALSE(UIRate::ShouldAsk(8));
    EXPECT_TRUE(UIRate::ShouldAsk(9));
    EXPECT_TRUE(UIRate::ShouldAsk(40));
    DataModel2::Instance().SetHasRated(true);
    EXPECT_FALSE(UIRate::ShouldAsk(40));
}

TEST_F(RateJourney, YesOpensTheStorePageAndTheRewardComesOnReturn) {
    OpenPrompt();
    EXPECT_EQ(TextOf("Text_Content"), "We are looking forward to your appraise");
    EXPECT_FALSE(IsShown("Button_Exit")) << "the layout's exit is never offered";
    Tap("Button_Yes");
    Step(0.6);
    EXPECT_FALSE(PromptLoaded()) << "closed and destroyed";
    EXPECT_EQ(Application::State().openedUrls, std::vector<std::string>{"https://pagoda.example/app?id=org.pagoda.game"});
    EXPECT_EQ(DesignEvents().back(), "RATE:CLICK:YES");
    EXPECT_EQ(Pref("HasRated"), 1);
    EXPECT_EQ(Pref("HintNum"), 5) << "nothing before the player comes back";

    LeaveAndComeBack();
    // The shipped reward: three hints and three shuffles.
    EXPECT_EQ(Pref("HintNum"), 8);
    EXPECT_EQ(Pref("ShuffleNum"), 8);
    LeaveAndComeBack();
    EXPECT_EQ(Pref("HintNum"), 8) << "granted once";
}

TEST_F(RateJourney, NoRecordsTheAnswerAndGrantsNothing) {
    OpenPrompt();
    EXPECT_TRUE(IsShown("Text_No"));
    Tap("Button_No");
    Step(0.6);
    EXPECT_FALSE(PromptLoaded());
    EXPECT_TRUE(Application::State().openedUrls.empty());
    EXPECT_EQ(DesignEvents().back(), "RATE:CLICK:NO");
    EXPECT_EQ(Pref("HasRated"), 1);
    LeaveAndComeBack();
    EXPECT_EQ(Pref("HintNum"), 5);
}

TEST_F(RateJourney, AStoreAddressThatIsNotAWebAddressIsNeverOpened) {
    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "ftp://pagoda.example/app", "https://",
                                "https:///app", "https://pagoda.example/app id={0}", "market://details?id={0}"}) {
        SCOPED_TRACE(address);
        OpenPrompt();
        GameConfig::Instance().RateStoreURL = address;
        LogCapture errors;
        Tap("Button_Yes");
        Step(0.6);
        EXPECT_TRUE(Application::State().openedUrls.empty());
        EXPECT_EQ(errors.Count(LogLevel::Error, "is not an http or https address: it is not opened"), 1);
        QuitGame();
    }
    // Upper-case schemes and plain http are web addresses too.
    StartGame();
    for (const char* address : {"HTTPS://pagoda.example/app?id={0}", "http://pagoda.example/{0}"}) {
        GameConfig::Instance().RateStoreURL = address;
        EXPECT_TRUE(UIRate::StorePage("org.pagoda.game")) << address;
    }
}

}  // namespace
