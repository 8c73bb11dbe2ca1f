// The exact solver: small boards with known answers, the rule checked against the live board
// (including the points outside the grid that the board counts by its own history), the pruned
// search checked against a plain exhaustive one, and shipped deals replayed on the real board.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <random>
#include <sstream>
#include <unordered_set>

#include "analysis/BoardSnapshot.h"
#include "analysis/BoardSolver.h"
#include "board/BoardTest.h"
#include "engine/Random.h"

namespace {

using Verdict = BoardSolver::Verdict;

// A board of one or more layers on a 7 × 11 grid, written as (layer, index, face) triples.
BoardSnapshot Board(std::vector<BoardSnapshot::Tile> tiles, int rows = 7, int cols = 11) {
    BoardSnapshot s;
    s.rows = rows;
    s.cols = cols;
    s.tiles = std::move(tiles);
    return s;
}

// Row 3 of the 7 × 11 grid; centres two columns apart stand side by side.
constexpr int R3 = 3 * 11;

struct Case {
    const char* name;
    BoardSnapshot board;
    Verdict verdict;
};

std::vector<Case> Cases() {
    return {
        {"an empty board is already clear", Board({}), Verdict::Solvable},
        {"two of a face side by side", Board({{0, R3 + 2, 5}, {0, R3 + 4, 5}}), Verdict::Solvable},
        {"two different faces", Board({{0, R3 + 2, 5}, {0, R3 + 4, 6}}), Verdict::Unsolvable},
        {"A B B A: the ends pair, then the middle", Board({{0, R3 + 2, 1}, {0, R3 + 4, 2}, {0, R3 + 6, 2}, {0, R3 + 8, 1}}), Verdict::Solvable},
        {"A B A B: the free ends never pair", Board({{0, R3 + 2, 1}, {0, R3 + 4, 2}, {0, R3 + 6, 1}, {0, R3 + 8, 2}}), Verdict::Unsolvable},
        {"one of a face stacked on the other", Board({{0, R3 + 4, 3}, {1, R3 + 4, 3}}), Verdict::Unsolvable},
        {"a tile half a step right and down covers the centre",
         Board({{0, R3 + 4, 3}, {1, R3 + 11 + 5, 3}}), Verdict::Unsolvable},
        {"a tile two columns off the centre on the layer above leaves it free",
         Board({{0, R3 + 4, 3}, {1, R3 + 6, 3}}), Verdict::Solvable},
        {"only the next layer covers: a tile two layers up does not",
         Board({{0, R3 + 4, 3}, {2, R3 + 4, 3}}), Verdict::Solvable},
    };
}

}  // namespace

TEST(BoardSolver, SmallBoardsHaveTheirKnownAnswers) {
    for (const Case& c : Cases()) {
        BoardSolver solver(c.board);
        BoardSolver::Result r = solver.Solve();
        EXPECT_EQ(r.verdict, c.verdict) << c.name << ": " << BoardSolver::Name(r.verdict);
        if (r.verdict == Verdict::Solvable) {
            EXPECT_EQ(r.pairs.size() * 2, c.board.tiles.size()) << c.name;
        }
    }
}

TEST(BoardSolver, ABoardThatOnlyTheCoverRuleJams) {
    // Layer 0: A, then far right B; layer 1: B over the A, A over the B. Every tile has an open
    // side, so by the side rule alone the two As and the two Bs go; but each lower tile lies under
    // a tile of the other face, and the two top tiles do not pair.
    BoardSnapshot jammed = Board({{0, R3 + 2, 1}, {0, R3 + 8, 2}, {1, R3 + 2, 2}, {1, R3 + 8, 1}});
    EXPECT_EQ(BoardSolver(jammed).Solve().verdict, Verdict::Unsolvable);
    // Move the upper tiles off their centres by two columns and nothing is covered any more.
    BoardSnapshot apart = Board({{0, R3 + 2, 1}, {0, R3 + 8, 2}, {1, R3 + 4, 2}, {1, R3 + 6, 1}});
    EXPECT_EQ(BoardSolver(apart).Solve().verdict, Verdict::Solvable);
}

