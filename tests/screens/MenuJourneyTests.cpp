// The way from the title to a level, as a player goes: the first start straight into the level
// select, the chapter list with its badge, locks and stars, a chapter's level list opened at the
// frontier, locked levels refusing, scrolling by drag, inertia and wheel, back one view at a time
// (button or Escape), a level of chapter 1 played from its cell whose stars the lists show on the
// way back, a chapter opened by stars marked new until the player opens it, across restarts, and
// the levels' names under their cells and in the game.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MenuTest.h"
#include "app/AutoPlayer.h"
#include "board/LevelData.h"
#include "data/ChapterDataModel.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/TweenAnimation.h"
#include "framework/NodeUtil.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "screens/IGameFlow.h"
#include "screens/UILevels.h"

namespace {
class MenuJourney : public MenuTest {};
}  // namespace

TEST_F(MenuJourney, AFreshPlayerGoesFromTheTitleThroughThePrologueIntoLevelOne) {
    StartGame();
    EXPECT_EQ(TextOf("Text_Play"), "Play");
    EXPECT_TRUE(IsShown("Image_Title"));
    EXPECT_FALSE(IsShown("Button_Mission")) << "missions wait for the prologue";
    EXPECT_TRUE(IsShown("Button_Setting"));

    StartToLevelSelect();
    Settle();
    EXPECT_EQ(Pref("IsIn"), 1) << "the first start is spent";
    ASSERT_TRUE(IsShown("Container_Chapter")) << "the level select opens on the chapter list";
    EXPECT_FALSE(IsShown("Container_Level"));
    EXPECT_EQ(TextOf("Text_StarNum"), "0");

    Node* prologue = ChapterCell(0);
    ASSERT_NE(prologue, nullptr);
    EXPECT_EQ(TextIn(prologue, "Text_Title"), "PROLOGUE");
    EXPECT_EQ(TextIn(prologue, "Text_stars"), "0/30");
    EXPECT_EQ(TextIn(prologue, "Text_Percent"), "0% completed");
    EXPECT_NE(ShownIn(prologue, "Image_New"), nullptr) << "a fresh player's badge sits on the prologue";
    EXPECT_NE(ShownIn(prologue, "Image_Hand"), nullptr);
    EXPECT_NE(ShownIn(prologue, "Image_Pin"), nullptr) << "the frontier level is in the prologue";
    Node* chapterOne = ChapterCell(1);
    EXPECT_EQ(TextIn(chapterOne, "Text_Cond"), "Level 10 unlocked");
    EXPECT_EQ(ShownIn(chapterOne, "Image_StarCond"), nullptr);
    EXPECT_EQ(TextIn(ChapterCell(2), "Text_Cond"), "150 to unlock");
    EXPECT_EQ(ShownIn(ChapterCell(2), "Text_stars"), nullptr) << "a locked chapter shows no stars";

    TapNode(chapterOne);  // locked: only a click
    Settle();
    EXPECT_TRUE(IsShown("Container_Chapter"));

    TapNode(prologue);
    Settle();
    EXPECT_EQ(Pref("NewUnLock"), -1) << "opening the new chapter clears its badge";
    std::ifstream events(DataDir() + "/social.jsonl");  // the app events keep the names as sent
    std::string sent((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
    EXPECT_NE(sent.find("UI_MAINMENU_LEVEL"), std::string::npos);
    EXPECT_NE(sent.find("UI_CHAPTERCLICK_CHAPTER00"), std::string::npos);
    EXPECT_EQ(sent.find("UI_CHAPTERCLICK_CHAPTER01"), std::string::npos) << "a locked chapter's tap is not counted";
    ASSERT_TRUE(IsShown("Container_Level"));
    EXPECT_EQ(TextOf("Text_StarNum"), "PROLOGUE");
    EXPECT_EQ(Levels().LevelList().TotalCount(), 10);
    Node* one = LevelCell(1);
    Node* two = LevelCell(2);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(TextIn(one, "Text_LevelID"), "1");
    EXPECT_EQ(TextIn(one, "Text_Title"), "LEVEL");
    EXPECT_NE(ShownIn(one, "Image_Check"), nullptr) << "level 1 is the frontier";
    EXPECT_EQ(ShownIn(one, "Image_Lock"), nullptr);
    EXPECT_NE(ShownIn(two, "Image_Lock"), nullptr);
    EXPECT_EQ(ShownIn(two, "Text_LevelID"), nullptr) << "a locked level hides its content";

    TapNode(two);
    Settle();
    EXPECT_FALSE(IGameFlow::Get().InGame()) << "a locked level refuses";

    TapNode(one);
    EXPECT_TRUE(IGameFlow::Get().InGame());
    // Level 1's first entry opens its how-to-play page; the clock waits until it is closed.
    ASSERT_TRUE(StepUntil([&] { return IsShown("TransHelp_1"); }, 5));
    Step(0.3);
    Tap("Button_Exit");
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 5));
    EXPECT_EQ(DataModel::Instance().CurrentLevel(), 1);
    EXPECT_FALSE(IsShown("Container_Level")) << "the level select is closed under the fade";
}

