// The levels index against the files beside it and the chapter ranges, and a whole folder checked
// the way levelcheck does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestLayouts.h"
#include "levelcommon/LevelFile.h"
#include "levelcommon/LevelSetChecker.h"

using namespace LevelTools;

namespace {

// Both ends are included, and a last below first gives an empty set.
std::set<int> Levels(int first, int last) {
    std::set<int> out;
    for (int level = first; level <= last; ++level) out.insert(level);
    return out;
}

// A two-level set: the prologue alone.
LevelSetChecker::Options TinySet() {
    LevelSetChecker::Options options;
    // With two prologue levels and no later chapter, a complete set is exactly levels 1 and 2.
    // Level 3 is already out of range, which keeps the broken cases short.
    options.prologueLevelNum = 2;
    options.lastChapter = 0;
    return options;
}

std::string Describe(const std::vector<LevelFault>& faults) {
    std::string out;
    for (const LevelFault& f : faults) out += std::string("  [") + FaultKindName(f.kind) + "] " + f.Message() + "\n";
    return out;
}

// Kind and text must match in the same fault. Other faults in the list are ignored, because one
// broken input can set off several: an index without level 2 may also leave a chapter short.
bool Has(const std::vector<LevelFault>& faults, FaultKind kind, const std::string& fragment) {
    return std::any_of(faults.begin(), faults.end(), [&](const LevelFault& f) {
        return f.kind == kind && f.Message().find(fragment) != std::string::npos;
    });
}

}  // namespace

TEST(LevelsIndex, TheIndexOfAFullSetPasses) {
    // The default options run to chapter 3, whose last level is 299, so this is the smallest index
    // that fills all chapters.
    auto faults = LevelSetChecker::CheckIndex(LevelSetChecker::IndexText(299), Levels(1, 299), {});
    EXPECT_TRUE(faults.empty()) << Describe(faults);
    // The separator stands between entries only, with nothing after the last one.
    EXPECT_EQ(LevelSetChecker::IndexText(3), "level_1|level_2|level_3");
}

// One row of the table below: the index text, the level numbers taken to be shipped beside it, and
// the fault that must come out. No files are needed, since the shipped set is passed in directly.
struct BrokenIndex {
    const char* name;
    std::string text;
    std::set<int> shipped;
    FaultKind kind;
    const char* fragment;
};

class LevelsIndexCatch : public ::testing::TestWithParam<BrokenIndex> {};

TEST_P(LevelsIndexCatch, TheFault) {
    const BrokenIndex& broken = GetParam();
    auto faults = LevelSetChecker::CheckIndex(broken.text, broken.shipped, TinySet());
    EXPECT_TRUE(Has(faults, broken.kind, broken.fragment))
        << "expected [" << FaultKindName(broken.kind) << "] \"" << broken.fragment << "\", got:\n"
        << Describe(faults);
}

