// The fairness of a level's deals, measured on the real board: loads through the game's own deal,
// each judged by the exact solver, and the rule that refuses a level when too few are proven
// solvable. Small hand-made levels whose every deal is known to be solvable, or known to be not.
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
        // Four tiles of one face stacked on one centre: only the top one is ever free, so no deal is.
        Write(Testing::MakeLayout(3, 3, {{{1, 1}}, {{1, 1}}, {{1, 1}}, {{1, 1}}}, 2));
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

TEST_F(DealFairnessTest, ALevelNoDealOfWhichCanBeWonIsRefusedWithItsFigures) {
    DealFairness fairness(Options(12));
    const DealFairness::Figures figures = fairness.Measure(2);
    EXPECT_EQ(figures.layers, 4);
    EXPECT_EQ(figures.proven, 0);
    EXPECT_EQ(figures.unsolvable, 12);
    EXPECT_FALSE(fairness.Fair(figures));
    auto fault = DealFairness::Refusal(figures, 0.99);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->kind, FaultKind::UnfairDeals);
    EXPECT_EQ(fault->Message(), "level_2.dat: only 0 of 12 loaded deals are proven solvable (0.0%, 12 unsolvable, 0 unknown); 12 are needed");
}

TEST_F(DealFairnessTest, ARefusedLevelStopsLoadingOnceItCanNoLongerPass) {
    DealFairness::Options options = Options(200);
    options.stopWhenRefused = true;
    // 198 of 200 must be proven: the third failure settles it.
    EXPECT_EQ(DealFairness(options).Measure(2).loads, 3);
    options.fairShare = 0.9;
    EXPECT_EQ(DealFairness(options).Measure(2).loads, 21);
}

TEST_F(DealFairnessTest, BotGamesAreCountedOnTheFirstLoads) {
    DealFairness::Options options = Options(6);
    options.botGames = 3;
    const DealFairness::Figures flat = DealFairness(options).Measure(1);
    EXPECT_EQ(flat.botGames, 3);
    EXPECT_EQ(flat.botStuckGames, 0) << "four free tiles of one face never leave the bot without a pair";
    const DealFairness::Figures tower = DealFairness(options).Measure(2);
    EXPECT_EQ(tower.botStuckGames, 3) << "a lone free tile is a stuck position";
}

TEST_F(DealFairnessTest, LevelsSpreadOverWorkerProcessesComeBackInOrder) {
    const auto figures = DealFairness::MeasureAll({2, 1}, Options(4), 2);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].level, 2);
    EXPECT_EQ(figures[0].proven, 0);
    EXPECT_EQ(figures[1].level, 1);
    EXPECT_EQ(figures[1].proven, 4);
}

TEST_F(DealFairnessTest, ALevelThatCannotBeReadIsAnError) {
    DealFairness fairness(Options(2));
    EXPECT_THROW(fairness.Measure(9), std::runtime_error);
}