TEST_F(MenuJourney, BackGoesOneViewAtATimeByButtonAndByEscape) {
    GivePlayer(Progress(20, 2, 21));
    StartGame();
    StartToLevelSelect();
    Settle();
    TapNode(ChapterCell(1));
    Settle();
    ASSERT_TRUE(IsShown("Container_Level"));
    EXPECT_EQ(TextOf("Text_StarNum"), "CHAPTER 1");

    Tap("Button_Back");
    Settle();
    EXPECT_TRUE(IsShown("Container_Chapter")) << "back from a level list is the chapter list";
    EXPECT_TRUE(DataModel2::Instance().IsChapUI);

    TapNode(ChapterCell(0));
    Settle();
    ASSERT_TRUE(IsShown("Container_Level"));
    Game().Key(Key::Escape);
    Settle();
    EXPECT_TRUE(IsShown("Container_Chapter")) << "Escape is the back button";

    Game().Key(Key::Escape);
    Settle();
    EXPECT_FALSE(IsShown("Container_Chapter"));
    EXPECT_TRUE(IsShown("Button_Start")) << "back from the chapter list is the title";
    EXPECT_FALSE(IGameFlow::Get().InGame());

    StartToLevelSelect();
    Settle();
    EXPECT_TRUE(IsShown("Container_Chapter")) << "the level select opens on the chapter list again";
}

TEST_F(MenuJourney, ALevelPlayedFromItsChapterShowsItsNewStarsInBothListsOnTheWayBack) {
    // Levels 1 to 11 won with two stars each; level 12, in chapter 1, is the frontier.
    GivePlayer(Progress(11, 2, 12));
    StartGame();
    StartToLevelSelect();
    Settle();
    ASSERT_TRUE(IsShown("Container_Chapter"));
    EXPECT_EQ(TextOf("Text_StarNum"), "22");
    ASSERT_NE(ChapterCell(1), nullptr);
    EXPECT_EQ(TextIn(ChapterCell(1), "Text_stars"), "2/267") << "level 11's two stars";

    TapNode(ChapterCell(1));
    Settle();
    ASSERT_TRUE(IsShown("Container_Level"));
    EXPECT_EQ(TextOf("Text_StarNum"), "CHAPTER 1");
    Node* twelve = LevelCell(12);
    ASSERT_NE(twelve, nullptr);
    EXPECT_NE(ShownIn(twelve, "Image_Check"), nullptr) << "level 12 is the frontier";
    EXPECT_EQ(StarsLitIn(twelve), 0);
    EXPECT_EQ(StarsLitIn(LevelCell(11)), 2);
    EXPECT_NE(ShownIn(LevelCell(13), "Image_Lock"), nullptr);

    TapNode(twelve);
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
    EXPECT_EQ(TextOf("Text_Level"), "12");
    AutoPlayer& player = DemoPlayer(1);
    ASSERT_TRUE(StepUntil([&] { return ResultShown(); }, 600)) << demoLines.str();
    ASSERT_TRUE(StepUntil([&] { return player.Done(); }, 5));
    ASSERT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Success) << demoLines.str();
    const int stars = DataModel::Instance().CurrentStarNum;
    ASSERT_GE(stars, 1);
    EXPECT_NE(demoLines.str().find("level 12: won, " + std::to_string(stars) + " star"), std::string::npos) << demoLines.str();

    // A win from the rating level on asks for a rating once (the demo player may have said not
    // now already). Then the result's close leads back to the chapter's level list, the back
    // button to the chapters.
    Step(2);
    if (IsShown("Button_No")) Tap("Button_No");
    ASSERT_TRUE(StepUntil([&] { return !IsShown("Button_No") && ResultShown(); }, 2));
    Step(0.3);
    Tap("Button_Close");
    Step(0.5);  // its way out, before the fade
    Settle();
    ASSERT_TRUE(IsShown("Container_Level"));
    EXPECT_FALSE(IGameFlow::Get().InGame() && IGameFlow::Get().IsGame()) << "no clock runs under the level select";
    twelve = LevelCell(12);
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(StarsLitIn(twelve), stars);
    EXPECT_EQ(ShownIn(twelve, "Image_Check"), nullptr);
    Node* thirteen = LevelCell(13);
    ASSERT_NE(thirteen, nullptr);
    EXPECT_EQ(ShownIn(thirteen, "Image_Lock"), nullptr) << "the win opened level 13";
    EXPECT_NE(ShownIn(thirteen, "Image_Check"), nullptr) << "level 13 is the frontier now";

    Tap("Button_Back");
    Settle();
    ASSERT_TRUE(IsShown("Container_Chapter"));
    EXPECT_EQ(TextIn(ChapterCell(1), "Text_stars"), std::to_string(2 + stars) + "/267");
    EXPECT_EQ(TextOf("Text_StarNum"), std::to_string(22 + stars));
    QuitGame();
    EXPECT_EQ(Pref("LevelStarNum_12"), stars);
    EXPECT_EQ(Pref("Player_UnLockedMaxLevel"), 13);
    EXPECT_EQ(Pref("CurrentLevel"), 12);
}