TEST(BoardSolver, SeasonsAndFlowersPairWithinTheirGroupOnly) {
    struct Group {
        std::vector<int> faces;  // a row of tiles, left to right
        Verdict verdict;
    };
    const std::vector<Group> groups = {
        {{42, 45}, Verdict::Solvable},
        {{43, 43}, Verdict::Solvable},
        {{46, 49}, Verdict::Solvable},
        {{45, 46}, Verdict::Unsolvable},
        {{42, 46, 43, 47}, Verdict::Unsolvable},  // the free ends are a season and a flower
        {{42, 46, 47, 43}, Verdict::Solvable},    // the ends are seasons, then the flowers meet
        {{44, 48, 42, 49, 45, 43}, Verdict::Unsolvable},
        {{44, 42, 48, 49, 45, 43}, Verdict::Solvable},
        {{12, 42}, Verdict::Unsolvable},
    };
    for (const Group& g : groups) {
        std::vector<BoardSnapshot::Tile> tiles;
        for (std::size_t i = 0; i < g.faces.size(); ++i) tiles.push_back({0, 31 + 2 * static_cast<int>(i), g.faces[i]});
        BoardSnapshot s = Board(tiles, 5, 15);
        EXPECT_EQ(BoardSolver(s).Solve().verdict, g.verdict) << ::testing::PrintToString(g.faces);
    }
}

TEST(BoardSolver, TheSideRuleReadsTheMiddleRowOnly) {
    // Neighbours centred one row up on the left and one row down on the right reach into the
    // middle row on both sides: blocked, and free again once either leaves.
    BoardSolver offset(Board({{0, R3 - 11 + 2, 1}, {0, R3 + 4, 2}, {0, R3 + 11 + 6, 1}}));
    EXPECT_FALSE(offset.IsFree(1, {true, true, true}));
    EXPECT_TRUE(offset.IsFree(1, {false, true, true}));
    EXPECT_TRUE(offset.IsFree(1, {true, true, false}));
    // Neighbours two rows up and down touch other rows only.
    BoardSolver stacked(Board({{0, R3 - 22 + 4, 1}, {0, R3 + 4, 2}, {0, R3 + 22 + 4, 1}}));
    EXPECT_TRUE(stacked.IsFree(1, {true, true, true}));
    // Side by side on both sides: blocked.
    BoardSolver row(Board({{0, R3 + 2, 1}, {0, R3 + 4, 2}, {0, R3 + 6, 1}}));
    EXPECT_FALSE(row.IsFree(1, {true, true, true}));
    EXPECT_TRUE(row.IsFree(0, {true, true, true}));
}

TEST(BoardSolver, BoardsTheGameCouldNotHoldAreRefused) {
    EXPECT_THROW(BoardSolver(Board({{0, 77, 1}, {0, 2, 1}})), std::invalid_argument);       // outside the 7 × 11 grid
    EXPECT_THROW(BoardSolver(Board({{0, 12, 1}, {0, 12, 1}})), std::invalid_argument);      // one centre twice
    EXPECT_THROW(BoardSolver(Board({{0, 12, 50}, {0, 14, 50}})), std::invalid_argument);    // no face 50
    EXPECT_THROW(BoardSolver(Board({{-1, 12, 1}, {0, 14, 1}})), std::invalid_argument);
    BoardSnapshot big = Board({}, 40, 40);
    for (int i = 0; i < 142; ++i) big.tiles.push_back({0, 41 + 2 * (i % 19) + 80 * (i / 19), i % 2});
    EXPECT_THROW(BoardSolver{big}, std::invalid_argument);
}

// -- against the live board

