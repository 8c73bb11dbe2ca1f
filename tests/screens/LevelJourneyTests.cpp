// One level from start to finish as a player goes through it: the title, the level played to its
// end by the demo player (real taps on the real tiles), the result with its stars, the next level,
// and the progress found again after a restart; a level given up, which stores nothing it should
// not; the star bar's drop times with the stars a level ends with around each of them; and the
// same way drawn on demand, where the help's pages and the result's stars play to their end.
#include <gtest/gtest.h>

#include "MenuTest.h"
#include "app/AutoPlayer.h"
#include "app/GameManager.h"
#include "board/BaseCard.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TweenAnimation.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/ui/RectTransform.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "screens/UIGame.h"

namespace {
class LevelJourney : public MenuTest {
protected:
    UIGame& Hud() { return *dynamic_cast<UIGame*>(UIManager::Instance().GetUIByName(DataModel::UI::UI_GAME)); }
    int StarsShownOnResult() {
        int n = 0;
        for (const char* star : {"Image_Star_1", "Image_Star_2", "Image_Star_3"}) n += IsShown(star);
        return n;
    }
    /// The title's start, the prologue's card, the level's cell: into the level, live.
    void EnterThroughTheLevelSelect(int level) {
        Tap("Button_Start");
        Settle();
        if (IsShown("Container_Chapter")) {
            TapNode(ChapterCell(0));
            Settle();
        }
        TapNode(LevelCell(level));
        // A prologue level's first entry opens its help over the level; the player closes it.
        ASSERT_TRUE(StepUntil([&] { return LevelIsLive() || IsShown("Button_Exit"); }, 5));
        if (!LevelIsLive()) {
            Step(0.5);
            Tap("Button_Exit");
        }
        ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 5));
    }
};
}  // namespace

TEST_F(LevelJourney, TwoLevelsWonAreKeptAndTheNextRunStartsWhereThePlayerLeftOff) {
    StartGame();
    EnterThroughTheLevelSelect(1);
    EXPECT_TRUE(IsShown("Text_PlayTime"));
    EXPECT_EQ(TextOf("Text_Level"), "1");
    const int fullStarTime1 = CardManager::Instance().GetCurrentLevelData().FullStarTime;

    AutoPlayer& player = DemoPlayer(2);
    ASSERT_TRUE(StepUntil([&] { return ResultShown(); }, 300)) << "level 1 is played to its end; " << demoLines.str() << " tiles "
                                                                  << CardManager::Instance().CardsOnBoard() << " result "
                                                                  << (UIManager::Instance().GetUIByName(DataModel::UI::UI_RESULT) != nullptr);
    EXPECT_FALSE(Manager().IsGame()) << "the clock stops under the result";
    const int seconds1 = static_cast<int>(Hud().GameTime());
    const int stars1 = UIGame::StarsAt(Hud().GameTime(), fullStarTime1);
    Step(1.2);  // the stars pop in
    EXPECT_EQ(StarsShownOnResult(), stars1);
    EXPECT_TRUE(IsShown("Button_Next"));
    EXPECT_EQ(TextOf("Text_ResultLevel"), "Level 1");

    // The player taps next: level 2, played to its end too.
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
    EXPECT_EQ(DataModel::Instance().CurrentLevel(), 2);
    EXPECT_EQ(TextOf("Text_Level"), "2");
    ASSERT_TRUE(StepUntil([&] { return ResultShown(); }, 300));
    ASSERT_TRUE(StepUntil([&] { return player.Done(); }, 5));
    EXPECT_EQ(demoLines.str().substr(0, 8), "level 1:");
    EXPECT_NE(demoLines.str().find("level 2: won"), std::string::npos) << demoLines.str();
    QuitGame();

    EXPECT_EQ(Pref("CurrentLevel"), 2);
    EXPECT_EQ(Pref("Player_UnLockedMaxLevel"), 3);
    EXPECT_EQ(Pref("LevelTime_1"), seconds1);
    EXPECT_EQ(Pref("LevelStarNum_1"), stars1);
    EXPECT_GE(Pref("LevelStarNum_2"), 1);

    // Back again: the title asks whether to continue, and continuing is the level the player was on.
    StartGame();
    Tap("Button_Start");
    ASSERT_TRUE(StepUntil([&] { return IsShown("Button_Continue"); }, 2));
    Step(0.5);
    Tap("Button_Continue");
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 5));
    EXPECT_EQ(CardManager::Instance().GetCurrentLevelData().LevelID, 2);
}