TEST_F(MenuJourney, TheLastLevelOfAChapterLeadsThroughTheChapterListIntoTheNextChapter) {
    // Levels 1 to 9 won; level 10 ends the prologue.
    GivePlayer(Progress(9, 3, 10));
    StartGame();
    StartToLevelSelect();
    Settle();
    TapNode(ChapterCell(0));
    Settle();
    TapNode(LevelCell(10));
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
    AutoPlayer& player = DemoPlayer(1);
    ASSERT_TRUE(StepUntil([&] { return ResultShown(); }, 600)) << demoLines.str();
    ASSERT_TRUE(StepUntil([&] { return player.Done(); }, 5));
    ASSERT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Success);
    Step(2);
    if (IsShown("Button_No")) Tap("Button_No");  // the rating prompt, if the demo player left it
    ASSERT_TRUE(StepUntil([&] { return !IsShown("Button_No") && ResultShown(); }, 2));
    Step(0.3);
    EXPECT_FALSE(IsShown("Button_Next")) << "the chapter's last level offers the chapters instead";
    Tap("Button_Chapter");
    Step(0.5);
    Settle();
    ASSERT_TRUE(IsShown("Container_Chapter")) << "the chapter button opens the chapter list";
    EXPECT_EQ(DataModel::Instance().UnLockedMaxLevel(), 11);
    Node* next = ChapterCell(1);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(ShownIn(next, "Image_Pin"), nullptr) << "the frontier moved into chapter 1";

    TapNode(next);
    Settle();
    ASSERT_TRUE(IsShown("Container_Level"));
    EXPECT_EQ(TextOf("Text_StarNum"), "CHAPTER 1");
    Node* eleven = LevelCell(11);
    ASSERT_NE(eleven, nullptr);
    EXPECT_NE(ShownIn(eleven, "Image_Check"), nullptr);
    TapNode(eleven);
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
    EXPECT_EQ(DataModel::Instance().CurrentLevel(), 11);
}

TEST_F(MenuJourney, TheDemoPlayerFindsAFrontierDeepInALongChapter) {
    // Level 97: chapter 1's list glides a long way down to it before its cell is on the screen.
    GivePlayer(Progress(96, 3, 97));
    StartGame();
    AutoPlayer& player = DemoPlayer(1);
    ASSERT_TRUE(StepUntil([&] { return player.Done(); }, 600)) << demoLines.str();
    EXPECT_EQ(demoLines.str().rfind("level 97: ", 0), 0u) << demoLines.str();
}

