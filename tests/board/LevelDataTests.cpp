// Level files: a good file reads into its record; every broken invariant is refused with a message
// naming the file and what is wrong.
#include <gtest/gtest.h>

#include <string>

#include "board/BaseCard.h"
#include "board/LevelData.h"

namespace {
// A 4 × 6 grid, two layers: three tiles below, one above.
const char* kGood = R"({"LevelID": 3, "LevelName": "Koi Pond", "RowNum": 4, "ColNum": 6, "LayerNum": 2, "ColorNum": 1, "FlowerNum": 1,
  "CanPairNum": 0, "GridOffsetX": -1.5, "GridOffsetY": 2.25, "FullStarTime": 40,
  "IndexListPerLayerList": [{"LayerID": 0, "LayerIndexList": [7, 9, 11]}, {"LayerID": 1, "LayerIndexList": [8]}]})";

// Returns a copy of the good file with the first occurrence of `from` replaced, so each case
// breaks it in one chosen place. If `from` is absent, the check records a failure and replace then
// throws std::out_of_range, so the patterns must match the spacing of kGood exactly.
std::string With(const std::string& from, const std::string& to) {
    std::string s = kGood;
    auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
}
}  // namespace

TEST(LevelData, AGoodFileReadsIntoTheRecord) {
    LevelData level = ParseLevelData(kGood, "level_3.dat");
    EXPECT_EQ(level.LevelID, 3);
    EXPECT_EQ(level.LevelName, "Koi Pond");
    EXPECT_EQ(level.RowNum, 4);
    EXPECT_EQ(level.ColNum, 6);
    EXPECT_DOUBLE_EQ(level.GridOffsetX, -1.5);
    EXPECT_EQ(level.FullStarTime, 40);
    ASSERT_EQ(level.IndexListPerLayerList.size(), 2u);
    EXPECT_EQ(level.IndexListPerLayerList[0].LayerIndexList, (std::vector<int>{7, 9, 11}));
    // Three tiles in the lower layer plus one in the upper.
    EXPECT_EQ(level.TotalTiles(), 4);
}

// The second layer entry has no index list yet still counts towards LayerNum 2. The two tiles of
// the first layer keep the total even and are enough for one face.
TEST(LevelData, MissingFieldsKeepTheirDefaultsAndAMissingListIsEmpty) {
    LevelData level = ParseLevelData(
        R"({"RowNum": 2, "ColNum": 4, "LayerNum": 2, "ColorNum": 1,
            "IndexListPerLayerList": [{"LayerID": 0, "LayerIndexList": [1, 3]}, {"LayerID": 1}]})",
        "level_1.dat");
    EXPECT_EQ(level.FlowerNum, 0);
    EXPECT_TRUE(level.LevelName.empty());
    EXPECT_DOUBLE_EQ(level.GridOffsetY, 0);
    EXPECT_TRUE(level.IndexListPerLayerList[1].LayerIndexList.empty());
}

// The expected messages also fix which rule is reported when a change breaks several. ColorNum 43
// is refused for its range although two ordinary tiles are too few for it as well, and the stray 3
// is named as entry 0 although it also makes three entries against LayerNum 2.
TEST(LevelData, BrokenFilesAreRefusedWithAClearMessage) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The good file has 4 tiles and FlowerNum 1 takes two of them, which leaves the 2 ordinary
    // tiles named in the ColorNum messages. Shortening [7, 9, 11] to [7, 9] leaves 3 tiles in all,
    // and emptying it leaves 1, both odd.
    const std::vector<Case> cases = {
        {"{\"RowNum\": 4,", "level_12.dat: not valid JSON"},
        {"[1, 2]", "level_12.dat: the level is not a JSON object"},
        {With("\"GridOffsetX\": -1.5", "\"GridOffsetX\": 7e7777"), "level_12.dat: not valid JSON"},
        {With("\"RowNum\": 4", "\"RowNum\": \"4\""), "RowNum is not an integer"},
        {With("\"Koi Pond\"", "7"), "LevelName is not a string"},
        {With("\"Koi Pond\"", "\"" + std::string(81, 'x') + "\""), "LevelName is longer than 80 bytes"},
        {With("\"RowNum\": 4", "\"RowNum\": 1"), "the grid must be at least 2 × 2, not 1 × 6"},
        {With("\"ColNum\": 6", "\"ColNum\": 5000"), "larger than 1000 on a side"},
        {With("\"LayerNum\": 2", "\"LayerNum\": 3"), "LayerNum is 3 but the file has 2 layers"},
        {With("{\"LayerID\": 1", "{\"LayerID\": 4"), "layer entry 1 has LayerID 4"},
        {With("[7, 9, 11]", "[7, 9, 400]"), "level_12.dat: layer 0 holds index 400, outside the 4 × 6 grid"},
        {With("[7, 9, 11]", "[7, 9, -1]"), "layer 0 holds index -1, outside the 4 × 6 grid"},
        {With("[7, 9, 11]", "[7, 9, 7]"), "layer 0 holds two tiles at index 7"},
        {With("[7, 9, 11]", "[7, 9]"), "odd number of tiles (3)"},
        {With("[7, 9, 11]", "[]"), "odd number of tiles"},
        {With("\"LayerIndexList\": [8]", "\"LayerIndexList\": [8.5]"), "not an integer"},
        {With("\"LayerIndexList\": [8]", "\"LayerIndexList\": 8"), "LayerIndexList is not an array"},
        {With("\"ColorNum\": 1", "\"ColorNum\": 43"), "ColorNum 43 is outside 0 to 42"},
        {With("\"ColorNum\": 1", "\"ColorNum\": 2"), "2 ordinary tiles are too few for 2 faces"},
        {With("\"ColorNum\": 1, \"FlowerNum\": 1", "\"ColorNum\": 0, \"FlowerNum\": 1"), "2 tiles are left for ordinary faces but ColorNum is 0"},
        {With("\"FlowerNum\": 1", "\"FlowerNum\": -1"), "FlowerNum -1 is negative"},
        {With("\"IndexListPerLayerList\": [", "\"IndexListPerLayerList\": [3, "), "layer entry 0: not an object"},
    };
    for (auto& c : cases) {
        try {
            ParseLevelData(c.text, "level_12.dat");
            // Not fatal, so the remaining cases still run after one is wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const LevelFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind with position 0 can match only at the start, so this demands that the message
            // begins with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("level_12.dat: ", 0), 0u) << e.what();
        }
    }
}

