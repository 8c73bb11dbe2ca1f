// Each invariant of a level file, broken on purpose in a small layout, must be caught with a
// message that names the file, the layer, the entry and the grid index.
#include <gtest/gtest.h>

#include <functional>

#include "TestLayouts.h"
#include "levelcommon/LevelChecks.h"

using namespace LevelTools;
using Testing::GoodLayout;
using Testing::MakeLayout;

namespace {

// Checks with the default options plus the level number that goes with the file name. Without
// expectedLevelId the row that sets LevelID to 5 would have nothing to disagree with.
std::vector<LevelFault> CheckAsLevel1(const LevelLayout& level) {
    LevelChecks::Options options;
    options.expectedLevelId = 1;
    return LevelChecks::Check(level, "level_1.dat", options);
}

// Lists every fault, one to a line, so that a failed expectation shows what the checks did report.
std::string Describe(const std::vector<LevelFault>& faults) {
    std::string out;
    for (const LevelFault& f : faults) out += std::string("  [") + FaultKindName(f.kind) + "] " + f.Message() + "\n";
    return out;
}

// One row of the table: a layout with a fault in it, and the fault that must come back. The name
// becomes part of the test's name, so it must be unique and hold only characters googletest
// accepts there.
struct BrokenLayout {
    const char* name;
    // Held as a function so that the layout is built inside the running test and not while the
    // table is put together.
    std::function<LevelLayout()> make;
    FaultKind kind;
    const char* fragment;
    // A layer of -1 means the row expects no particular place. A layer with position -1 means the
    // fault concerns the layer as a whole, so there is no entry or grid index to compare.
    int layer = -1, position = -1, index = -1;
};

// Starts from a fresh good layout on each call, so one row's damage cannot reach another. The
// change should break as little as possible beyond the rule under test.
LevelLayout Changed(const std::function<void(LevelLayout&)>& change) {
    LevelLayout level = GoodLayout();
    change(level);
    return level;
}

}  // namespace

// The baseline for the table: as the unchanged layout yields no faults, whatever a changed one
// reports comes from its change.
TEST(LevelChecks, TheGoodLayoutPassesEveryCheck) {
    auto faults = CheckAsLevel1(GoodLayout());
    EXPECT_TRUE(faults.empty()) << Describe(faults);
}

class LevelChecksCatch : public ::testing::TestWithParam<BrokenLayout> {};

TEST_P(LevelChecksCatch, TheBrokenInvariant) {
    const BrokenLayout& broken = GetParam();
    auto faults = CheckAsLevel1(broken.make());
    // One change may break several rules, so faults of other kinds are ignored and only the first
    // of the expected kind is examined.
    auto it = std::find_if(faults.begin(), faults.end(), [&](const LevelFault& f) { return f.kind == broken.kind; });
    // Has to be an ASSERT: the lines below dereference the iterator, which must not be the end of
    // the list.
    ASSERT_NE(it, faults.end()) << "expected [" << FaultKindName(broken.kind) << "], got:\n" << Describe(faults);
    const std::string message = it->Message();
    EXPECT_NE(message.find(broken.fragment), std::string::npos) << message;
    // Searching backwards from position 0 can match only at the start, so this demands that the
    // message begins with the file name.
    EXPECT_EQ(message.rfind("level_1.dat: ", 0), 0u) << message;
    if (broken.layer >= 0) {
        EXPECT_EQ(it->layer, broken.layer) << message;
        // Compared even when it is -1, so a fault about a whole layer must not claim an entry.
        EXPECT_EQ(it->position, broken.position) << message;
        if (broken.position >= 0) {
            EXPECT_EQ(it->index, broken.index) << message;
        }
        // The loader's own messages name the layer and index in their words; ours get a prefix.
        if (broken.position >= 0 && !IsLoaderInvariant(broken.kind)) {
            // Builds the prefix from the row's numbers. The tile on the border, for example, must
            // be reported with "layer 0, entry 0 (grid index 9)".
            const std::string where = "layer " + std::to_string(broken.layer) + ", entry " +
                                      std::to_string(broken.position) + " (grid index " +
                                      std::to_string(broken.index) + ")";
            EXPECT_NE(message.find(where), std::string::npos) << message;
        }
    }
}

