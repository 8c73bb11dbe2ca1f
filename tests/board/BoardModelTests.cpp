// The board's spatial model: occupancy counts, draw orders, the free-tile rule and whether a move
// is left, on small hand-built boards.
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "data/DataModel.h"
#include "engine/SpriteRenderer.h"

namespace {
using BoardModel = BoardTest;

// Lays out a fresh grid in each test, puts tiles on it by index (row times columns plus column)
// and reads back what the board works out from them. A tile occupies the three by three points
// around its index, so two tiles two columns apart share a column of points and count as
// neighbours. Tests that read a tile's status or colour run UpdateUseableStatus after the last
// Place. Counts gives -99 for a point the grid does not hold, which keeps a missing point apart
// from a count of 0.
std::vector<int> Counts(CardManager& board, int layer, std::vector<int> points) {
    std::vector<int> out;
    for (int p : points) {
        const int* c = board.CurrentAllLayerDict().At(layer).Find(p);
        out.push_back(c ? *c : -99);
    }
    return out;
}
}  // namespace

TEST_F(BoardModel, FootprintsCountOnTheirLayerAndNeverGoBelowZero) {
    SetUpGrid(4, 5, 1);
    EXPECT_EQ(Board().CurrentAllLayerDict().At(0).Count(), 20u) << "every grid point exists at 0";
    // Index 6 in five columns is row 1, column 1, so the block spans rows 0 to 2 and columns 0 to
    // 2. Points 3 and 8 lie just outside it and must stay 0.
    BaseCard* a = Place(1, 0, 6);
    EXPECT_EQ(Counts(Board(), 0, {0, 1, 2, 5, 6, 7, 10, 11, 12, 3, 8}), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
    Place(1, 0, 8);
    EXPECT_EQ(Counts(Board(), 0, {2, 7, 12, 3, 9}), (std::vector<int>{2, 2, 2, 1, 1})) << "the blocks share the column between them";

    Board().RemoveCardsOnlyData(*a, false, true);
    // The second call takes one more off wherever there is something left: point 2 goes from 2 to
    // 1 to 0, while points 0 and 6 are already at 0 and stay there.
    Board().RemoveCardsOnlyData(*a, false, true);
    EXPECT_EQ(Counts(Board(), 0, {0, 6, 2}), (std::vector<int>{0, 0, 0})) << "removing twice leaves 0, never negative";
}

TEST_F(BoardModel, OffGridPointsAreCreatedAtZeroAndNegativeOnesNeverCount) {
    SetUpGrid(4, 5, 1);
    // The tile stands in row 0, so the upper row of its block falls at 1 - 5 = -4 and its two
    // neighbours. Those points come into being but this first footprint is not counted on them.
    BaseCard* t = Place(1, 0, 1);
    EXPECT_EQ(Counts(Board(), 0, {-5, -4, -3}), (std::vector<int>{0, 0, 0}));
    Place(2, 0, 3);  // reaches -3 too: now it counts
    // Point -3 existed from the first tile and goes to 1; -2 is new and starts at 0.
    EXPECT_EQ(Counts(Board(), 0, {-3, -2}), (std::vector<int>{1, 0}));
    Board().RemoveCardsOnlyData(*t, false, true);
    EXPECT_EQ(Counts(Board(), 0, {-3}), (std::vector<int>{1})) << "negative points are never decremented";
}

TEST_F(BoardModel, RemovingAFootprintOfAMissingLayerNamesLayerAndIndex) {
    SetUpGrid(4, 5, 1);
    try {
        // The index comes first and the layer second. The grid has layer 0 only, so layer 3 must
        // raise an error whose text gives both numbers.
        Board().RemoveOccupyIndex(7, 3);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Point Index Error: layerIndex>3:index>7-"), std::string::npos) << e.what();
    }
}

TEST_F(BoardModel, BaseDrawOrdersGrowRightAndDownAndByLayer) {
    SetUpGrid(3, 4, 2);
    std::vector<int> orders;
    for (int i = 0; i < 12; ++i) {
        BaseCard probe(0, 0, i);
        orders.push_back(Board().AssignSortingOrder(probe));
    }
    // The order is 4 per column plus 2 per row plus 1000 per layer. Index 6 is row 1, column 2,
    // hence 8 + 2 = 10. Different points may share an order, as 2 and 8 do here in a value of 8 at
    // indices 2 and 9... index 9 gives 4 + 4 = 8.
    EXPECT_EQ(orders, (std::vector<int>{0, 4, 8, 12, 2, 6, 10, 14, 4, 8, 12, 16}));
    BaseCard* upper = Place(3, 1, 5);
    EXPECT_EQ(Board().AssignSortingOrder(*upper), 1006);
    EXPECT_EQ(upper->sprite->SortingOrder(), 1006);
    EXPECT_EQ(upper->cardObj->Name(), "1_5") << "tiles are named {layer}_{index}";
}

TEST_F(BoardModel, TakingATileOffTheBoardKeepsItsPlaceForTheUndo) {
    SetUpGrid(4, 6, 1);
    BaseCard* t = Place(4, 0, 8);
    // A target of -1, -1 takes the tile out of the map and the counts but leaves Layer and Index
    // alone, so the old place can still be read from the tile itself.
    Board().MoveCardsLogicalTo(*t, -1, -1, true, true);
    EXPECT_EQ(t->Layer, 0);
    EXPECT_EQ(t->Index, 8);
    EXPECT_EQ(Board().FindCard(0, 8), nullptr);
    EXPECT_EQ(Counts(Board(), 0, {8}), (std::vector<int>{0}));

    Board().MoveCardsLogicalTo(*t, 10, 0, false, false);
    EXPECT_EQ(Board().FindCard(0, 10), t);
    EXPECT_EQ(t->cardObj->Name(), "0_10");
}

TEST_F(BoardModel, FreeTileRule) {
    // A 5 × 12 grid; the tile under test is face 1 at row 2, column 5 (index 29) on layer 0.
    constexpr int C = 12, centre = 2 * C + 5;
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> others;  // (layer, index)
        bool free;
    };
    // A side is closed by a tile two columns away whose block reaches the tested row, so one row
    // up or down still closes it and two rows do not. Only both sides closed together block the
    // tile. From above, a tile on the next layer blocks when its own index lies within one row and
    // one column of the centre.
    const std::vector<Case> cases = {
        {"alone", {}, true},
        {"neighbours two columns left and right", {{0, centre - 2}, {0, centre + 2}}, false},
        {"only a left neighbour", {{0, centre - 2}}, true},
        {"only a right neighbour", {{0, centre + 2}}, true},
        {"left one row up, right one row down", {{0, centre - C - 2}, {0, centre + C + 2}}, false},
        {"neighbours two rows above and below", {{0, centre - 2 * C}, {0, centre + 2 * C}}, true},
        {"a tile above, one column right and one row down", {{1, centre + C + 1}}, false},
        {"a tile above, two columns away", {{1, centre + 2}}, true},
        {"a tile two layers up covers nothing here", {{2, centre}}, true},
    };
    for (auto& c : cases) {
        SetUpGrid(5, C, 3);
        BaseCard* t = Place(1, 0, centre);
        for (auto [layer, index] : c.others) Place(2, layer, index);
        EXPECT_EQ(Board().CenterIndexCanUse(centre, 0), c.free) << c.what;
        Board().UpdateUseableStatus(false);
        // The same rule is checked twice, once asked directly and once through the status that the
        // board stores on the tile.
        EXPECT_EQ(t->Status, c.free ? CardStatus::CanUse : CardStatus::Fixed) << c.what;
    }
}

