// The how-to-play dialog: each of the first levels shows its own page once, on its first entry
// while the prologue runs; every other opening shows the general page; the pages turn by swipe,
// arrows and keys; closing tells only that showing's subscribers; a page whose picture is missing
// still shows its text, and the miss is logged once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "DialogTest.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "screens/UIHelp.h"

namespace {
using UI = DataModel::UI;

class HelpJourney : public DialogTest {
protected:
    UIHelp* Help() { return ScreenAs<UIHelp>(UI::UI_HELP); }
    std::string PageText(int page, const char* name) {
        Node* node = NodeUtil::FindTheChildNode(Help()->Root(), "TransHelp_" + std::to_string(page));
        return NodeUtil::GetTheChildNodeComponetScripts<ui::Text>(node, name)->GetText();
    }
    /// A drag across the page area, through the input path.
    void Swipe(float dx) {
        Node* pages = NodeUtil::FindTheChildNode(Help()->Root(), "Container_Pages");
        Vector2 from = ui::EventSystem::ScreenPointOf(*pages);
        Game().Push(InputEvent::MouseMove(from));
        Game().Push(InputEvent::MouseDown(from));
        Game().Frame();
        for (int i = 1; i <= 4; ++i) {
            Game().Push(InputEvent::MouseMove({from.x + dx * i / 4, from.y}));
            Game().Frame();
        }
        Game().Push(InputEvent::MouseUp({from.x + dx, from.y}));
        Game().Frame();
        Run(0.3);
    }
};
}  // namespace

TEST_F(HelpJourney, ALevelsOwnPageShowsOnItsFirstEntryOnly) {
    DataModel::Instance().SetCurrentLevel(3);
    int closed = 0;
    ASSERT_TRUE(UIHelp::ShowForFirstEntry(3, [&] { ++closed; }));
    Run(0.4);
    EXPECT_EQ(Help()->CurrentPage(), 3);
    EXPECT_EQ(PageText(3, "Text_Title"), "Combos");
    EXPECT_FALSE(DataModel2::Instance().IsFirstInLevel(3));
    Tap(UI::UI_HELP, "Button_Exit");
    Run(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Help()->IsShowing());

    EXPECT_FALSE(UIHelp::ShowForFirstEntry(3, [&] { ++closed; })) << "once only";
    Open(UI::UI_HELP);
    EXPECT_EQ(Help()->CurrentPage(), UIHelp::GENERAL_PAGE);
    Tap(UI::UI_HELP, "Button_Exit");
    Run(0.5);
    EXPECT_EQ(closed, 1) << "a later close does not reach the first showing's subscriber";

    DataModel::Instance().SetCurrentLevel(5);
    EXPECT_FALSE(UIHelp::ShowForFirstEntry(5, [] {})) << "level 5 has no first-entry help";
}

TEST_F(HelpJourney, NoFirstEntryHelpOnceThePrologueIsDone) {
    RestartWith({{"LevelTime_10", 90}});
    EXPECT_FALSE(UIHelp::ShowForFirstEntry(2, [] {}));
    EXPECT_TRUE(DataModel2::Instance().IsFirstInLevel(2)) << "the page stays due for the pause's how to play";
}

TEST_F(HelpJourney, PagesTurnBySwipeArrowsAndKeys) {
    DataModel::Instance().SetCurrentLevel(12);
    Open(UI::UI_HELP);
    ASSERT_EQ(Help()->CurrentPage(), 5);
    EXPECT_FALSE(NodeUtil::FindTheChildNode(Help()->Root(), "Button_Next")->ActiveSelf()) << "no page after the last";
    Swipe(-200);  // towards the left: the next page, and there is none
    EXPECT_EQ(Help()->CurrentPage(), 5);
    Swipe(200);
    EXPECT_EQ(Help()->CurrentPage(), 4);
    Tap(UI::UI_HELP, "Button_Prev");
    EXPECT_EQ(Help()->CurrentPage(), 3);
    PressKey(Key::Left);
    PressKey(Key::Left);
    EXPECT_EQ(Help()->CurrentPage(), 1);
    EXPECT_FALSE(NodeUtil::FindTheChildNode(Help()->Root(), "Button_Prev")->ActiveSelf());
    Swipe(-200);
    EXPECT_EQ(Help()->CurrentPage(), 2);
    Swipe(30);  // too short to be a swipe
    EXPECT_EQ(Help()->CurrentPage(), 2);
    Tap(UI::UI_HELP, "Button_Next");
    EXPECT_EQ(Help()->CurrentPage(), 3);
    for (int page = 1; page <= UIHelp::PAGE_COUNT; ++page) EXPECT_TRUE(Help()->PageHasPicture(page)) << page;
}

TEST_F(HelpJourney, APageWithoutItsPictureShowsItsTextAndTheMissIsLoggedOnce) {
    // A copy of the shipped templates whose third page names a picture that is not there.
    const std::string file = CopyOfResources() + "/Prefabs/UI/Canvas_Help.json";
    nlohmann::json help = nlohmann::json::parse(std::ifstream(file));
    help["components"][2]["pictures"][2] = "Help/NoSuchPage";
    std::ofstream(file) << help.dump();
    Restart();

    DataModel::Instance().SetCurrentLevel(3);
    ASSERT_TRUE(UIHelp::ShowForFirstEntry(3, [] {}));
    Run(0.4);
    EXPECT_EQ(Help()->CurrentPage(), 3);
    EXPECT_FALSE(Help()->PageHasPicture(3));
    EXPECT_TRUE(Help()->PageHasPicture(2));
    EXPECT_EQ(PageText(3, "Text_Title"), "Combos");
    EXPECT_EQ(log.Count(LogLevel::Error, "Help/NoSuchPage"), 1);
    Tap(UI::UI_HELP, "Button_Exit");
    Run(0.5);
    Open(UI::UI_HELP);
    Help()->OnClickPrev();
    Help()->OnClickPrev();
    EXPECT_EQ(Help()->CurrentPage(), 3);
    EXPECT_EQ(log.Count(LogLevel::Error, "Help/NoSuchPage"), 1) << "told once, not at every showing";
}
