// The board's free-tile rule as the layout graph sees it, and the proof that a layout can be
// emptied two free tiles at a time.
#include <gtest/gtest.h>

#include "TestLayouts.h"
#include "levelcommon/LayoutSolver.h"
#include "levelcommon/TileGraph.h"

using namespace LevelTools;
using Testing::MakeLayout;

namespace {

// Position of the tile at (row, col) on `layer` in the graph.
int TileAt(const TileGraph& graph, int layer, int row, int col) {
    for (int t = 0; t < graph.Count(); ++t)
        if (graph.Tiles()[t].layer == layer && graph.Tiles()[t].row == row && graph.Tiles()[t].col == col) return t;
    ADD_FAILURE() << "no tile at layer " << layer << " (" << row << ", " << col << ")";
    return 0;
}

bool FreeAtFullBoard(const LevelLayout& level, int layer, int row, int col) {
    TileGraph graph(level);
    return graph.IsFree(TileAt(graph, layer, row, col), graph.All());
}

// Plays the solver's pairs back under the rule and says whether they empty the board legally.
testing::AssertionResult ReplayClears(const TileGraph& graph, const LayoutSolver::Result& result) {
    TileSet remaining = graph.All();
    for (auto [a, b] : result.pairs) {
        if (a == b || !remaining.test(a) || !remaining.test(b))
            return testing::AssertionFailure() << "pair " << a << "," << b << " takes a tile twice";
        if (!graph.IsFree(a, remaining) || !graph.IsFree(b, remaining))
            return testing::AssertionFailure() << "pair " << a << "," << b << " takes a blocked tile";
        remaining.reset(a);
        remaining.reset(b);
    }
    if (remaining.any()) return testing::AssertionFailure() << remaining.count() << " tiles left";
    return testing::AssertionSuccess();
}

}  // namespace

TEST(FreeTileRule, ALoneTileIsFree) { EXPECT_TRUE(FreeAtFullBoard(MakeLayout(7, 11, {{{3, 5}}}), 0, 3, 5)); }

TEST(FreeTileRule, NeighboursOnBothSidesBlockUntilOneLeaves) {
    LevelLayout row = MakeLayout(7, 11, {{{3, 3}, {3, 5}, {3, 7}}});
    EXPECT_FALSE(FreeAtFullBoard(row, 0, 3, 5));
    TileGraph graph(row);
    TileSet withoutLeft = graph.All();
    withoutLeft.reset(TileAt(graph, 0, 3, 3));
    EXPECT_TRUE(graph.IsFree(TileAt(graph, 0, 3, 5), withoutLeft));
}

TEST(FreeTileRule, NeighboursHalfARowOffStillCloseTheSides) {
    // Left neighbour one row up, right neighbour one row down: both reach the middle row.
    EXPECT_FALSE(FreeAtFullBoard(MakeLayout(7, 11, {{{2, 3}, {3, 5}, {4, 7}}}), 0, 3, 5));
}

TEST(FreeTileRule, NeighboursAboveAndBelowOnScreenDoNotBlock) {
    EXPECT_TRUE(FreeAtFullBoard(MakeLayout(7, 11, {{{1, 5}, {3, 5}, {5, 5}}}), 0, 3, 5));
}

TEST(FreeTileRule, ATileOfTheNextLayerHalfATileOffCoversTheCentre) {
    EXPECT_FALSE(FreeAtFullBoard(MakeLayout(7, 11, {{{3, 5}, {3, 7}}, {{4, 6}}}), 0, 3, 5));
}

TEST(FreeTileRule, OnlyTheNextLayerIsConsulted) {
    // Layer 2 covers the bottom tile, but layer 1 does not: the board lets it be taken.
    EXPECT_TRUE(FreeAtFullBoard(MakeLayout(7, 11, {{{3, 5}}, {{3, 9}}, {{3, 5}}}), 0, 3, 5));
}

TEST(LayoutSolver, PairsTheCoveringTileFirstWhenOnlyThatClears) {
    // A on B, and two loose tiles C and D: taking C with D strands B under A.
    LevelLayout level = MakeLayout(7, 11, {{{1, 1}, {5, 5}, {5, 9}}, {{1, 1}}});
    TileGraph graph(level);
    auto result = LayoutSolver::Solve(graph);
    ASSERT_EQ(result.outcome, LayoutSolver::Outcome::Cleared);
    EXPECT_TRUE(ReplayClears(graph, result));
}

TEST(LayoutSolver, AStackedPairIsStuck) {
    TileGraph graph(MakeLayout(3, 3, {{{1, 1}}, {{1, 1}}}));
    EXPECT_EQ(LayoutSolver::Solve(graph).outcome, LayoutSolver::Outcome::Stuck);
}

TEST(LayoutSolver, ATowerOfFourIsStuckEvenBesideOthers) {
    // Two loose tiles can partner the top two of the tower, never the last two.
    TileGraph graph(MakeLayout(3, 9, {{{1, 1}, {1, 5}, {1, 7}}, {{1, 1}}, {{1, 1}}, {{1, 1}}}));
    EXPECT_EQ(LayoutSolver::Solve(graph).outcome, LayoutSolver::Outcome::Stuck);
}

TEST(LayoutSolver, AFullPyramidClearsWithALegalOrder) {
    Testing::Centres base, middle, top;
    for (int r = 1; r <= 9; r += 2)
        for (int c = 1; c <= 9; c += 2) base.push_back({r, c});
    for (int r = 2; r <= 8; r += 2)
        for (int c = 2; c <= 8; c += 2) middle.push_back({r, c});
    for (int r = 3; r <= 7; r += 2)
        for (int c = 3; c <= 7; c += 2) top.push_back({r, c});
    TileGraph graph(MakeLayout(11, 11, {base, middle, top}));
    auto result = LayoutSolver::Solve(graph);
    ASSERT_EQ(result.outcome, LayoutSolver::Outcome::Cleared);
    EXPECT_EQ(result.pairs.size(), static_cast<std::size_t>(graph.Count() / 2));
    EXPECT_TRUE(ReplayClears(graph, result));
}

TEST(LayoutSolver, RunningOutOfBudgetIsUndecidedNotStuck) {
    TileGraph graph(MakeLayout(7, 11, {{{1, 1}, {5, 5}, {5, 9}}, {{1, 1}}}));
    EXPECT_EQ(LayoutSolver::Solve(graph, 1).outcome, LayoutSolver::Outcome::Undecided);
}

TEST(LayoutSolver, FreeAtStartCountsRowEndsAndUncoveredTiles) {
    // A row of four: the two ends are free; a tile on the second covers it.
    TileGraph graph(MakeLayout(3, 11, {{{1, 1}, {1, 3}, {1, 5}, {1, 7}}, {{1, 3}}}));
    EXPECT_EQ(LayoutSolver::FreeAtStart(graph), 3);
}