// Grid indices in these rows are row × ColNum + column. On the good layout's 7 × 9 grid, valid
// ones run from 0 to 62, so 63 is the first past the end; 20 is row 2, column 2; 21 is one column
// further, too close for tiles two columns wide; 52 is row 5, column 7. Each flower takes two
// tiles, so of the 8 tiles, FlowerNum 4 leaves 0 for ordinary faces, 5 leaves -2 and 2 leaves 4.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelChecksCatch,
    ::testing::Values(
        BrokenLayout{"LevelIdOtherThanTheFile", [] { return Changed([](LevelLayout& l) { l.LevelID = 5; }); },
                     FaultKind::LevelIdMismatch, "LevelID is 5 but the file is level 1"},
        BrokenLayout{"GridOneRow", [] { return Changed([](LevelLayout& l) { l.RowNum = 1; }); },
                     FaultKind::GridTooSmall, "the grid must be at least 2 × 2, not 1 × 9"},
        BrokenLayout{"GridHuge", [] { return Changed([](LevelLayout& l) { l.RowNum = 1001; }); },
                     FaultKind::GridTooLarge, "the 1001 × 9 grid is larger than 1000 on a side"},
        BrokenLayout{"LayerNumWrong", [] { return Changed([](LevelLayout& l) { l.LayerNum = 3; }); },
                     FaultKind::LayerCountMismatch, "LayerNum is 3 but the file has 2 layers"},
        BrokenLayout{"LayerIdWrong",
                     [] { return Changed([](LevelLayout& l) { l.IndexListPerLayerList[1].LayerID = 2; }); },
                     FaultKind::LayerIdMismatch, "layer entry 1 has LayerID 2", 1, -1, -1},
        BrokenLayout{"IndexPastTheGrid",
                     [] { return Changed([](LevelLayout& l) { l.IndexListPerLayerList[0].LayerIndexList[2] = 63; }); },
                     FaultKind::IndexOutOfGrid, "layer 0 holds index 63, outside the 7 × 9 grid", 0, 2, 63},
        BrokenLayout{"NegativeIndex",
                     [] { return Changed([](LevelLayout& l) { l.IndexListPerLayerList[1].LayerIndexList[0] = -4; }); },
                     FaultKind::IndexOutOfGrid, "layer 1 holds index -4, outside the 7 × 9 grid", 1, 0, -4},
        BrokenLayout{"TwoTilesOnOneCentre",
                     [] {
                         return Changed([](LevelLayout& l) {
                             auto& list = l.IndexListPerLayerList[1].LayerIndexList;
                             // Copies the centre instead of adding a tile, so the total stays
                             // even. The fault is expected at entry 1, the later of the two.
                             list[1] = list[0];
                         });
                     },
                     FaultKind::DuplicateCentre, "layer 1 holds two tiles at index 20", 1, 1, 20},
        BrokenLayout{"OddTileCount",
                     [] { return Changed([](LevelLayout& l) { l.IndexListPerLayerList[1].LayerIndexList.pop_back(); }); },
                     FaultKind::OddTileCount, "the level holds an odd number of tiles (7)"},
        BrokenLayout{"MoreTilesThanThePool",
                     [] {
                         // Ten rows of fifteen centres offer 150 places and the size test stops at
                         // 142. That is the smallest even number above the limit of 140, so the
                         // count is too large without also being odd.
                         Testing::Centres row;
                         for (int r = 1; r <= 19; r += 2)
                             for (int c = 1; c <= 29; c += 2)
                                 if (row.size() < 142) row.push_back({r, c});
                         return MakeLayout(21, 31, {row});
                     },
                     FaultKind::TooManyTiles, "the level holds 142 tiles, more than 140"},
        BrokenLayout{"NoTiles", [] { return MakeLayout(3, 3, {{}}); }, FaultKind::NoTiles, "the level holds no tiles"},
        BrokenLayout{"ColorNumAbove42", [] { return Changed([](LevelLayout& l) { l.ColorNum = 43; }); },
                     FaultKind::ColorNumRange, "ColorNum 43 is outside 0 to 42"},
        BrokenLayout{"NegativeFlowerNum", [] { return Changed([](LevelLayout& l) { l.FlowerNum = -1; }); },
                     FaultKind::FlowerNumRange, "FlowerNum -1 is negative"},
        BrokenLayout{"TooFewTilesForTheFaces", [] { return Changed([](LevelLayout& l) { l.ColorNum = 5; }); },
                     FaultKind::FaceSupply, "8 ordinary tiles are too few for 5 faces of at least one pair each"},
        BrokenLayout{"FlowersLeaveNoRoom",
                     [] { return Changed([](LevelLayout& l) { l.ColorNum = 1, l.FlowerNum = 4; }); },
                     FaultKind::FaceSupply, "0 ordinary tiles are too few for 1 faces"},
        BrokenLayout{"MoreFlowerTilesThanTiles",
                     [] { return Changed([](LevelLayout& l) { l.ColorNum = 1, l.FlowerNum = 5; }); },
                     FaultKind::FaceSupply, "Colors/Flowers pairs are too many:1/10/-2"},
        BrokenLayout{"NoFacesForOrdinaryTiles",
                     [] { return Changed([](LevelLayout& l) { l.ColorNum = 0, l.FlowerNum = 2; }); },
                     FaultKind::FaceSupply, "4 tiles are left for ordinary faces but ColorNum is 0"},
        BrokenLayout{"CentreOnTheBorder",
                     [] { return MakeLayout(3, 9, {{{1, 0}, {1, 2}, {1, 4}, {1, 6}}}); },
                     FaultKind::BlockOutsideGrid, "column 0 is on the border", 0, 0, 9},
        BrokenLayout{"OverlapInALayer",
                     [] { return Changed([](LevelLayout& l) { l.IndexListPerLayerList[1].LayerIndexList[1] = 21; }); },
                     FaultKind::Overlap, "overlaps entry 0 (grid index 20)", 1, 1, 21},
        BrokenLayout{"FloatingTile",
                     [] { return Changed([](LevelLayout& l) { l.IndexListPerLayerList[1].LayerIndexList[1] = 52; }); },
                     FaultKind::Floating, "no tile of layer 0 lies under its centre", 1, 1, 52},
        BrokenLayout{"EmptyLayer",
                     [] {
                         return Changed([](LevelLayout& l) {
                             l.IndexListPerLayerList.push_back({2, {}});
                             // Raised along with the added entry, whose LayerID 2 matches its
                             // place in the list. The layer count and numbering rules therefore
                             // still hold, and the empty layer is what is wrong.
                             l.LayerNum = 3;
                         });
                     },
                     FaultKind::EmptyLayer, "the layer holds no tiles", 2, -1, -1},
        BrokenLayout{"CoveredOnlyFromTwoLayersUp",
                     [] {
                         // The tile in question is entry 4 of layer 0 at row 3, column 1, index 3
                         // × 9 + 1 = 28. The layer 2 tile at column 2 is half a tile away and
                         // covers its centre, while the layer 1 tile at column 3 is a whole tile
                         // away and does not.
                         return MakeLayout(5, 9, {{{1, 1}, {1, 3}, {1, 5}, {1, 7}, {3, 1}, {3, 3}, {3, 5}, {3, 7}},
                                                  {{3, 3}},
                                                  {{3, 2}}});
                     },
                     FaultKind::HiddenUnderHigherLayer, "layer 2 covers the tile but layer 1 does not", 0, 4, 28},
        BrokenLayout{"StackedPairCannotBeCleared", [] { return MakeLayout(3, 3, {{{1, 1}}, {{1, 1}}}); },
                     FaultKind::NotClearable, "the layout cannot be cleared"},
        BrokenLayout{"NoFullStarTime", [] { return Changed([](LevelLayout& l) { l.FullStarTime = 0; }); },
                     FaultKind::FullStarTime, "FullStarTime is 0"},
        BrokenLayout{"OffCentre", [] { return Changed([](LevelLayout& l) { l.GridOffsetX += 0.5; }); },
                     FaultKind::NotCentred, "not at the world origin"},
        BrokenLayout{"TooWideForPortrait",
                     [] {
                         Testing::Centres row;
                         // Odd columns from 1 to 19 put ten tiles side by side, touching but not
                         // overlapping, which is the width of 10 the message reports.
                         for (int c = 1; c <= 19; c += 2) row.push_back({1, c});
                         return MakeLayout(3, 21, {row});
                     },
                     FaultKind::TooLarge, "the board is 10 tiles wide"}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares the whole message, where the table looks only for a fragment. It reads the first fault,
// so the loader's invariant must be listed ahead of anything else the change brings up.
TEST(LevelChecks, LoaderInvariantsReadExactlyAsTheLoaderReportsThem) {
    LevelLayout level = GoodLayout();
    level.IndexListPerLayerList[0].LayerIndexList[2] = 63;
    auto faults = CheckAsLevel1(level);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0].Message(), "level_1.dat: layer 0 holds index 63, outside the 7 × 9 grid");
}

