// The bot on the live board: it clears levels through the real input at the real timings, is
// shuffled out of a stuck position as the stuck screen would, and its hints and undos leave the
// board's statuses true to the rule after every move.
#include <gtest/gtest.h>

#include <memory>

#include "SingletonReset.h"
#include "analysis/BoardRig.h"
#include "analysis/BoardRule.h"
#include "analysis/BoardSnapshot.h"
#include "analysis/BotPlayer.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/Camera.h"
#include "engine/Node.h"

namespace {

class BotTest : public SingletonReset {
protected:
    void MakeRig(bool zeroTimings) {
        App().SetFrameStep(zeroTimings ? 0.1f : 0.01f);
        rig = std::make_unique<BoardRig>(App().GetEngine(), BoardRig::Options{std::string(PAGODA_SOURCE_DIR) + "/assets", zeroTimings});
    }
    ~BotTest() override { rig.reset(); }
    CardManager& Board() { return rig->Board(); }

    // Every tile's status is the one the rule gives it now, read through the analysis's own rule.
    std::string StatusesOffTheRule() {
        BoardSnapshot snap = BoardSnapshot::FromBoard(Board());
        BoardRule rule(snap);
        std::vector<BaseCard*> tiles;
        for (auto& [layer, map] : Board().CurrentAllLevelsCards())
            for (auto& [index, tile] : map) tiles.push_back(tile);
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            bool free = rule.IsFree(static_cast<int>(t), rule.StartCounts());
            if (free != Board().CenterIndexCanUse(tiles[t]->Index, tiles[t]->Layer))
                return "the analysis rule and the board disagree on tile " + std::to_string(t);
            if (tiles[t]->Status != (free ? CardStatus::CanUse : CardStatus::Fixed))
                return "tile at layer " + std::to_string(tiles[t]->Layer) + " index " + std::to_string(tiles[t]->Index) + " has a stale status";
        }
        return "";
    }

    Vector2 BotCentre(const BaseCard& tile) {
        Vector3 p = Camera::Main()->WorldToScreenPoint(tile.cardObj->Position());
        return {p.x, p.y};
    }

    std::unique_ptr<BoardRig> rig;
};

}  // namespace

TEST_F(BotTest, TheGreedyBotClearsLevelsThroughTheRealInputAtTheRealTimings) {
    MakeRig(false);
    for (int level : {3, 9}) {
        ASSERT_TRUE(rig->Load(level, 11));
        BotPlayer::Options options;
        options.taps = BotPlayer::Taps::Input;
        options.thinkSeconds = 0.4;  // flights overlap, as when a person plays on
        BotPlayer bot(*rig, options);
        BotPlayer::Game game = bot.Play();
        EXPECT_TRUE(game.won) << "level " << level;
        EXPECT_EQ(game.missedTaps, 0) << "level " << level;
        EXPECT_EQ(Board().CardsOnBoard(), 0);
        EXPECT_EQ(rig->TimesAsked(DataModel::UI::UI_RESULT), 1) << "level " << level;
    }
}

TEST_F(BotTest, AStuckBoardIsShuffledAsTheStuckScreenWould) {
    MakeRig(true);
    // Two of a face on one row, and B C B C on another: once the two As have gone, the free ends
    // are a B and a C, and the board asks for the stuck screen.
    Board().PrepareGrid(7, 15, 1);
    const int row1 = 1 * 15, row4 = 4 * 15;
    Board().AddCards(5, 0, row1 + 2);
    Board().AddCards(5, 0, row1 + 4);
    for (int i = 0; i < 4; ++i) Board().AddCards(i % 2 ? 7 : 6, 0, row4 + 2 + 2 * i);
    Board().UpdateUseableStatus(false);
    BotPlayer bot(*rig, {});
    BotPlayer::Game game = bot.Play();
    EXPECT_TRUE(game.won);
    EXPECT_GE(game.stuck, 1);
    EXPECT_EQ(game.shuffles, game.stuck);
    EXPECT_GE(game.stuckScreens, 1);
    EXPECT_LE(game.stuckScreens, game.stuck);
}

TEST_F(BotTest, AFreeTileHalfHiddenTwoLayersUpIsTappedWhereItShows) {
    MakeRig(false);
    // The rule looks one layer up only: A on layer 0 is free under C on layer 2, which is drawn
    // over A's centre. A person taps A beside C; a tap at A's centre would take C.
    Board().PrepareGrid(7, 15, 3);
    BaseCard* a = Board().AddCards(1, 0, 3 * 15 + 4);
    Board().AddCards(1, 0, 3 * 15 + 10);
    BaseCard* c = Board().AddCards(2, 2, 4 * 15 + 5);
    Board().AddCards(2, 2, 1 * 15 + 11);
    Board().UpdateUseableStatus(false);
    Board().CheckCameraPos(true, true);
    rig->Step(3);  // the camera settles on the board
    ASSERT_EQ(a->Status, CardStatus::CanUse);
    ASSERT_EQ(Board().FindTouchedCard(BotCentre(*a)), c) << "C no longer covers A's centre on the screen";
    BotPlayer::Options options;
    options.taps = BotPlayer::Taps::Input;
    BotPlayer::Game game = BotPlayer(*rig, options).Play();
    EXPECT_TRUE(game.won);
    EXPECT_EQ(game.missedTaps, 0);
}

TEST_F(BotTest, HintsAndUndosAlongTheWayKeepTheStatusesTrue) {
    MakeRig(true);
    for (auto policy : {BotPlayer::Policy::Greedy, BotPlayer::Policy::Random}) {
        ASSERT_TRUE(rig->Load(24, 3));
        BotPlayer::Options options;
        options.policy = policy;
        options.hintChance = 1;
        options.undoChance = 0.3;
        options.seed = 5;
        BotPlayer bot(*rig, options);
        std::string fault;
        bot.AfterMove = [&] {
            if (fault.empty()) fault = StatusesOffTheRule();
        };
        BotPlayer::Game game = bot.Play();
        EXPECT_EQ(fault, "");
        EXPECT_TRUE(game.won);
        EXPECT_GT(game.hints, 0);
        EXPECT_GT(game.undos, 0);
        EXPECT_EQ(game.missedTaps, 0);
    }
}

TEST_F(BotTest, ADealAndABotSeedReplayTheSameGame) {
    MakeRig(true);
    auto play = [&] {
        EXPECT_TRUE(rig->Load(40, 9));
        BotPlayer::Options options;
        options.policy = BotPlayer::Policy::Random;
        options.seed = 77;
        BotPlayer bot(*rig, options);
        return bot.Play();
    };
    BotPlayer::Game first = play(), second = play();
    EXPECT_EQ(first.moves, second.moves);
    EXPECT_EQ(first.stuck, second.stuck);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.won, second.won);
}