TEST_F(MenuJourney, AChapterListOpensAtTheFrontierAndScrollsByDragInertiaAndWheel) {
    GivePlayer(Progress(59, 3, 60));
    StartGame();
    StartToLevelSelect();
    Settle();
    Node* chapter = ChapterCell(1);
    EXPECT_EQ(TextIn(chapter, "Text_stars"), "147/267") << "levels 11 to 59 won with three stars";
    EXPECT_EQ(TextIn(chapter, "Text_Percent"), "56% completed");
    EXPECT_NE(ShownIn(chapter, "Image_Pin"), nullptr);
    EXPECT_EQ(TextOf("Text_StarNum"), "177");
    TapNode(chapter);
    Settle();
    Step(0.5);  // the glide to the frontier

    ui::ScrollList& list = Levels().LevelList();
    EXPECT_EQ(list.TotalCount(), 89) << "levels 11 to 99";
    EXPECT_GT(list.ScrollOffset(), 0);
    Node* frontier = LevelCell(60);
    ASSERT_TRUE(InView(frontier, list)) << "the list opens scrolled to the frontier";
    EXPECT_NE(ShownIn(frontier, "Image_Check"), nullptr);
    EXPECT_EQ(TextIn(LevelCell(59), "Text_LevelID"), "59");
    EXPECT_NE(ShownIn(LevelCell(61), "Image_Lock"), nullptr);
    EXPECT_LE(list.CellsMade(), 32) << "a few cells are recycled, not one per level";
    int pulsing = 0;
    for (auto& [item, cell] : list.VisibleCells())
        if (auto* glow = ShownIn(cell, "Image_Check")) pulsing += glow->GetComponent<TweenAnimation>()->IsPlaying() ? 1 : 0;
    for (auto& [item, cell] : list.VisibleCells()) {
        Node* ring = NodeUtil::FindTheChildNode(cell, "Image_Check");
        if (ring && !ShownIn(cell, "Image_Check")) {
            EXPECT_FALSE(ring->GetComponent<TweenAnimation>()->IsPlaying()) << "only the frontier's ring pulses";
        }
    }
    EXPECT_EQ(pulsing, 1);

    // A quick upward flick with the mouse, released while moving: the list coasts on, then stops.
    float before = list.ScrollOffset();
    Vector2 at = ui::RectTransform::Of(list.GetNode()).ScreenCenter();
    Game().Push(InputEvent::MouseDown(at));
    Game().Frame();
    for (int i = 1; i <= 6; ++i) {
        Game().Push(InputEvent::MouseMove({at.x, at.y - 30.0f * static_cast<float>(i)}));
        Game().Frame();
    }
    Game().Push(InputEvent::MouseUp({at.x, at.y - 180}));
    Game().Frame();
    float released = list.ScrollOffset();
    EXPECT_LT(released, before) << "dragging down pulls the list back towards its top";
    EXPECT_TRUE(list.IsMoving());
    Step(0.2);
    EXPECT_LT(list.ScrollOffset(), released) << "inertia carries it on";
    ASSERT_TRUE(StepUntil([&] { return !list.IsMoving(); }, 5));
    EXPECT_FALSE(IGameFlow::Get().InGame()) << "a drag taps nothing";

    float rested = list.ScrollOffset();
    Game().Push(InputEvent::MouseMove(at));
    InputEvent wheel;
    wheel.type = InputEvent::Type::Scroll;
    wheel.position = {0, -3};
    Game().Push(wheel);
    Step(0.5);
    EXPECT_GT(list.ScrollOffset(), rested) << "the wheel scrolls down the list";
    EXPECT_LE(list.CellsMade(), 32);
}

