// The level set as committed: every file passes levelcheck's checks, the files are exactly what the
// generator writes from its default seed, and the set rises the way the design asks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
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