TEST_F(BoardModel, BlockedTilesAreTintedAndFreeOnesWhite) {
    SetUpGrid(3, 8, 1);
    BaseCard* left = Place(1, 0, 9);
    BaseCard* mid = Place(2, 0, 11);
    Place(3, 0, 13);
    Board().UpdateUseableStatus(false);
    App().Step(0.6);
    EXPECT_EQ(mid->sprite->GetColor(), Color::FromHex(0xC8C2B8));
    EXPECT_EQ(left->sprite->GetColor(), Color::White());
}

TEST_F(BoardModel, WhetherAMoveIsLeft) {
    struct Case {
        std::vector<int> freeFaces;
        bool canContinue;
    };
    // Faces 42 to 45 pair with each other, and so do 46 to 49; 45 with 46 crosses that border.
    // Other faces pair only with their equal, which need not be next in the list: the two 8s stand
    // second and fifth.
    for (const Case& c : {Case{{42, 44}, true}, Case{{45, 46}, false}, Case{{7, 7}, true}, Case{{7, 8, 43, 47}, false},
                          Case{{46, 49}, true}, Case{{7, 8, 45, 46, 8}, true}, Case{{}, false}}) {
        SetUpGrid(3, 40, 1);
        // Tiles go along row 1 at columns 1, 5, 9 and so on. Four columns apart, none closes a
        // side of another, so all are free and only the faces decide.
        for (std::size_t i = 0; i < c.freeFaces.size(); ++i) Place(c.freeFaces[i], 0, 41 + 4 * static_cast<int>(i));
        EXPECT_EQ(FreeFaces(), c.freeFaces);
        EXPECT_EQ(Board().CheckCardsCanContinue(), c.canContinue) << ::testing::PrintToString(c.freeFaces);
    }
}

TEST_F(BoardModel, VictoryAndStuckReachThePlayerRecord) {
    SetUpGrid(3, 8, 1);
    Board().CheckVictory();
    EXPECT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Success) << "an empty board wins without the stuck test";

    std::vector<std::string> shown;
    Board().ShowScreen = [&](const std::string& path) { shown.push_back(path); };
    Place(7, 0, 9);
    // Columns 1 and 5 leave both tiles free, but 7 and 8 do not pair. The Success from the empty
    // board must give way to Continue.
    Place(8, 0, 13);
    Board().UpdateUseableStatus(false);
    Board().CheckVictory();
    EXPECT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Continue);
    EXPECT_EQ(shown, (std::vector<std::string>{DataModel::UI::UI_STUCK}));
}
