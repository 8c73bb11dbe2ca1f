// The bot plays every shipped level on the full board at the real timings, thinking so briefly
// that the flights of several pairs overlap, asking for hints, taking moves back and being
// shuffled out of stuck positions; after every move and every shuffle the board's data must still
// agree with each other and with the rule. Three hundred games, in ten runs that ctest spreads
// over the cores.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "analysis/BoardRig.h"
#include "analysis/BoardRule.h"
#include "analysis/BoardSnapshot.h"
#include "analysis/BotPlayer.h"
#include "board/BoardTest.h"
#include "board/CardManager.h"
#include "data/DataModel.h"

namespace {

constexpr int kShippedLevels = 299;  // level_1.dat … level_299.dat
constexpr int kRuns = 10, kGamesPerRun = 30;

class StressTest : public SingletonReset {
protected:
    StressTest() {
        App().SetFrameStep(0.01f);
        rig = std::make_unique<BoardRig>(App().GetEngine(), BoardRig::Options{std::string(PAGODA_SOURCE_DIR) + "/assets", false});
    }
    ~StressTest() override { rig.reset(); }
    CardManager& Board() { return rig->Board(); }

    // Each tile's status is what the rule gives it now: the board's own test of a centre and the
    // analysis's reading of the counts must both agree with it.
    std::string StatusOffTheRule() {
        BoardRule rule(BoardSnapshot::FromBoard(Board()));
        const BoardRule::Counts counts = rule.StartCounts();
        int t = 0;
        for (auto& [layer, tiles] : Board().CurrentAllLevelsCards())
            for (auto& [index, tile] : tiles) {
                const bool free = rule.IsFree(t++, counts);
                const std::string at = fmt::format("tile {}_{}", layer, index);
                if (free != Board().CenterIndexCanUse(index, layer)) return at + ": the board's test of its centre disagrees with the rule";
                if (tile->Status != (free ? CardStatus::CanUse : CardStatus::Fixed))
                    return fmt::format("{} is {} but the rule makes it {}", at, tile->Status == CardStatus::CanUse ? "free" : "not free",
                                       free ? "free" : "blocked");
            }
        return "";
    }

    // The history keeps the last match, and during a gang the match before it: two tiles each, one
    // per entry, none of them still on the board.
    std::string HistoryOverfull() {
        const auto& history = Board().MoveHistory();
        if (history.size() > 4) return fmt::format("the history holds {} entries", history.size());
        std::set<const BaseCard*> seen;
        for (const CardsEvent& entry : history) {
            if (entry.targetsCardsList.size() != 1) return fmt::format("a history entry holds {} tiles", entry.targetsCardsList.size());
            const BaseCard* tile = entry.targetsCardsList.front();
            if (!seen.insert(tile).second) return "a tile is in the history twice";
            if (Board().FindCard(entry.originLayerList.front(), entry.originIndexCardsList.front()) == tile)
                return fmt::format("tile {}_{} is in the history and still on the board", tile->Layer, tile->Index);
        }
        return "";
    }

    std::string Violation() {
        std::string fault = BoardTest::InconsistencyOf(Board());
        if (fault.empty()) fault = StatusOffTheRule();
        if (fault.empty()) fault = HistoryOverfull();
        return fault;
    }

    // Plays games first … last of the run: game g on shipped level g mod the set's size, plus one,
    // so the run covers every level and starts over on the first ones; the greedy and the random
    // policy in turn, each game with its own deal and bot seed so a failure names what replays it.
    void PlayGames(int first, int last) {
        for (int g = first; g <= last; ++g) {
            const int level = g % kShippedLevels + 1;
            const auto seed = static_cast<std::uint32_t>(g * 7 + 1);
            const std::string replay = fmt::format("game {}: level {}, deal and bot seed {}", g, level, seed);
            ASSERT_TRUE(rig->Load(level, seed)) << replay;
            ASSERT_EQ(Violation(), "") << replay << ", as loaded";
            BotPlayer::Options options;
            options.policy = g % 2 ? BotPlayer::Policy::Greedy : BotPlayer::Policy::Random;
            options.hintChance = 0.2;
            options.undoChance = 0.1;
            // The set's deals rarely leave a player stuck, so the bot also shuffles of its own accord.
            options.shuffleChance = 0.02;
            // A match's flight to the middle and its stay there take two seconds: a pair every few
            // frames keeps a dozen in the air.
            options.thinkSeconds = 0.05;
            options.seed = seed;
            BotPlayer bot(*rig, options);
            std::string fault;
            int move = 0;
            bot.AfterMove = [&] {
                ++move;
                if (fault.empty())
                    if (std::string v = Violation(); !v.empty()) fault = fmt::format("after move {}: {}", move, v);
            };
            BotPlayer::Game game = bot.Play();
            ASSERT_EQ(fault, "") << replay;
            EXPECT_EQ(game.missedTaps, 0) << replay;
            EXPECT_EQ(Violation(), "") << replay << ", at the end";
            if (game.won) {
                EXPECT_EQ(rig->TimesAsked(DataModel::UI::UI_RESULT), 1) << replay << ": the level is won once";
            } else {
                EXPECT_TRUE(game.gaveUp) << replay;
                gaveUp.push_back(replay + fmt::format(" ({} tiles left after {} shuffles; {} of {} stuck positions had a pair hidden from sight)",
                                                     Board().CardsOnBoard(), game.shuffles, game.hiddenStuck, game.stuck));
            }
            hints += game.hints;
            undos += game.undos;
            shuffles += game.shuffles;
        }
        // The run must have gone through what it is meant to stress.
        EXPECT_GT(hints, 0);
        EXPECT_GT(undos, 0);
        EXPECT_GT(shuffles, 0);
        for (const std::string& g : gaveUp) std::printf("given up: %s\n", g.c_str());
    }

    std::unique_ptr<BoardRig> rig;
    int hints = 0, undos = 0, shuffles = 0;
    std::vector<std::string> gaveUp;
};

// Ten runs of thirty games, for ctest to spread over the cores.
class StressRun : public StressTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(StressRun, TheBoardStaysTrueThroughThirtyGames) { PlayGames(GetParam() * kGamesPerRun, GetParam() * kGamesPerRun + kGamesPerRun - 1); }

INSTANTIATE_TEST_SUITE_P(Games, StressRun, ::testing::Range(0, kRuns));
