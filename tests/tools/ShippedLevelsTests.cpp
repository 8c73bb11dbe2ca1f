// The level set as committed: every file passes levelcheck's checks, the files are exactly what the
// generator writes from its default seed, and the set rises the way the design asks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <climits>
#include <map>
#include <set>
#include <sstream>

#include "dealcheck/DealFairness.h"
#include "levelcommon/LevelFile.h"
#include "levelcommon/LevelSetChecker.h"
#include "levelgen/LevelGenerator.h"

using namespace LevelTools;

namespace {

const std::filesystem::path SHIPPED = std::filesystem::path(PAGODA_SOURCE_DIR) / "assets" / "StreamingAssets";

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<LevelLayout> ShippedLayouts() {
    std::vector<LevelLayout> levels;
    for (int level = 1; std::filesystem::exists(SHIPPED / LevelFile::FileName(level)); ++level)
        levels.push_back(LevelFile::Parse(ReadAll(SHIPPED / LevelFile::FileName(level)), LevelFile::FileName(level)));
    return levels;
}

// The bottom layer's centres as (row, column), moved so the outermost sit on row 0 and column 0.
std::set<std::pair<int, int>> Outline(const LevelLayout& level) {
    std::set<std::pair<int, int>> cells;
    for (int index : level.IndexListPerLayerList.front().LayerIndexList) cells.insert({index / level.ColNum, index % level.ColNum});
    int minR = INT32_MAX, minC = INT32_MAX;
    for (auto [r, c] : cells) minR = std::min(minR, r), minC = std::min(minC, c);
    std::set<std::pair<int, int>> moved;
    for (auto [r, c] : cells) moved.insert({r - minR, c - minC});
    return moved;
}

const LevelSetChecker::Report& Shipped() {
    static const LevelSetChecker::Report report = LevelSetChecker::CheckFolder(SHIPPED, {});
    return report;
}

}  // namespace

TEST(ShippedLevels, EveryFileAndTheIndexPassEveryCheck) {
    const auto& report = Shipped();
    EXPECT_EQ(report.rows.size(), 299u);
    for (const LevelFault& fault : report.faults) ADD_FAILURE() << fault.Message();
}

TEST(ShippedLevels, AreExactlyWhatTheGeneratorWrites) {
    // Regenerate with: levelgen --out assets/StreamingAssets. The candidates the fairness check
    // refused are in the generator's record, so the set comes out the same without the board.
    LevelGenerator generator;
    generator.SetRefused(LevelGenerator::ReadRefused(ReadAll(std::filesystem::path(PAGODA_SOURCE_DIR) / "tools" / "levelgen" / "refused.txt")));
    auto built = generator.BuildAll(generator.Count());
    for (const auto& level : built) {
        const std::string name = LevelFile::FileName(level.layout.LevelID);
        EXPECT_EQ(ReadAll(SHIPPED / name), LevelFile::Write(level.layout)) << name << " differs from the generator";
    }
    EXPECT_EQ(ReadAll(SHIPPED / "levels.dat"), LevelSetChecker::IndexText(generator.Count()));
}

TEST(ShippedLevels, ThePrologueIsSmallAndFlowersComeFromLevelSix) {
    for (const auto& row : Shipped().rows) {
        if (row.chapter != 0) continue;
        EXPECT_GE(row.tiles, 8) << row.level;
        EXPECT_LE(row.tiles, 30) << row.level;
        EXPECT_LE(row.layers, 2) << row.level;
        EXPECT_EQ(row.flowerNum > 0, row.level >= 6) << row.level;
    }
}

TEST(ShippedLevels, ChaptersRiseInSizeDepthFacesAndPace) {
    struct Totals {
        double tiles = 0, layers = 0, faces = 0, secondsPerPair = 0;
        int count = 0, maxLayers = 0, maxTiles = 0;
    };
    std::map<int, Totals> chapters;
    for (const auto& row : Shipped().rows) {
        Totals& t = chapters[row.chapter];
        t.tiles += row.tiles;
        t.layers += row.layers;
        t.faces += row.colorNum;
        t.secondsPerPair += row.fullStarTime / (row.tiles / 2.0);
        t.maxLayers = std::max(t.maxLayers, row.layers);
        t.maxTiles = std::max(t.maxTiles, row.tiles);
        ++t.count;
    }
    ASSERT_EQ(chapters.size(), 4u);
    for (int k = 1; k <= 3; ++k) {
        const Totals &before = chapters[k - 1], &now = chapters[k];
        EXPECT_GT(now.tiles / now.count, before.tiles / before.count) << "chapter " << k;
        EXPECT_GT(now.layers / now.count, before.layers / before.count) << "chapter " << k;
        EXPECT_GT(now.faces / now.count, before.faces / before.count) << "chapter " << k;
        EXPECT_LT(now.secondsPerPair / now.count, before.secondsPerPair / before.count) << "chapter " << k;
    }
    EXPECT_GE(chapters[3].maxLayers, 5);
    EXPECT_GE(chapters[3].maxTiles, 130);
    EXPECT_LE(chapters[3].maxTiles, 140);
}

