// Reading and writing level files: the exact field names, clear errors for every way a file can be
// malformed, and the file-name rule.
#include <gtest/gtest.h>

#include "TestLayouts.h"
#include "levelcommon/LevelFile.h"
#include "levelcommon/LevelFileError.h"

using namespace LevelTools;

// Compares whole layouts, so a field that is lost or altered on the way out or back makes the test
// fail.
TEST(LevelFile, WrittenFileReadsBackEqual) {
    LevelLayout level = Testing::GoodLayout();
    // Has no exact binary form, so equality holds only if enough digits are written to recover the
    // same double.
    level.GridOffsetX = -2.185;
    level.FlowerNum = 1;
    EXPECT_EQ(LevelFile::Parse(LevelFile::Write(level), "level_1.dat"), level);
    level.LevelName = "Koi \"Pond\" \u00e9";  // quotes and a non-ASCII letter survive the round trip
    EXPECT_EQ(LevelFile::Parse(LevelFile::Write(level), "level_1.dat"), level);
}

TEST(LevelFile, WritesExactlyTheLevelFieldNamesInDeclaredOrder) {
    LevelLayout level = Testing::GoodLayout();
    level.LevelName = "Koi Pond";
    const std::string text = LevelFile::Write(level);
    const char* fields[] = {"\"LevelID\"",   "\"LevelName\"", "\"RowNum\"",      "\"ColNum\"",       "\"LayerNum\"",
                            "\"ColorNum\"",  "\"FlowerNum\"",   "\"CanPairNum\"",   "\"GridOffsetX\"",
                            "\"GridOffsetY\"", "\"FullStarTime\"", "\"IndexListPerLayerList\"", "\"LayerID\"",
                            "\"LayerIndexList\""};
    // Each search starts where the last field was found, so a field written too early is not found
    // again and counts as missing. The names are searched with their quotes, which keeps one from
    // matching inside a longer one. The last two belong to the first layer, nested in the list
    // before them.
    std::size_t at = 0;
    for (const char* field : fields) {
        std::size_t found = text.find(field, at);
        ASSERT_NE(found, std::string::npos) << field << " missing or out of order in\n" << text;
        at = found;
    }
}

// The text is a std::string because most rows build it with With, by damaging a valid file in one
// place.
struct BrokenFile {
    const char* name;
    std::string text;
    const char* message;  // a fragment the error must contain
};

class LevelFileErrors : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(LevelFileErrors, NameTheFileAndTheFault) {
    const BrokenFile& broken = GetParam();
    try {
        LevelFile::Parse(broken.text, "level_7.dat");
        // Reached only if Parse accepts the text. An exception of another type is not caught below
        // and fails the test as well.
        FAIL() << "parsed a broken file: " << broken.text;
    } catch (const LevelFileError& e) {
        // Every way of being malformed shares the one kind Format, so the message has to tell them
        // apart.
        EXPECT_EQ(e.Fault().kind, FaultKind::Format);
        EXPECT_EQ(e.Fault().file, "level_7.dat");
        EXPECT_NE(std::string(e.what()).find(broken.message), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("level_7.dat: ", 0), 0u) << e.what();
    }
}

namespace {
// A valid file with one field's text replaced.
std::string With(const std::string& from, const std::string& to) {
    LevelLayout level = Testing::GoodLayout();
    // Gives the offset a known text, so that rows can search for "GridOffsetX": 0.5 and replace
    // it.
    level.GridOffsetX = 0.5;
    std::string text = LevelFile::Write(level);
    std::size_t at = text.find(from);
    // If the writer's format changes and the text is no longer there, the result is not JSON. The
    // row then fails on the wrong message and shows what was not found, instead of passing an
    // undamaged file.
    if (at == std::string::npos) return "from-not-found:" + from;
    return text.replace(at, from.size(), to);
}
}  // namespace

