// The pre-simulation on hand-built layers: what clears, when a layer is repaired and how its
// remaining tiles are dealt again, the singleFlag exemption, the cap of five repairs, the order of
// the tile maps it leaves behind, and which re-dealt tiles fly.
#include <gtest/gtest.h>

#include <stdexcept>

#include "BoardTest.h"
#include "engine/Node.h"
#include "engine/SpriteRenderer.h"
#include "framework/LDebug.h"

namespace {
struct Tile {
    int face, row, col;
    bool single = false;  // singleFlag: the partner of an odd tile of the layer above
};
/// Where a tile ends, in map order.
struct Spot {
    int row, col, face;
    bool operator==(const Spot&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Spot& s) { return os << s.face << "@(" << s.row << "," << s.col << ")"; }

class BoardPreSimulation : public BoardTest {
protected:
    BoardPreSimulation() { VantorFramework::LDebug::SetEnable(true); }

    void Build(int rows, int cols, const std::vector<Tile>& layer0, const std::vector<Tile>& layer1 = {}) {
        SetUpGrid(rows, cols, layer1.empty() ? 1 : 2);
        for (int layer : {0, 1})
            for (const Tile& t : layer ? layer1 : layer0) PlaceAt(t.face, t.row, t.col, layer)->singleFlag = t.single;
    }
    std::vector<Spot> Order(int layer) {
        std::vector<Spot> spots;
        for (auto& [index, tile] : Board().CurrentAllLevelsCards().At(layer))
            spots.push_back({index / Board().ColNum(), index % Board().ColNum(), tile->ID});
        return spots;
    }
    int Repairs() const { return log.Count(LogLevel::Info, "Done"); }
};
}  // namespace

TEST_F(BoardPreSimulation, ClearsSideFreePairsAndRepairsLayersThatJam) {
    struct Case {
        const char* what;
        int cols;
        std::vector<Tile> tiles;
        std::vector<Spot> order;  // the layer's map afterwards: the order in which the tiles left
        int repairs;
    };
    const std::vector<Case> cases = {
        {"two tiles of different faces: both leave as they stand", 9, {{3, 1, 1}, {4, 1, 3}}, {{1, 1, 3}, {1, 3, 4}}, 0},
        {"A B B C: the pair of Bs is dealt first, onto the side-free ends, and then leaves",
         9,
         {{1, 1, 1}, {2, 1, 3}, {2, 1, 5}, {3, 1, 7}},
         {{1, 1, 2}, {1, 7, 2}, {1, 3, 1}, {1, 5, 3}},
         1},
        {"three side-free tiles of one face leave together",
         11,
         {{5, 1, 1}, {5, 1, 5}, {5, 1, 9}, {7, 5, 1}, {8, 5, 3}, {7, 5, 5}},
         {{1, 1, 5}, {1, 5, 5}, {1, 9, 5}, {5, 1, 7}, {5, 5, 7}, {5, 3, 8}},
         0},
        {"seasons pair within their group and clear before the flowers",
         17,
         {{46, 1, 1}, {42, 1, 5}, {47, 1, 9}, {43, 1, 13}},
         {{1, 5, 42}, {1, 13, 43}, {1, 1, 46}, {1, 9, 47}},
         0},
        {"a repair deals the flowers before the seasons when the groups are as large",
         13,
         {{42, 1, 1}, {46, 1, 3}, {10, 1, 5}, {44, 1, 7}, {47, 1, 9}, {11, 1, 11}},
         {{1, 1, 46}, {1, 11, 47}, {1, 3, 42}, {1, 9, 44}, {1, 5, 10}, {1, 7, 11}},
         2},
        {"a layer still jammed after the fifth repair stays where that repair put it",
         9,
         {{1, 1, 1}, {2, 1, 3}, {3, 1, 5}},
         {{1, 1, 1}, {1, 5, 2}, {1, 3, 3}},
         5},
        {"each repair takes out only the first singleFlag tile; the second one is dealt again",
         9,
         {{1, 1, 1, true}, {2, 1, 3}, {3, 1, 5, true}, {4, 1, 7}},
         {{1, 1, 1}, {1, 7, 3}, {1, 3, 2}, {1, 5, 4}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(7, c.cols, c.tiles);
        int before = Repairs();
        Board().PreSimulationAndFix(true);
        EXPECT_EQ(Order(0), c.order);
        EXPECT_EQ(Repairs() - before, c.repairs);
        EXPECT_EQ(BoardInconsistency(), "");
    }
}

TEST_F(BoardPreSimulation, EachLayerIsPlayedAsIfTheLayersAboveWereGoneFromTheTopDown) {
    // The A B B C row lies under two tiles that cover its middle; the simulation does not look up.
    Build(9, 9, {{1, 3, 1}, {2, 3, 3}, {2, 3, 5}, {3, 3, 7}}, {{9, 3, 3}, {9, 3, 6}});
    Board().PreSimulationAndFix(true);
    EXPECT_EQ(Order(1), (std::vector<Spot>{{3, 3, 9}, {3, 6, 9}}));
    EXPECT_EQ(Order(0), (std::vector<Spot>{{3, 1, 2}, {3, 7, 2}, {3, 3, 1}, {3, 5, 3}}));
    EXPECT_EQ(Repairs(), 1);
    EXPECT_EQ(Board().CurrentAllLevelsCards().Keys(), (std::vector<int>{0, 1}));
    EXPECT_EQ(BoardInconsistency(), "");
}

TEST_F(BoardPreSimulation, TheRemovalOrderBecomesTheMapOrderForGood) {
    // A row that jams however it is dealt, with the partner of a higher odd tile in it, and an
    // isolated pair placed last.
    Build(9, 13, {{7, 1, 1}, {6, 1, 3, true}, {8, 1, 5}, {9, 1, 7}, {5, 1, 9}, {2, 5, 1}, {2, 5, 5}});
    Board().PreSimulationAndFix(true);
    const std::vector<Spot> order = {{5, 1, 2}, {5, 5, 2}, {1, 3, 6}, {1, 1, 7}, {1, 5, 8}, {1, 9, 9}, {1, 7, 5}};
    EXPECT_EQ(Order(0), order) << "the pair first, then the exempted tile, then the leftovers";
    EXPECT_EQ(Repairs(), 5);
    EXPECT_EQ(BoardInconsistency(), "");
    Board().PreSimulationAndFix(true);
    EXPECT_EQ(Order(0), order) << "a second run finds the board in the order it would produce";
}

TEST_F(BoardPreSimulation, WithAutoNothingMovesWithoutItEveryReDealtTileFliesForOneSecond) {
    SetUpPlay();
    for (bool isAuto : {true, false}) {
        SCOPED_TRACE(isAuto ? "auto" : "asked for");
        // An isolated pair that clears at once, and a row of three that jams every time.
        Build(7, 13, {{9, 1, 9}, {9, 5, 9}, {1, 1, 1}, {2, 1, 3}, {3, 1, 5}});
        BaseCard* kept = Board().FindCard(0, 1 * 13 + 1);  // is dealt back onto its own point
        std::vector<BaseCard*> cleared = {Board().FindCard(0, 1 * 13 + 9), Board().FindCard(0, 5 * 13 + 9)};
        std::vector<BaseCard*> row = {kept, Board().FindCard(0, 1 * 13 + 3), Board().FindCard(0, 1 * 13 + 5)};
        Board().PreSimulationAndFix(isAuto);
        ASSERT_EQ(kept->Index, 1 * 13 + 1);
        auto order = [](BaseCard* t) { return t->sprite->SortingOrder(); };
        auto atHome = [](BaseCard* t) { return t->cardObj->LocalPosition() == CardManager::HomePosition(*t); };
        for (BaseCard* t : cleared) EXPECT_TRUE(atHome(t) && order(t) == Board().AssignSortingOrder(*t));
        if (isAuto) {
            for (BaseCard* t : row) EXPECT_TRUE(atHome(t)) << t->ID;
        }
        Frames(1);
        for (BaseCard* t : row) EXPECT_EQ(order(t), isAuto ? Board().AssignSortingOrder(*t) : 10000) << t->ID;
        for (BaseCard* t : cleared) EXPECT_EQ(order(t), Board().AssignSortingOrder(*t)) << "a tile not dealt again stays";
        App().Step(0.9);
        for (BaseCard* t : row) EXPECT_EQ(order(t), isAuto ? Board().AssignSortingOrder(*t) : 10000) << t->ID;
        App().Step(0.2);
        for (BaseCard* t : row) {
            EXPECT_TRUE(atHome(t)) << t->ID;
            EXPECT_EQ(order(t), Board().AssignSortingOrder(*t)) << t->ID;
        }
    }
}

TEST_F(BoardPreSimulation, SimulatedFootprintsFollowTheBoardsCountingRules) {
    CardManager::OccupancyGrid grid;
    grid.Add(3, 2);
    grid.Add(4, 0);
    Board().PreRemoveOccupyIndex(-6, grid);  // points above the top row are never counted down
    Board().PreRemoveOccupyIndex(3, grid);
    Board().PreRemoveOccupyIndex(4, grid);
    EXPECT_EQ(grid.At(3), 1);
    EXPECT_EQ(grid.At(4), 0) << "never below zero";
    try {
        Board().PreRemoveOccupyIndex(5, grid);
        ADD_FAILURE() << "a point missing from the grid is an error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Point Index Error"), std::string::npos) << e.what();
    }

    // The side test runs on the given grid, in the map's order, over an emptied list.
    Build(5, 9, {{1, 1, 5}, {1, 1, 1}, {2, 1, 3}});
    CardManager::OccupancyGrid occ = Board().CurrentAllLayerDict().At(0);
    std::vector<int> canUse = {99};
    Board().PreUpdateCardStatus(0, canUse, Board().CurrentAllLevelsCards().At(0), occ);
    EXPECT_EQ(canUse, (std::vector<int>{14, 10}));
    Board().PreRemoveCardsOnlyData(*Board().FindCard(0, 14), occ, false);
    Board().PreUpdateCardStatus(0, canUse, Board().CurrentAllLevelsCards().At(0), occ);
    EXPECT_EQ(canUse, (std::vector<int>{14, 10, 12})) << "the middle tile opens once its right neighbour is gone";
    EXPECT_EQ(Board().CurrentAllLayerDict().At(0).At(13), 2) << "the board's own grid is untouched";
}