TEST_F(MenuJourney, AChapterOpenedByStarsIsMarkedNewUntilItIsOpenedAlsoAfterARestart) {
    // Levels 1 to 74 won with two stars: 148 stars, two short of chapter 2.
    GivePlayer(Progress(74, 2, 75));
    StartGame();
    EXPECT_EQ(DataModel2::Instance().NewUnLockChapterID(), -1);
    // Level 75 won with two stars, and the result screen's re-evaluation.
    DataModel::Instance().SetLevelStarNum(75, 2, false);
    ChapterDataModel::Instance().ReCalculateStars();
    EXPECT_EQ(DataModel2::Instance().NewUnLockChapterID(), 2);
    EXPECT_EQ(DataModel::Instance().UnLockedMaxLevel(), 100) << "its first level opens";
    StartToLevelSelect();
    Settle();
    Node* two = ChapterCell(2);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(ShownIn(two, "Image_New"), nullptr);
    Node* hand = ShownIn(two, "Image_Hand");
    ASSERT_NE(hand, nullptr);
    float scale = hand->LocalScale().x;
    Step(0.25);
    EXPECT_NE(hand->LocalScale().x, scale) << "the hand pulses";
    EXPECT_EQ(ShownIn(ChapterCell(1), "Image_New"), nullptr);
    EXPECT_NE(ShownIn(two, "Image_Pin"), nullptr) << "the frontier moved into chapter 2";
    EXPECT_EQ(TextIn(two, "Text_stars"), "0/300");

    // Opening another chapter leaves the badge; the game restarted keeps it.
    TapNode(ChapterCell(1));
    Settle();
    QuitGame();
    EXPECT_EQ(Pref("NewUnLock"), 2);
    StartGame();
    StartToLevelSelect();
    Settle();
    ASSERT_NE(ChapterCell(2), nullptr);
    EXPECT_NE(ShownIn(ChapterCell(2), "Image_New"), nullptr) << "still new after a restart";

    TapNode(ChapterCell(2));
    Settle();
    EXPECT_EQ(TextOf("Text_StarNum"), "CHAPTER 2");
    EXPECT_NE(LevelCell(100), nullptr);
    EXPECT_EQ(ShownIn(LevelCell(100), "Image_Lock"), nullptr);
    QuitGame();
    EXPECT_EQ(Pref("NewUnLock"), -1);

    StartGame();
    StartToLevelSelect();
    Settle();
    EXPECT_EQ(ShownIn(ChapterCell(2), "Image_New"), nullptr) << "opened once, the badge is gone for good";
}

TEST_F(MenuJourney, AFinishedPlayerSeesEveryChapterFull) {
    GivePlayer(Progress(299, 3, 299));
    StartGame();
    StartToLevelSelect();
    Settle();
    EXPECT_EQ(TextOf("Text_StarNum"), "897");
    EXPECT_EQ(TextIn(ChapterCell(0), "Text_Percent"), "100% completed");
    EXPECT_EQ(TextIn(ChapterCell(1), "Text_stars"), "267/267");
    EXPECT_TRUE(IsShown("Button_Mission")) << "missions are open once the prologue is done";
}

