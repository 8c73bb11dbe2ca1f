// The fairness of a level's deals, measured on the real board: loads through the game's own deal,
// each judged by the exact solver, and the rule that refuses a level when too few are proven
// solvable. A level whose every deal is solvable, and a small one whose deals jam now and then.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "TestLayouts.h"
#include "dealcheck/DealFairness.h"
#include "levelcommon/LevelFile.h"

using namespace LevelTools;

namespace {

class DealFairnessTest : public ::testing::Test {
protected:
    DealFairnessTest() : folder(std::filesystem::temp_directory_path() / ("pagoda-fairness-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        // Four tiles of one face side by side on one layer: every deal is solvable.
        Write(Testing::MakeLayout(3, 9, {{{1, 1}, {1, 3}, {1, 5}, {1, 7}}}, 1));
        // Twenty-four tiles on two layers, six faces and a flower pair, where the layered deal now
        // and then leaves the partner of a two-tile face under its odd tile: a few loads in a
        // hundred cannot be won.
        std::ofstream(folder / "level_6.dat") << R"({"LevelID": 6, "RowNum": 9, "ColNum": 15, "LayerNum": 2, "ColorNum": 6,
            "FlowerNum": 1, "CanPairNum": 12, "GridOffsetX": -3.99, "GridOffsetY": 3.04, "FullStarTime": 90,
            "IndexListPerLayerList": [{"LayerID": 0, "LayerIndexList": [22,35,48,52,54,56,58,61,65,78,82,84,86,88,95,112]},
                                      {"LayerID": 1, "LayerIndexList": [50,63,67,69,71,73,80,97]}]})";
    }
    ~DealFairnessTest() override { std::filesystem::remove_all(folder); }

    void Write(const LevelLayout& level) {
        std::ofstream(folder / LevelFile::FileName(level.LevelID), std::ios::binary) << LevelFile::Write(level);
    }
    DealFairness::Options Options(int loads) const {
        DealFairness::Options options;
        options.assetsDir = std::string(PAGODA_SOURCE_DIR) + "/assets";
        options.levelFolder = folder.string();
        options.loads = loads;
        options.prologueLevelNum = 0;  // every fixture dealt as for a player past the prologue
        return options;
    }

    std::filesystem::path folder;
};

}  // namespace

TEST(DealFairnessRule, TheNeededLoadsAreWholeLoadsRoundedUp) {
    struct Case {
        int loads;
        double share;
        int needed;
    };
    for (const Case& c : {Case{200, 0.99, 198}, Case{100, 0.99, 99}, Case{50, 0.97, 49}, Case{20, 0.99, 20}, Case{1, 0.99, 1},
                          Case{200, 0.0, 0}, Case{200, 1.0, 200}}) {
        EXPECT_EQ(DealFairness::Needed(c.loads, c.share), c.needed) << c.loads << " loads at " << c.share;
        EXPECT_TRUE(DealFairness::Fair(c.needed, c.loads, c.share)) << c.loads << " loads at " << c.share;
        if (c.needed > 0) {
            EXPECT_FALSE(DealFairness::Fair(c.needed - 1, c.loads, c.share)) << c.loads << " loads at " << c.share;
        }
    }
    EXPECT_FALSE(DealFairness::Fair(0, 0, 0.99)) << "a level never loaded is not shown fair";
}

TEST_F(DealFairnessTest, ALevelWhoseEveryDealIsSolvableIsFair) {
    DealFairness fairness(Options(12));
    const DealFairness::Figures figures = fairness.Measure(1);
    EXPECT_EQ(figures.tiles, 4);
    EXPECT_EQ(figures.layers, 1);
    EXPECT_EQ(figures.loads, 12);
    EXPECT_EQ(figures.proven, 12);
    EXPECT_TRUE(fairness.Fair(figures));
    EXPECT_FALSE(DealFairness::Refusal(figures, 0.99).has_value());
}

TEST_F(DealFairnessTest, ALevelWhoseDealsJamNowAndThenIsRefusedWithItsFigures) {
    DealFairness fairness(Options(40));
    const DealFairness::Figures figures = fairness.Measure(6);
    EXPECT_EQ(figures.tiles, 24);
    EXPECT_EQ(figures.layers, 2);
    EXPECT_EQ(figures.loads, 40);
    EXPECT_GT(figures.unsolvable, 0);
    EXPECT_EQ(figures.proven + figures.unsolvable + figures.unknown, figures.loads);
    EXPECT_FALSE(fairness.Fair(figures));
    auto fault = DealFairness::Refusal(figures, 0.99);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->kind, FaultKind::UnfairDeals);
    EXPECT_EQ(fault->file, "level_6.dat");
    EXPECT_NE(fault->Message().find("of 40 loaded deals are proven solvable"), std::string::npos) << fault->Message();
    EXPECT_NE(fault->Message().find("40 are needed"), std::string::npos) << fault->Message();
}

TEST_F(DealFairnessTest, ARefusedLevelStopsLoadingOnceItCanNoLongerPass) {
    DealFairness::Options options = Options(200);
    options.stopWhenRefused = true;
    // 198 of 200 must be proven: the third load not proven settles it.
    const DealFairness::Figures figures = DealFairness(options).Measure(6);
    EXPECT_LT(figures.loads, 200);
    EXPECT_EQ(figures.loads - figures.proven, 3);
    // A fair level is loaded to the end all the same.
    EXPECT_EQ(DealFairness(options).Measure(1).loads, 200);
}

TEST_F(DealFairnessTest, BotGamesArePlayedOnTheFirstLoads) {
    DealFairness::Options options = Options(6);
    options.botGames = 3;
    const DealFairness::Figures flat = DealFairness(options).Measure(1);
    EXPECT_EQ(flat.loads, 6);
    EXPECT_EQ(flat.botGames, 3);
    EXPECT_EQ(flat.botStuckGames, 0) << "four free tiles of one face never leave the bot without a pair";
}

TEST_F(DealFairnessTest, LevelsSpreadOverWorkerProcessesComeBackInOrder) {
    const auto figures = DealFairness::MeasureAll({6, 1}, Options(4), 2);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].level, 6);
    EXPECT_EQ(figures[0].tiles, 24);
    EXPECT_EQ(figures[1].level, 1);
    EXPECT_EQ(figures[1].proven, 4);
}

TEST_F(DealFairnessTest, APrologueLevelIsDealtBeforeAndAfterThePrologueIsWon) {
    DealFairness::Options options = Options(5);
    options.prologueLevelNum = 10;
    const DealFairness::Figures prologue = DealFairness(options).Measure(6);
    EXPECT_EQ(prologue.loads, 10) << "five loads for a first-time player, five for one back after the prologue";
    options.prologueLevelNum = 5;
    EXPECT_EQ(DealFairness(options).Measure(6).loads, 5) << "a chapter level is only met after the prologue";
}

TEST_F(DealFairnessTest, ALevelThatCannotBeReadIsAnError) {
    DealFairness fairness(Options(2));
    EXPECT_THROW(fairness.Measure(9), std::runtime_error);
}