TEST_F(LevelJourney, ALevelGivenUpStoresNothingItShouldNot) {
    StartGame();
    EnterThroughTheLevelSelect(1);
    DemoPlayer(1);
    ASSERT_TRUE(StepUntil([&] { return ResultShown(); }, 300));
    Step(2);
    const int stars = Pref("LevelStarNum_1"), time = Pref("LevelTime_1");
    ASSERT_GE(stars, 1);
    ASSERT_EQ(Pref("Player_UnLockedMaxLevel"), 2);

    Tap("Button_Replay");
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
    EXPECT_EQ(DataModel::Instance().CurrentLevel(), 1);
    Step(3);
    // The player gives up, as the stuck screen lets them: the level ends without a win.
    DataModel& record = DataModel::Instance();
    record.ResultStatus = ResultStatus::Fail;
    record.LevelOver();
    UIManager::Instance().Show(DataModel::UI::UI_RESULT);
    ASSERT_TRUE(StepUntil([&] { return ResultShown(); }, 2));
    Step(1.2);
    EXPECT_EQ(StarsShownOnResult(), 0);
    EXPECT_FALSE(IsShown("Button_Next"));
    EXPECT_TRUE(IsShown("Button_Chapter"));
    EXPECT_EQ(record.CurrentStarNum, 0);
    EXPECT_FALSE(Manager().IsGame());
    EXPECT_EQ(Pref("LevelStarNum_1"), stars) << "the better earlier result stays";
    EXPECT_EQ(Pref("LevelTime_1"), time) << "no time for a level not won";
    EXPECT_EQ(Pref("Player_UnLockedMaxLevel"), 2) << "nothing unlocked";

    Tap("Button_Replay");  // the fail variant's replay
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
    EXPECT_EQ(CardManager::Instance().GetCurrentLevelData().LevelID, 1);
}

TEST_F(LevelJourney, TheStarBarDropsItsStarsOnTimeAndTheResultGetsWhatIsShown) {
    // The rule and the labels.
    struct Rule {
        float time;
        int fullStarTime, stars;
    };
    for (const Rule& r : {Rule{0, 60, 3}, Rule{48, 60, 3}, Rule{48.01f, 60, 2}, Rule{60, 60, 2}, Rule{60.01f, 60, 1},
                          Rule{48.8f, 61, 3}, Rule{48.9f, 61, 2}, Rule{3725, 60, 1}}) {
        SCOPED_TRACE(testing::Message() << r.time << " s of " << r.fullStarTime);
        EXPECT_EQ(UIGame::StarsAt(r.time, r.fullStarTime), r.stars);
    }
    EXPECT_EQ(UIGame::TargetText(60, true), "<color=yellow>IN 00:48</color>");
    EXPECT_EQ(UIGame::TargetText(60, false), "<color=white>IN 01:00</color>");
    EXPECT_EQ(UIGame::TargetText(61, true), "<color=yellow>IN 00:48</color>") << "48.8 s, seconds truncated";
    EXPECT_EQ(UIGame::TargetText(300, true), "<color=yellow>IN 04:00</color>");
    EXPECT_EQ(UIGame::ClockText(3725), "62:05");

    // The live bar: the stars shown when the level ends are the stars it is worth.
    StartGame();
    Manager().EnterGame(5);
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 5));
    const float full = static_cast<float>(CardManager::Instance().GetCurrentLevelData().FullStarTime);
    ASSERT_GT(full, 0);
    struct Live {
        float time;
        int stars;
        bool yellow;
    };
    for (const Live& l : {Live{0.8f * full, 3, true}, Live{0.8f * full + 0.02f, 2, false}, Live{full, 2, false},
                          Live{full + 0.02f, 1, false}, Live{full + 600, 1, false}}) {
        SCOPED_TRACE(testing::Message() << l.time << " s of " << full);
        UIGame& hud = Hud();
        hud.ResetLevelInfo();
        hud.OnShow();
        hud.Advance(l.time);
        DataModel& record = DataModel::Instance();
        record.ResultStatus = ResultStatus::Continue;  // stuck, not won: no time is stored
        hud.CollectStarData();
        EXPECT_EQ(record.CurrentStarNum, l.stars);
        int shown = 0;
        for (const char* star : {"Star_1", "Star_2", "Star_3"}) shown += IsShown(star);
        EXPECT_EQ(shown, l.stars);
        EXPECT_EQ(TextOf("Text_FullTime").find("yellow") != std::string::npos, l.yellow);
        EXPECT_EQ(TextOf("Text_PlayTime"), UIGame::ClockText(l.time));
    }
    QuitGame();
    EXPECT_EQ(Pref("LevelTime_5"), -999) << "a level that was not won stores no time";
}