// The searched texts follow the writer's spacing: a space after the colon in the level's own
// fields, none inside a layer. MissingField removes the comma too, so the JSON stays valid.
// WrongCase leaves RowNum absent as well, yet the unknown name is what must be reported. HugeInt
// is above 2147483647, the largest 32-bit int. LayerNotObject puts a 3 ahead of the first layer,
// which makes the number entry 0.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelFileErrors,
    ::testing::Values(BrokenFile{"NotJson", "{\"LevelID\": 1,", "not valid JSON"},
                      BrokenFile{"NotAnObject", "[1, 2]", "the level is not a JSON object"},
                      BrokenFile{"MissingField", With("\"RowNum\": 7,", ""), "RowNum is missing"},
                      BrokenFile{"WrongCase", With("\"RowNum\"", "\"rowNum\""), "unknown field \"rowNum\""},
                      BrokenFile{"StringForInt", With("\"ColNum\": 9", "\"ColNum\": \"9\""),
                                 "ColNum is not an integer"},
                      BrokenFile{"FractionForInt", With("\"ColorNum\": 1", "\"ColorNum\": 1.5"),
                                 "ColorNum is not an integer"},
                      BrokenFile{"HugeInt", With("\"LevelID\": 1", "\"LevelID\": 3000000000"),
                                 "LevelID is out of range"},
                      BrokenFile{"NameNotString", With("\"LevelID\": 1,", "\"LevelID\": 1, \"LevelName\": 7,"),
                                 "LevelName is not a string"},
                      BrokenFile{"StringForOffset", With("\"GridOffsetX\": 0.5", "\"GridOffsetX\": \"x\""),
                                 "GridOffsetX is not a number"},
                      BrokenFile{"LayersNotArray",
                                 "{\"LevelID\": 1, \"RowNum\": 3, \"ColNum\": 3, \"LayerNum\": 0, \"ColorNum\": 0, "
                                 "\"FlowerNum\": 0, \"CanPairNum\": 0, \"GridOffsetX\": 0, \"GridOffsetY\": 0, "
                                 "\"FullStarTime\": 1, \"IndexListPerLayerList\": 5}",
                                 "IndexListPerLayerList is not an array"},
                      BrokenFile{"LayerNotObject", With("{\"LayerID\":0,", "3, {\"LayerID\":0,"),
                                 "layer entry 0: not an object"},
                      BrokenFile{"LayerUnknownKey", With("\"LayerID\":1", "\"LayerId\":1"), "layer entry 1: unknown field \"LayerId\""},
                      BrokenFile{"IndexNotInteger", With("\"LayerIndexList\":[10", "\"LayerIndexList\":[\"10\""),
                                 "layer entry 0: LayerIndexList holds a value that is not an integer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFile, WholeNumberOffsetsReadAsNumbers) {
    // The JSON library writes 0.0 as "0.0"; a hand-edited file may well say 0.
    EXPECT_EQ(LevelFile::Parse(With("\"GridOffsetX\": 0.5", "\"GridOffsetX\": 0"), "level_1.dat").GridOffsetX, 0.0);
}

TEST(LevelFile, ErrorsInsideALayerNameTheLayer) {
    try {
        LevelFile::Parse(With("\"LayerID\":1", "\"LayerId\":1"), "level_7.dat");
        FAIL();
    } catch (const LevelFileError& e) {
        // The layer is also kept as a number in the fault. It is the entry's place in the list,
        // since the entry's own LayerID cannot be read here.
        EXPECT_EQ(e.Fault().layer, 1);
        EXPECT_NE(std::string(e.what()).find("layer entry 1: "), std::string::npos) << e.what();
    }
}

// Reading accepts just the form that writing produces, so a level has one file name. A leading
// zero, a sign, another extension or a capital L gives no number. Ten digits are refused too,
// although 1234567890 would fit in a 32-bit int.
TEST(LevelFile, FileNamesCarryThePlainLevelNumber) {
    EXPECT_EQ(LevelFile::FileName(7), "level_7.dat");
    EXPECT_EQ(LevelFile::LevelNumberOf("level_7.dat"), 7);
    EXPECT_EQ(LevelFile::LevelNumberOf("level_299.dat"), 299);
    for (const char* other : {"levels.dat", "level_.dat", "level_07.dat", "level_-1.dat", "level_7.json",
                              "level_7a.dat", "Level_7.dat", "level_1234567890.dat"})
        EXPECT_FALSE(LevelFile::LevelNumberOf(other).has_value()) << other;
}