// Entries are split at each | and not trimmed, so a final newline stays part of "level_2\n" and
// spoils it, and || yields an empty entry 2 instead of being skipped. The function at the end
// turns the name field into the test's suffix, so a new row needs a unique name made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelsIndexCatch,
    ::testing::Values(
        BrokenIndex{"Empty", "", {1, 2}, FaultKind::IndexEntry, "the index is empty"},
        BrokenIndex{"TrailingNewline", "level_1|level_2\n", {1, 2}, FaultKind::IndexEntry, "entry 2 \"level_2\n\""},
        BrokenIndex{"NotANumber", "level_1|level_x", {1, 2}, FaultKind::IndexEntry, "entry 2 \"level_x\""},
        BrokenIndex{"NoUnderscore", "level_1|level2", {1, 2}, FaultKind::IndexEntry, "\"level2\" is not of the form"},
        BrokenIndex{"EmptyEntry", "level_1||level_2", {1, 2}, FaultKind::IndexEntry, "entry 2 \"\""},
        BrokenIndex{"Repeated", "level_1|level_1|level_2", {1, 2}, FaultKind::IndexOrder, "level 1 is listed twice"},
        BrokenIndex{"Descending", "level_2|level_1", {1, 2}, FaultKind::IndexOrder, "level 1 follows level 2"},
        BrokenIndex{"ListedButNotShipped", "level_1|level_2", {1}, FaultKind::MissingFile,
                    "lists level 2 but level_2.dat is not shipped"},
        BrokenIndex{"ShippedButNotListed", "level_1|level_2", {1, 2, 3}, FaultKind::UnlistedFile,
                    "level_3.dat: the file is shipped but levels.dat does not list it"},
        BrokenIndex{"PrologueShort", "level_1", {1}, FaultKind::ChapterRange,
                    "chapter 0 (levels 1 to 2) lacks 1 level(s), the first being level 2"},
        BrokenIndex{"BeyondTheLastChapter", "level_1|level_2|level_3", {1, 2, 3}, FaultKind::ChapterRange,
                    "level 3 lies beyond chapter 0, which ends at level 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelsIndex, AGapInAChapterIsNamed) {
    std::string text;
    std::set<int> shipped;
    for (int level = 1; level <= 299; ++level)
        if (level != 150) {
            // The bar goes before each entry but the first, so leaving out 150 does not produce an
            // empty entry.
            text += (text.empty() ? "level_" : "|level_") + std::to_string(level);
            // Level 150 is missing from the shipped set as well as from the index. The two
            // therefore agree with each other, and only the chapter ranges can reveal the gap.
            shipped.insert(level);
        }
    auto faults = LevelSetChecker::CheckIndex(text, shipped, {});
    EXPECT_TRUE(Has(faults, FaultKind::ChapterRange, "chapter 2 (levels 100 to 199) lacks 1 level(s), the first being level 150"))
        << Describe(faults);
}

TEST(ChapterRanges, PrologueThenChaptersOfAHundred) {
    ChapterRanges chapters;
    EXPECT_EQ(chapters.Range(0), std::make_pair(1, 10));
    // The first ten levels belong to the prologue, so chapter 1 holds 89 levels, while chapters 2
    // and 3 hold a hundred each.
    EXPECT_EQ(chapters.Range(1), std::make_pair(11, 99));
    EXPECT_EQ(chapters.Range(2), std::make_pair(100, 199));
    EXPECT_EQ(chapters.Range(3), std::make_pair(200, 299));
    // The numbers are taken from both sides of the boundaries at 10 and 99, where an off-by-one
    // would show.
    EXPECT_EQ(chapters.ChapterOf(10), 0);
    EXPECT_EQ(chapters.ChapterOf(11), 1);
    EXPECT_EQ(chapters.ChapterOf(99), 1);
    EXPECT_EQ(chapters.ChapterOf(100), 2);
    EXPECT_EQ(chapters.ChapterOf(299), 3);
}

// Each test starts from a fresh, faultless folder of two levels and an index, then spoils one
// thing, so the fault it looks for comes from that change.
class LevelFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the path, so tests of this fixture running at the same
        // time do not write into each other's folder.
        _dir = std::filesystem::temp_directory_path() /
               ("pagoda-levelset-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown can leave files behind, and a stray level file would
        // count as unlisted. Removing a folder that does not exist is not an error.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        // Both levels use the same board and differ in their number, which must agree with the
        // file name.
        for (int level = 1; level <= 2; ++level)
            Write(LevelFile::FileName(level), LevelFile::Write(Testing::MakeLayout(
                                                  7, 9, {{{1, 1}, {1, 3}, {1, 5}, {3, 1}, {3, 3}, {3, 5}}, {{2, 2}, {2, 4}}},
                                                  level)));
        Write("levels.dat", LevelSetChecker::IndexText(2));
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    // Binary mode keeps line ends as given on each platform. Opening truncates, so writing an
    // existing name replaces the file, and the temporary stream closes at the end of the
    // statement, before the folder is checked.
    void Write(const std::string& name, const std::string& text) { std::ofstream(_dir / name, std::ios::binary) << text; }

    std::filesystem::path _dir;
};

TEST_F(LevelFolder, AGoodFolderPassesAndIsTabled) {
    auto report = LevelSetChecker::CheckFolder(_dir, TinySet());
    EXPECT_TRUE(report.faults.empty()) << Describe(report.faults);
    // An ASSERT, since the lines below read rows[1], the row of level 2.
    ASSERT_EQ(report.rows.size(), 2u);
    EXPECT_EQ(report.rows[1].level, 2);
    EXPECT_EQ(report.rows[1].tiles, 8);
    EXPECT_EQ(report.rows[1].layers, 2);
    // The tiles at (2, 2) and (2, 4) each overlap four of the tiles below, and together they cover
    // all six, so only these two are free.
    EXPECT_EQ(report.rows[1].freeAtStart, 2);
    const std::string table = LevelSetChecker::FormatTable(report.rows);
    EXPECT_NE(table.find("free"), std::string::npos);
    // The 60 is the full-star time that MakeLayout gives each layout.
    EXPECT_NE(table.find("60s"), std::string::npos) << table;
}

TEST_F(LevelFolder, AFileThatIsNotJsonIsNamed) {
    Write("level_2.dat", "{ broken");
    auto report = LevelSetChecker::CheckFolder(_dir, TinySet());
    EXPECT_TRUE(Has(report.faults, FaultKind::Format, "level_2.dat: not valid JSON")) << Describe(report.faults);
}

TEST_F(LevelFolder, AFileCarryingAnotherLevelsNumberIsNamed) {
    // The board itself is sound and the text parses, so the number is the only thing wrong with
    // the file.
    Write("level_2.dat", LevelFile::Write(Testing::GoodLayout()));  // says LevelID 1
    auto report = LevelSetChecker::CheckFolder(_dir, TinySet());
    EXPECT_TRUE(Has(report.faults, FaultKind::LevelIdMismatch, "level_2.dat: LevelID is 1 but the file is level 2"))
        << Describe(report.faults);
}

TEST_F(LevelFolder, AMissingIndexIsAFault) {
    // The level files stay in place, so the fault concerns the index alone.
    std::filesystem::remove(_dir / "levels.dat");
    auto report = LevelSetChecker::CheckFolder(_dir, TinySet());
    EXPECT_TRUE(Has(report.faults, FaultKind::MissingFile, "levels.dat: the levels index cannot be read"))
        << Describe(report.faults);
}

TEST_F(LevelFolder, AnExtraFileOutsideTheIndexIsAFault) {
    // Level 3 is a small board with its own number in it, and the index still ends at level 2.
    // Finding it requires looking at the files in the folder, not just at the names the index
    // lists.
    Write("level_3.dat", LevelFile::Write(Testing::MakeLayout(3, 5, {{{1, 1}, {1, 3}}}, 3)));
    auto report = LevelSetChecker::CheckFolder(_dir, TinySet());
    EXPECT_TRUE(Has(report.faults, FaultKind::UnlistedFile, "level_3.dat")) << Describe(report.faults);
}