TEST_F(LevelJourney, DrawnOnDemandTheHelpPagesAndTheResultsStarsPlayToTheirEnd) {
    StartGame();
    // From here on the game runs only the frames it asks for, as the window does: every
    // animation must ask for its own frames or it stops half-way.
    auto tap = [&](Node* node) {
        ASSERT_NE(node, nullptr);
        Game().Click(ui::RectTransform::Of(*node).ScreenCenter());
    };
    auto screenNode = [](const std::string& screen, const std::string& name) {
        BaseUI* ui = UIManager::Instance().GetUIByName(screen);
        return ui ? NodeUtil::FindTheChildNode(&ui->GetNode(), name) : nullptr;
    };
    tap(Shown("Button_Start"));
    Game().Idle(1.5);
    tap(ChapterCell(0));
    Game().Idle(1.5);
    tap(LevelCell(1));
    Game().Idle(3);
    ASSERT_TRUE(IsShown("TransHelp_1")) << "level 1's first entry opened its page";
    EXPECT_FALSE(Manager().IsGame());
    EXPECT_FLOAT_EQ(screenNode(DataModel::UI::UI_HELP, "Container_Anim")->LocalScale().x, 1.0f) << "the help came in all the way";

    tap(Shown("Button_Next"));
    Game().Idle(1);
    Node* page = Shown("TransHelp_2");
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(ui::RectTransform::Of(*page).AnchoredPosition().x, 0.0f) << "the next page slid all the way in";
    tap(Shown("Button_Exit"));
    Game().Idle(2);
    EXPECT_FALSE(IsShown("Button_Exit")) << "the help closed by itself after its exit";
    ASSERT_TRUE(LevelIsLive());

    // The level won by taps, each pair's flight landing between them.
    CardManager& board = CardManager::Instance();
    for (int pairs = 0; pairs < 40 && board.CardsOnBoard() > 0; ++pairs) {
        std::vector<BaseCard*> free;
        for (auto& [layer, indices] : board.CurCanUseCardIndex())
            for (int index : indices)
                if (BaseCard* tile = board.FindCard(layer, index)) free.push_back(tile);
        BaseCard *a = nullptr, *b = nullptr;
        for (std::size_t i = 0; i < free.size() && !a; ++i)
            for (std::size_t j = i + 1; j < free.size() && !a; ++j)
                if (CardManager::PairingKey(free[i]->ID) == CardManager::PairingKey(free[j]->ID)) a = free[i], b = free[j];
        ASSERT_NE(a, nullptr) << "level 1 has a free pair at every step";
        for (BaseCard* tile : {a, b}) {
            Vector3 p = Camera::Main()->WorldToScreenPoint(tile->cardObj->Position());
            Game().Click({p.x, p.y});
        }
        // A gang (both pairs of a face one after the other) flies on for a while by itself.
        for (int second = 0; second < 12 && (second < 3 || board.MovingQueueLeftNum() > 0); ++second) Game().Idle(1);
        ASSERT_EQ(board.MovingQueueLeftNum(), 0) << "the flights landed without a frame asked by the test";
    }
    Game().Idle(3);
    ASSERT_TRUE(ResultShown()) << "the result came up by itself";
    const int stars = DataModel::Instance().CurrentStarNum;
    ASSERT_GE(stars, 1);
    EXPECT_FLOAT_EQ(screenNode(DataModel::UI::UI_RESULT, "Container_Anim")->LocalScale().x, 1.0f);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        Node* star = screenNode(DataModel::UI::UI_RESULT, "Image_Star_" + std::to_string(i));
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(IsShown(star->Name()), i <= stars);
        if (i > stars) continue;
        EXPECT_FLOAT_EQ(star->LocalScale().x, 1.0f) << "the star popped in all the way";
        for (TweenAnimation* anim : star->GetComponents<TweenAnimation>()) EXPECT_FALSE(anim->IsPlaying());
    }
}

TEST_F(LevelJourney, TheBottomBarCentresTheButtonsItShows) {
    // During the prologue the mission button is away, and the four others close up around the
    // middle; after it all five stand evenly.
    struct Case {
        nlohmann::json prefs;
        std::size_t buttons;
    };
    for (const Case& c : {Case{nlohmann::json::object(), 4}, Case{Progress(10, 3, 11), 5}}) {
        SCOPED_TRACE(c.buttons);
        QuitGame();
        GivePlayer(c.prefs);
        StartGame();
        Manager().EnterGame(12);
        ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
        Step(1);  // the bar has slid in
        std::vector<float> centres;
        for (const char* name : {"Button_Pause", "Image_Board_3", "Button_Tips", "Button_Shuffle", "Button_Mission"})
            if (Node* button = Shown(name)) centres.push_back(ui::RectTransform::Of(*button).ScreenCenter().x);
        ASSERT_EQ(centres.size(), c.buttons);
        for (std::size_t i = 2; i < centres.size(); ++i)
            EXPECT_NEAR(centres[i] - centres[i - 1], centres[1] - centres[0], 1.0f) << "even gaps";
        EXPECT_GT(centres[1] - centres[0], 0.0f);
        const float bar = ui::RectTransform::Of(*Shown("Canvas_Bottom")).ScreenCenter().x;
        EXPECT_NEAR((centres.front() + centres.back()) / 2, bar, 1.0f) << "centred in the bar";
    }
}