class SolverOnBoard : public BoardTest {
protected:
    // Every tile the board holds, as the snapshot orders them.
    std::vector<BaseCard*> TilesInSnapshotOrder() {
        std::vector<BaseCard*> tiles;
        for (auto& [layer, map] : Board().CurrentAllLevelsCards())
            for (auto& [index, tile] : map) tiles.push_back(tile);
        return tiles;
    }
    // The solver's freedom of every remaining tile equals the board's own rule.
    void ExpectSameFreedom(const BoardSolver& solver, const std::vector<BaseCard*>& tiles, const std::vector<bool>& remaining,
                           const std::string& where) {
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            if (!remaining[t]) continue;
            ASSERT_EQ(solver.IsFree(static_cast<int>(t), remaining), Board().CenterIndexCanUse(tiles[t]->Index, tiles[t]->Layer))
                << where << ": tile at layer " << tiles[t]->Layer << " index " << tiles[t]->Index;
        }
    }
    std::string LevelText(int level) {
        std::ifstream in(std::string(PAGODA_SOURCE_DIR) + "/assets/StreamingAssets/level_" + std::to_string(level) + ".dat");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(SolverOnBoard, TheRuleMatchesTheBoardOnRandomBoardsAsTilesLeave) {
    // Small grids crowded with tiles, overlapping on a layer and reaching past the grid's edges,
    // where the board's counts depend on the order tiles came and went.
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        const int rows = 3 + static_cast<int>(rng() % 4), cols = 3 + static_cast<int>(rng() % 5), layers = 1 + static_cast<int>(rng() % 3);
        SetUpGrid(rows, cols, layers);
        const int want = 4 + static_cast<int>(rng() % 14);
        for (int k = 0; k < want * 3; ++k) {
            int layer = static_cast<int>(rng() % layers), index = static_cast<int>(rng() % (rows * cols));
            if (!Board().FindCard(layer, index) && Board().CardsOnBoard() < want) Place(static_cast<int>(rng() % 4), layer, index);
        }
        // Some tiles leave and come back before the snapshot, so the off-grid counts carry history.
        std::vector<BaseCard*> tiles = TilesInSnapshotOrder();
        for (BaseCard* tile : tiles)
            if (rng() % 4 == 0) {
                Board().RemoveCardsOnlyData(*tile, false, true);
                Board().MoveCardsLogicalTo(*tile, tile->Index, tile->Layer, false, false);
            }
        tiles = TilesInSnapshotOrder();
        BoardSolver solver(BoardSnapshot::FromBoard(Board()));
        std::vector<bool> remaining(tiles.size(), true);
        ExpectSameFreedom(solver, tiles, remaining, fmt::format("round {} at the start", round));
        std::vector<int> order(tiles.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::shuffle(order.begin(), order.end(), rng);
        for (int t : order) {
            Board().RemoveCardsOnlyData(*tiles[t], false, true);
            remaining[t] = false;
            ExpectSameFreedom(solver, tiles, remaining, fmt::format("round {} after a tile left", round));
        }
    }
}

TEST_F(SolverOnBoard, APointLeftOfTheGridCountsOnlyFromItsSecondTile) {
    // Tile 0 reaches point −1 first and creates it at 0; the tile at index 3 (its block's top
    // right corner is −1 on a 5-column grid) then makes it 1. The board sees no neighbour on
    // the left, though one reaches there, so the corner tile stays free between two neighbours.
    SetUpGrid(4, 5, 1);
    Place(1, 0, 0);
    Place(2, 0, 3);
    Place(2, 0, 2);
    Place(1, 0, 11);
    BoardSnapshot snap = BoardSnapshot::FromBoard(Board());
    BoardSolver solver(snap);
    ASSERT_TRUE(Board().CenterIndexCanUse(0, 0));
    EXPECT_TRUE(solver.IsFree(0, {true, true, true, true}));
    // The hand-written snapshot without counts reaches the same answer: placement in order.
    BoardSnapshot bare = snap;
    bare.counts.clear();
    EXPECT_TRUE(BoardSolver(bare).IsFree(0, {true, true, true, true}));
}

namespace {

// The plain search: every free pair, no pruning but a memo of failed sets. Small boards only.
bool Exhaustive(const BoardSolver& solver, const std::vector<int>& faces, std::vector<bool>& remaining, std::unordered_set<std::uint32_t>& failed) {
    std::uint32_t key = 0;
    bool any = false;
    for (std::size_t t = 0; t < remaining.size(); ++t)
        if (remaining[t]) {
            key |= 1u << t;
            any = true;
        }
    if (!any) return true;
    if (failed.count(key)) return false;
    std::vector<int> free;
    for (std::size_t t = 0; t < remaining.size(); ++t)
        if (remaining[t] && solver.IsFree(static_cast<int>(t), remaining)) free.push_back(static_cast<int>(t));
    for (std::size_t i = 0; i < free.size(); ++i)
        for (std::size_t j = i + 1; j < free.size(); ++j) {
            if (!FacesPair(faces[free[i]], faces[free[j]])) continue;
            remaining[free[i]] = remaining[free[j]] = false;
            bool ok = Exhaustive(solver, faces, remaining, failed);
            remaining[free[i]] = remaining[free[j]] = true;
            if (ok) return true;
        }
    failed.insert(key);
    return false;
}

}  // namespace

TEST(BoardSolver, ThePrunedSearchAgreesWithThePlainOneOnRandomBoards) {
    // Few faces, so a key often has four or six tiles, some free together, some holding nothing
    // back: the cases the forced moves, the interchangeable tiles and the pairing test cut short.
    std::mt19937 rng(11);
    int solvable = 0, unsolvable = 0;
    for (int round = 0; round < 1500; ++round) {
        const int rows = 5, cols = 9, layers = 1 + static_cast<int>(rng() % 3);
        BoardSnapshot s = Board({}, rows, cols);
        const int pairs = 2 + static_cast<int>(rng() % 8);
        std::vector<int> faces;
        for (int p = 0; p < pairs; ++p) {
            int pick = static_cast<int>(rng() % 5);
            int face = pick < 3 ? pick : pick == 3 ? 42 + static_cast<int>(rng() % 4) : 46 + static_cast<int>(rng() % 4);
            int other = face < 42 ? face : face < 46 ? 42 + static_cast<int>(rng() % 4) : 46 + static_cast<int>(rng() % 4);
            faces.push_back(face);
            faces.push_back(other);
        }
        std::shuffle(faces.begin(), faces.end(), rng);
        std::unordered_set<long long> used;
        for (int face : faces) {
            for (;;) {
                int layer = static_cast<int>(rng() % layers);
                int r = 1 + static_cast<int>(rng() % (rows - 2)), c = 1 + static_cast<int>(rng() % (cols - 2));
                if (used.insert(layer * 1000LL + r * cols + c).second) {
                    s.tiles.push_back({layer, r * cols + c, face});
                    break;
                }
            }
        }
        BoardSolver solver(s);
        std::vector<bool> remaining(s.tiles.size(), true);
        std::unordered_set<std::uint32_t> failed;
        std::vector<int> tileFaces;
        for (auto& t : s.tiles) tileFaces.push_back(t.face);
        bool expected = Exhaustive(solver, tileFaces, remaining, failed);
        BoardSolver::Result r = solver.Solve();
        ASSERT_EQ(r.verdict, expected ? Verdict::Solvable : Verdict::Unsolvable) << "round " << round;
        (expected ? solvable : unsolvable)++;
        if (!expected) continue;
        // The answer comes with its clearing: every pair free at its turn and pairing.
        std::vector<bool> left(s.tiles.size(), true);
        for (auto [a, b] : r.pairs) {
            ASSERT_TRUE(left[a] && left[b] && solver.IsFree(a, left) && solver.IsFree(b, left)) << "round " << round;
            ASSERT_TRUE(FacesPair(s.tiles[a].face, s.tiles[b].face)) << "round " << round;
            left[a] = left[b] = false;
        }
        EXPECT_EQ(std::count(left.begin(), left.end(), true), 0) << "round " << round;
    }
    // Both answers occur, or the comparison shows little.
    EXPECT_GT(solvable, 0);
    EXPECT_GT(unsolvable, 0);
}

TEST_F(SolverOnBoard, ShippedDealsAreSettledAndTheirClearingPlaysOnTheBoard) {
    for (int level : {12, 60, 150, 286, 294}) {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            Random::SetFixedSeed(seed);
            Board().PrepareGrid(2, 2, 0);  // empty grids, as a load starts with
            Board().SetUpLevel(LevelText(level), "level_" + std::to_string(level) + ".dat");
            std::vector<BaseCard*> tiles = TilesInSnapshotOrder();
            BoardSnapshot snap = BoardSnapshot::FromBoard(Board());
            BoardSolver::Result r = BoardSolver(snap).Solve();
            ASSERT_NE(r.verdict, Verdict::Unknown) << "level " << level << " seed " << seed << " after " << r.nodes << " nodes";
            if (r.verdict == Verdict::Solvable) {
                for (auto [a, b] : r.pairs) {
                    for (int t : {a, b})
                        ASSERT_TRUE(Board().CenterIndexCanUse(tiles[t]->Index, tiles[t]->Layer)) << "level " << level << " seed " << seed;
                    ASSERT_TRUE(FacesPair(tiles[a]->ID, tiles[b]->ID));
                    Board().RemoveCardsOnlyData(*tiles[a], false, false);
                    Board().RemoveCardsOnlyData(*tiles[b], false, false);
                }
                EXPECT_EQ(Board().CardsOnBoard(), 0) << "level " << level << " seed " << seed;
            }
            Board().UnLoadAllCards();
        }
    }
    Random::SetFixedSeed(std::nullopt);
}

TEST_F(SolverOnBoard, TheBudgetTurnsALongSearchIntoUnknown) {
    // Two plain deals that take a real search: one clears, one does not.
    for (auto [level, seed] : {std::pair{291, 5u}, std::pair{173, 2u}}) {
        Random::SetFixedSeed(seed);
        Board().PrepareGrid(2, 2, 0);
        Board().SetUpLevel(LevelText(level), "level_" + std::to_string(level) + ".dat");
        BoardSolver solver(BoardSnapshot::FromBoard(Board()));
        BoardSolver::Result full = solver.Solve();
        ASSERT_NE(full.verdict, Verdict::Unknown);
        ASSERT_GT(full.nodes, 20) << "level " << level << " seed " << seed << " no longer needs a search";
        BoardSolver::Result cut = solver.Solve(full.nodes / 2);
        EXPECT_EQ(cut.verdict, Verdict::Unknown) << "level " << level;
        EXPECT_TRUE(cut.pairs.empty());
        EXPECT_EQ(cut.nodes, full.nodes / 2 + 1);  // it stopped at the budget, not before
        EXPECT_EQ(solver.Solve(full.nodes).verdict, full.verdict);
    }
    Random::SetFixedSeed(std::nullopt);
}