TEST(LevelChecks, LoaderInvariantsAloneAcceptOurStricterLayoutRules) {
    // A centre on the border is legal for the loader; only our own set forbids it.
    LevelLayout level = MakeLayout(3, 9, {{{1, 0}, {1, 2}, {1, 4}, {1, 6}}});
    // The same layout fails in the table as CentreOnTheBorder, where layoutRules keeps its
    // default. Switching it off is what makes the list empty here.
    LevelChecks::Options options;
    options.layoutRules = false;
    auto faults = LevelChecks::Check(level, "level_1.dat", options);
    EXPECT_TRUE(faults.empty()) << Describe(faults);
}

// The good layout passes with the default budget, so the single fault comes from the search being
// cut short. It shares its kind with a layout proven impossible, and only the wording "could not
// prove" tells the two apart.
TEST(LevelChecks, ASearchThatRunsOutOfBudgetIsReportedNotPassed) {
    LevelChecks::Options options;
    options.solverBudget = 1;
    auto faults = LevelChecks::Check(GoodLayout(), "level_1.dat", options);
    ASSERT_EQ(faults.size(), 1u) << Describe(faults);
    EXPECT_EQ(faults[0].kind, FaultKind::NotClearable);
    EXPECT_NE(faults[0].Message().find("could not prove"), std::string::npos) << faults[0].Message();
}

TEST(LevelChecks, DrawnCentreAccountsForTheLayerShift) {
    // One tile on layer 0 at column 2, row 1: drawn at (1.14, -0.76).
    LevelLayout flat = MakeLayout(3, 5, {{{1, 2}}});
    // The expected y is negative because y grows upwards while rows are counted downwards.
    auto [x, y] = LevelChecks::DrawnCentre(flat);
    EXPECT_DOUBLE_EQ(x, 1.14);
    EXPECT_DOUBLE_EQ(y, -0.76);
    // The same tile on layer 1 (over one on layer 0) shifts the upper rectangle up and left.
    LevelLayout stacked = MakeLayout(3, 5, {{{1, 2}}, {{1, 2}}});
    auto [sx, sy] = LevelChecks::DrawnCentre(stacked);
    // The expected centre is (1.06, -0.62): left is a smaller x and up is a larger y. A tolerance
    // is used because the sums may round differently from the literals.
    EXPECT_NEAR(sx, 1.14 - 0.08, 1e-9);
    EXPECT_NEAR(sy, -0.76 + 0.14, 1e-9);
}
