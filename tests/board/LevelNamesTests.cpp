// The levels' names for the level select, read from the level files: a name comes in a frame or
// two after it is first asked for and is kept; a file that cannot be read or is malformed gives an
// empty name and the game goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardTest.h"
#include "board/LevelNames.h"

namespace {

using LevelNamesTest = BoardTest;

std::string LevelText(int level, const std::string& nameField) {
    return "{\"LevelID\": " + std::to_string(level) + nameField +
           ", \"RowNum\": 3, \"ColNum\": 5, \"LayerNum\": 1, \"ColorNum\": 1, \"FlowerNum\": 0, \"CanPairNum\": 1,"
           " \"GridOffsetX\": 0, \"GridOffsetY\": 0, \"FullStarTime\": 30,"
           " \"IndexListPerLayerList\": [{\"LayerID\": 0, \"LayerIndexList\": [6, 8]}]}";
}

}  // namespace

TEST_F(LevelNamesTest, ANameIsReadOnceOnFirstAskingAndKept) {
    WriteLevelText(3, LevelText(3, ", \"LevelName\": \"Koi Pond\""));
    LevelNames& names = LevelNames::Instance();
    std::vector<int> read;
    names.NameRead.Subscribe([&](int level) { read.push_back(level); });
    EXPECT_EQ(names.Find(3), std::nullopt) << "not read yet";
    EXPECT_EQ(names.Find(3), std::nullopt);
    Frames(4);
    EXPECT_EQ(names.Find(3), "Koi Pond");
    EXPECT_EQ(read, std::vector<int>{3}) << "asked twice, read once";
    WriteLevelText(3, LevelText(3, ", \"LevelName\": \"Carp\""));
    Frames(4);
    EXPECT_EQ(names.Find(3), "Koi Pond") << "kept, not read again";
    EXPECT_EQ(read, std::vector<int>{3});
}

TEST_F(LevelNamesTest, AFileThatGivesNoNameShowsNoneAndIsNotAskedForAgain) {
    WriteLevelText(4, LevelText(4, ""));                                 // a file without a name
    WriteLevelText(5, LevelText(5, ", \"LevelName\": 12"));              // a name that is no text
    WriteLevelText(6, "{\"LevelID\": 6, \"LevelName\": \"Half a file\"");  // not JSON
    LevelNames& names = LevelNames::Instance();
    std::vector<int> read;
    names.NameRead.Subscribe([&](int level) { read.push_back(level); });
    for (int level : {4, 5, 6, 7, 0}) EXPECT_EQ(names.Find(level), std::nullopt) << level;  // 7 has no file
    Frames(6);
    for (int level : {4, 5, 6, 7}) EXPECT_EQ(names.Find(level), std::string()) << level;
    EXPECT_EQ(names.Find(0), std::nullopt) << "no level 0 is ever read";
    std::sort(read.begin(), read.end());  // a missing file fails sooner than a read one parses
    EXPECT_EQ(read, (std::vector<int>{4, 5, 6, 7}));
}
