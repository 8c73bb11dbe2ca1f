// The way into a level and back, as a player goes: the title screen at start-up, its start button
// into the current level behind the fade, back to the menu, and a level that cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "JourneyTest.h"
#include "app/GameManager.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "framework/UIManager.h"
#include "screens/UIMessage.h"

namespace {
class GameFlowJourney : public JourneyTest {};
}  // namespace

TEST_F(GameFlowJourney, StartUpShowsTheTitleAndALevelIsEnteredBehindTheFadeAndLeftAgain) {
    StartGame();
    EXPECT_TRUE(IsShown("Button_Start"));
    EXPECT_EQ(TextOf("Text_Play"), "Play");
    EXPECT_FALSE(Manager().InGame());

    Manager().EnterGame(DataModel::Instance().CurrentLevel());  // as the level select does
    EXPECT_TRUE(Manager().InGame());
    EXPECT_FALSE(Manager().IsGame()) << "the clock waits for the fade";
    // The first entry of level 1 opens its help; the clock waits for the player to close it.
    ASSERT_TRUE(StepUntil([&] { return IsShown("TransHelp_1"); }, 5));
    Step(1);
    EXPECT_FALSE(Manager().IsGame());
    Tap("Button_Exit");
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 5));
    EXPECT_GT(CardManager::Instance().CardsOnBoard(), 0);
    EXPECT_FALSE(IsShown("Button_Start")) << "the title is closed under the fade";
    EXPECT_EQ(DataModel::Instance().CurrentLevel(), 1);

    Manager().EnterMainMenu();
    EXPECT_FALSE(Manager().InGame());
    ASSERT_TRUE(StepUntil([&] { return !Manager().IsChangingScreens(); }, 5));
    EXPECT_TRUE(IsShown("Button_Start"));
    EXPECT_EQ(CardManager::Instance().CardsOnBoard(), 0);
}

TEST_F(GameFlowJourney, ReplayingReloadsTheLevelBehindAFullFade) {
    StartGame();
    Manager().EnterGame(3);
    ASSERT_TRUE(StepUntil([&] { return IsShown("TransHelp_3"); }, 5));
    Step(0.3);
    Tap("Button_Exit");
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 5));
    int tiles = CardManager::Instance().CardsOnBoard();
    Manager().ReStartGame();
    EXPECT_FALSE(Manager().IsGame());
    EXPECT_TRUE(Manager().InGame());
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 5)) << Manager().IsGame() << Manager().IsChangingScreens() << CardManager::Instance().DataLoadDone();
    EXPECT_EQ(CardManager::Instance().CardsOnBoard(), tiles);
    EXPECT_EQ(DataModel::Instance().CurrentLevel(), 3);
    EXPECT_FALSE(IsShown("TransHelp_3")) << "a level's help shows on its first entry only";
    QuitGame();
    EXPECT_EQ(Pref("CurrentLevel"), 3);
}

TEST_F(GameFlowJourney, ALevelThatCannotBeOpenedLeadsBackToTheMenuWithAMessage) {
    // A copy of the shipped assets whose level 2 is broken.
    namespace fs = std::filesystem;
    std::string assets = TempDir() + "/assets";
    fs::copy(PAGODA_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
    std::ofstream(assets + "/StreamingAssets/level_2.dat") << "{\"LevelID\": 2, \"RowNum\": \"many\"}";
    StartGame(540, 960, 7, assets);
    Manager().EnterGame(2);
    ASSERT_TRUE(StepUntil([&] { return !Manager().IsChangingScreens(); }, 5));
    EXPECT_FALSE(Manager().InGame());
    EXPECT_FALSE(Manager().IsGame());
    EXPECT_EQ(CardManager::Instance().CardsOnBoard(), 0);
    EXPECT_TRUE(IsShown("Button_Start"));
    EXPECT_EQ(TextOf("Text_Message"), "Level 2 could not be opened.");
    Step(0.3);  // the pop-up's entrance
    Tap("Button_OK");
    Step(0.6);
    EXPECT_FALSE(IsShown("Text_Message"));
    Tap("Button_Start");  // the menu works on
    ASSERT_TRUE(StepUntil([&] { return IsShown("Container_Chapter"); }, 2));
}