// The full check loads every level 200 times (make fairness); here a sample of the set, each
// chapter's last level among it, is loaded a few times: any deal the solver cannot prove
// solvable fails it.
TEST(ShippedLevels, ASampleDealsFairlyOnEveryLoad) {
    DealFairness::Options options;
    options.assetsDir = std::string(PAGODA_SOURCE_DIR) + "/assets";
    options.levelFolder = SHIPPED.string();
    options.loads = 6;
    DealFairness fairness(options);
    for (int level : {1, 10, 23, 47, 71, 99, 100, 137, 163, 199, 200, 229, 258, 281, 299}) {
        const DealFairness::Figures figures = fairness.Measure(level);
        if (auto fault = DealFairness::Refusal(figures, options.fairShare)) ADD_FAILURE() << fault->Message();
    }
}

TEST(ShippedLevels, EveryLevelHasANameOfItsOwn) {
    std::map<std::string, int> names;
    for (const LevelLayout& level : ShippedLayouts()) {
        EXPECT_FALSE(level.LevelName.empty()) << "level " << level.LevelID << " has no name";
        EXPECT_LE(level.LevelName.size(), 24u) << "level " << level.LevelID << ": \"" << level.LevelName << "\" is too long for a label";
        auto [it, fresh] = names.emplace(level.LevelName, level.LevelID);
        EXPECT_TRUE(fresh) << "levels " << it->second << " and " << level.LevelID << " are both \"" << level.LevelName << "\"";
    }
}

// A mirrored or resized figure is a deliberate variation and has an outline of its own; the same
// outline twice is a repeat.
TEST(ShippedLevels, NoTwoLevelsShareABottomOutlineAndNoneAfterThePrologueIsAPlainRectangle) {
    std::map<std::set<std::pair<int, int>>, int> outlines;
    for (const LevelLayout& level : ShippedLayouts()) {
        const auto outline = Outline(level);
        auto [it, fresh] = outlines.emplace(outline, level.LevelID);
        EXPECT_TRUE(fresh) << "levels " << it->second << " and " << level.LevelID << " share their bottom outline";
        if (level.LevelID <= 10) continue;
        int maxR = 0, maxC = 0;
        bool wholeSteps = true;
        for (auto [r, c] : outline) maxR = std::max(maxR, r), maxC = std::max(maxC, c), wholeSteps = wholeSteps && r % 2 == 0 && c % 2 == 0;
        EXPECT_FALSE(wholeSteps && static_cast<int>(outline.size()) == (maxR / 2 + 1) * (maxC / 2 + 1))
            << "level " << level.LevelID << " is a plain rectangle";
    }
}

// Each chapter rises from its start to its end, with easier levels along the way, and ends on its
// largest board, which is also its deepest (after the prologue, four layers or more).
TEST(ShippedLevels, EachChapterRisesWithBreathersAndEndsOnItsLargestBoard) {
    std::map<int, std::vector<LevelSetChecker::Row>> chapters;
    for (const auto& row : Shipped().rows) chapters[row.chapter].push_back(row);
    for (const auto& [chapter, rows] : chapters) {
        const LevelSetChecker::Row& finale = rows.back();
        for (const auto& row : rows) {
            if (row.level == finale.level) continue;
            EXPECT_LT(row.tiles, finale.tiles) << "level " << row.level << " outgrows its finale " << finale.level;
            EXPECT_LE(row.layers, finale.layers) << "level " << row.level << " is deeper than its finale " << finale.level;
        }
        if (chapter > 0) {
            EXPECT_GE(finale.layers, 4) << "the finale " << finale.level;
        }
        const std::size_t third = rows.size() / 3;
        double early = 0, late = 0;
        for (std::size_t i = 0; i < third; ++i) early += rows[i].tiles, late += rows[rows.size() - 1 - i].tiles;
        EXPECT_GT(late, early * 1.1) << "chapter " << chapter << " does not rise";
        // A breather: somewhere in every eight levels one is smaller than the one before it.
        for (std::size_t i = 8; i < rows.size(); ++i) {
            bool breather = false;
            for (std::size_t j = i - 7; j <= i; ++j) breather = breather || rows[j].tiles < rows[j - 1].tiles;
            EXPECT_TRUE(breather) << "chapter " << chapter << " has no breather from level " << rows[i - 7].level << " to " << rows[i].level;
        }
    }
}