TEST_F(MenuJourney, ChaptersThatDisagreeWithTheLevelsShowWhatThereIs) {
    // A copy of the shipped assets with 250 levels and a fifth chapter beyond them.
    namespace fs = std::filesystem;
    std::string assets = TempDir() + "/assets";
    fs::copy(PAGODA_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
    std::string index;
    for (int level = 1; level <= 250; ++level) index += (level > 1 ? "|level_" : "level_") + std::to_string(level);
    std::ofstream(assets + "/StreamingAssets/levels.dat") << index;
    nlohmann::json config = nlohmann::json::parse(std::ifstream(assets + "/config/game.json"));
    config["ChapterManager"]["chapterStarCondition"] = {0, 0, 150, 300, 450};
    config["GameConfig"]["debugMode"] = true;  // every chapter could be opened
    std::ofstream(assets + "/config/game.json") << config.dump(2);
    GivePlayer(Progress(10, 3, 11));

    StartGame(540, 960, 7, assets);
    std::ifstream logFile(DataDir() + "/pagoda.log");
    std::string logText((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(logText.find("chapter 3 (levels 200 to 299) reaches past the last level of levels.dat (250)"), std::string::npos);
    EXPECT_NE(logText.find("chapter 4 (levels 300 to 399) holds no level of levels.dat"), std::string::npos);

    StartToLevelSelect();
    Settle();
    ui::ScrollList& chapters = Levels().ChapterList();
    EXPECT_EQ(chapters.TotalCount(), 5);
    chapters.SetScrollOffset(chapters.MaxScrollOffset());
    Step(0.1);
    Node* beyond = ChapterCell(4);
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(TextIn(beyond, "Text_Cond"), "Coming soon");
    EXPECT_EQ(ShownIn(beyond, "Text_stars"), nullptr);
    TapNode(beyond);
    Settle();
    EXPECT_TRUE(IsShown("Container_Chapter")) << "a chapter without levels does not open";

    Node* cut = ChapterCell(3);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(TextIn(cut, "Text_stars"), "0/153") << "levels 200 to 250";
    TapNode(cut);
    Settle();
    EXPECT_EQ(Levels().LevelList().TotalCount(), 51);
    Levels().LevelList().SetScrollOffset(Levels().LevelList().MaxScrollOffset());
    Step(0.1);
    EXPECT_NE(LevelCell(250), nullptr);
    EXPECT_EQ(LevelCell(251), nullptr);
}

namespace {
/// The name level `level`'s file gives it.
std::string NameInFile(int level) {
    const std::string file = "level_" + std::to_string(level) + ".dat";
    std::ifstream in(PAGODA_SOURCE_DIR "/assets/StreamingAssets/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseLevelData(text.str(), file).LevelName;
}

/// The text widget's line, laid out at the pixel size the window draws it at, fits its rectangle.
::testing::AssertionResult FitsItsRect(Node* node) {
    if (!node) return ::testing::AssertionFailure() << "not shown";
    ui::Text* text = node->GetComponent<ui::Text>();
    if (!text) return ::testing::AssertionFailure() << "no text";
    const ui::RectTransform& rect = ui::RectTransform::Of(*node);
    const float room = rect.ScreenRect().width, pixelsPerUnit = room / rect.Size().x;
    const float drawn = text->LayOut(static_cast<int>(std::lround(static_cast<float>(text->FontSize()) * pixelsPerUnit)), 0).width;
    if (drawn > room) return ::testing::AssertionFailure() << "\"" << text->GetText() << "\" is " << drawn << " px wide in " << room;
    return ::testing::AssertionSuccess();
}

/// `shown` is `name`, or its start cut short with an ellipsis.
::testing::AssertionResult ShowsName(const std::string& shown, const std::string& name) {
    const std::string ellipsis = "\u2026";
    if (shown == name) return ::testing::AssertionSuccess();
    const bool cut = shown.size() > ellipsis.size() && shown.compare(shown.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0 &&
                     name.rfind(shown.substr(0, shown.size() - ellipsis.size()), 0) == 0;
    if (cut) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << shown << "\" does not show \"" << name << "\"";
}

struct NamedLevel {
    int level;
    int width, height;
};
class LevelNameJourney : public MenuTest, public ::testing::WithParamInterface<NamedLevel> {};
}  // namespace

// A level's name stands under its cell in the level list and under its number in the game, fitted
// to the room there, whatever its length and the window's size; a locked level keeps its name hidden.
TEST_P(LevelNameJourney, ALevelsNameShowsUnderItsCellAndUnderItsNumberInTheGame) {
    const int level = GetParam().level;
    const std::string name = NameInFile(level);
    ASSERT_FALSE(name.empty());
    GivePlayer(Progress(level - 1, 2, level));
    StartGame(GetParam().width, GetParam().height);
    ASSERT_NO_FATAL_FAILURE(OpenChapterOf(level));
    // The list glides to the frontier level and comes to rest.
    ASSERT_TRUE(StepUntil([&] { return LevelCell(level) != nullptr; }, 3));
    Step(1.5);
    Node* cell = LevelCell(level);
    ASSERT_NE(cell, nullptr);
    // The names come from the level files, read after the list is shown.
    ASSERT_TRUE(StepUntil([&] { return TextIn(cell, "Text_Name") != "<not shown>" && !TextIn(cell, "Text_Name").empty(); }, 2));
    EXPECT_TRUE(ShowsName(TextIn(cell, "Text_Name"), name));
    EXPECT_TRUE(FitsItsRect(ShownIn(cell, "Text_Name")));
    EXPECT_TRUE(ShowsName(TextIn(LevelCell(level - 1), "Text_Name"), NameInFile(level - 1))) << "the level won before it";
    if (Node* locked = LevelCell(level + 1)) {
        EXPECT_EQ(ShownIn(locked, "Text_Name"), nullptr) << "a locked level's name is hidden";
    }

    TapNode(cell);
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
    EXPECT_EQ(TextOf("Text_Level"), std::to_string(level));
    Step(0.1);
    EXPECT_TRUE(ShowsName(TextOf("Text_LevelName"), name));
    EXPECT_TRUE(FitsItsRect(Shown("Text_LevelName")));
}

// Level 12 early in the first chapter; 199, the second chapter's finale, with one of the longest names.
INSTANTIATE_TEST_SUITE_P(Levels, LevelNameJourney,
                         ::testing::Values(NamedLevel{12, 540, 960}, NamedLevel{199, 540, 960}, NamedLevel{199, 1080, 1920}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level) + "At" + std::to_string(info.param.width); });

namespace {
struct Opening {
    int frontier;
    int width, height;
};
class LevelListOpening : public MenuTest, public ::testing::WithParamInterface<Opening> {};

/// `part` lies wholly inside `view` or wholly outside it (an edge shared counts as outside): a
/// row the list shows is never cut at its edges.
::testing::AssertionResult WholeOrUnseen(const Rect& part, const Rect& view) {
    constexpr float slack = 0.5f;  // a pixel's rounding
    const bool outside = part.x + part.width <= view.x + slack || part.x >= view.x + view.width - slack ||
                         part.y + part.height <= view.y + slack || part.y >= view.y + view.height - slack;
    const bool inside = part.x >= view.x - slack && part.x + part.width <= view.x + view.width + slack && part.y >= view.y - slack &&
                        part.y + part.height <= view.y + view.height + slack;
    if (outside || inside) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "y " << part.y << " to " << part.y + part.height << " is cut by the list's edge (y " << view.y
                                         << " to " << view.y + view.height << ")";
}
}  // namespace

// Opened at the frontier, the level list comes to rest with every row it shows whole: the title
// bar above cuts no cell and no name of the row before the frontier's, the bottom bar none of the
// last row shown. Deep in a chapter, near its end (where the list stops at its last rows) and at
// its start.
TEST_P(LevelListOpening, TheListComesToRestWithEveryRowItShowsWhole) {
    const int level = GetParam().frontier;
    GivePlayer(Progress(level - 1, 3, level, true));
    StartGame(GetParam().width, GetParam().height);
    ASSERT_NO_FATAL_FAILURE(OpenChapterOf(level));
    ui::ScrollList& list = Levels().LevelList();
    ASSERT_TRUE(StepUntil([&] { return !list.IsMoving(); }, 5)) << "the glide to the frontier ends";
    // The names come from the level files, read after the list is shown.
    ASSERT_TRUE(StepUntil([&] { return !TextIn(LevelCell(level - 1), "Text_Name").empty() && TextIn(LevelCell(level - 1), "Text_Name") != "<not shown>"; }, 2));

    const Rect view = ui::RectTransform::Of(list.GetNode()).ScreenRect();
    Node* frontier = LevelCell(level);
    ASSERT_NE(frontier, nullptr);
    EXPECT_TRUE(InView(frontier, list));
    int names = 0;
    for (auto& [item, cell] : list.VisibleCells()) {
        SCOPED_TRACE(testing::Message() << "item " << item << " of the chapter");
        EXPECT_TRUE(WholeOrUnseen(ui::RectTransform::Of(*cell).ScreenRect(), view)) << "its cell";
        if (Node* name = ShownIn(cell, "Text_Name")) {
            EXPECT_TRUE(WholeOrUnseen(ui::RectTransform::Of(*name).ScreenRect(), view)) << "its name";
            ++names;
        }
    }
    EXPECT_GT(names, 0) << "the levels won show their names";
}

INSTANTIATE_TEST_SUITE_P(Frontiers, LevelListOpening,
                         ::testing::Values(Opening{150, 540, 960}, Opening{150, 1080, 1920}, Opening{97, 540, 960}, Opening{195, 1080, 1920},
                                           Opening{14, 540, 960}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.frontier) + "At" + std::to_string(info.param.width); });