// Everything but the count is valid: 142 is even, the indices 0 to 282 are distinct and fit the 2
// × 400 grid, and there are plenty of tiles for 10 faces.
TEST(LevelData, TooManyTilesAreRefused) {
    std::string indices;
    for (int i = 0; i < 142; ++i) indices += (i ? ", " : "") + std::to_string(i * 2);
    std::string text = R"({"RowNum": 2, "ColNum": 400, "LayerNum": 1, "ColorNum": 10,
        "IndexListPerLayerList": [{"LayerID": 0, "LayerIndexList": [)" + indices + "]}]}";
    // The inner catch checks the wording and rethrows, so that EXPECT_THROW still sees the
    // exception and its type.
    EXPECT_THROW(
        try { ParseLevelData(text, "level_9.dat"); } catch (const LevelFileError& e) {
            EXPECT_NE(std::string(e.what()).find("142 tiles, more than 140"), std::string::npos) << e.what();
            throw;
        },
        LevelFileError);
}

// Each array is one column of the 3 × 3 block, from the row above to the row below. For index 13
// on 5 columns the left one is 7, 12, 17.
TEST(BaseCard, BlockArithmeticIsPlainRowMajorAndNotClamped) {
    struct Case {
        int index, cols, row, col;
        std::array<int, 3> left, middle, right;
    };
    // Index 0 reaches negative points. Index 5 starts a row, so its left column holds 4, the last
    // point of the row above: neighbours wrap instead of being cut off, and code using them must
    // expect that.
    for (const Case& c : {Case{0, 5, 0, 0, {-6, -1, 4}, {-5, 0, 5}, {-4, 1, 6}},
                          Case{13, 5, 2, 3, {7, 12, 17}, {8, 13, 18}, {9, 14, 19}},
                          Case{5, 5, 1, 0, {-1, 4, 9}, {0, 5, 10}, {1, 6, 11}}}) {
        BaseCard card(7, 0, c.index);
        card.UpdateBounds(c.cols, 4);
        EXPECT_EQ(card.RowIndex, c.row) << c.index;
        EXPECT_EQ(card.ColIndex, c.col) << c.index;
        EXPECT_EQ(card.leftIndexs, c.left) << c.index;
        EXPECT_EQ(card.middleIndexs, c.middle) << c.index;
        EXPECT_EQ(card.rightIndexs, c.right) << c.index;
    }
}

// Faces 43 and 45 pair though they differ, as do 46 and 49, but 45 and 46 lie in different groups.
// The faces up to 42 tried here pair only with their own number.
TEST(BaseCard, FacesPairWithinTheirGroup) {
    struct Case {
        int a, b;
        bool pair;
    };
    for (Case c : {Case{43, 45, true}, Case{45, 46, false}, Case{12, 12, true}, Case{12, 13, false}, Case{46, 49, true},
                   Case{41, 42, false}, Case{42, 42, true}}) {
        EXPECT_EQ(FacesPair(c.a, c.b), c.pair) << c.a << " with " << c.b;
    }
}
