// The configuration components and the shipped configuration file: defaults where the file is
// silent, clear errors naming the file and the field, clearData at wake-up, and shipped values
// that fit the shipped levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DataTest.h"
#include "data/ChapterDataModel.h"
#include "data/ChapterManager.h"
#include "data/ConfigFields.h"
#include "data/ConfigLoader.h"
#include "data/DataModel.h"
#include "data/GameConfig.h"
#include "data/MissionConfig.h"
#include "data/MissionDataModel.h"
#include "engine/PreferenceStore.h"

namespace {
// Feeds ConfigLoader with texts, a missing path and the shipped file, and checks what the
// configuration components hold afterwards. Loading puts the components on one node of the scene,
// where their Instance calls find them, so a configuration has to be built before its fields are
// read. A text that is refused leaves no node behind, and ErrorOf turns its ConfigError into a
// string to search. The tests of the shipped values go on into the data models, to see that
// rewards, titles and star conditions work together with the levels.
const std::string SHIPPED_CONFIG = std::string(PAGODA_SOURCE_DIR) + "/assets/" + ConfigLoader::CONFIG_FILE;
const std::string SHIPPED_INDEX = std::string(PAGODA_SOURCE_DIR) + "/assets/StreamingAssets/levels.dat";

class ConfigTest : public DataTest {
protected:
    /// The ConfigError message for this file text, or "" when it loads.
    std::string ErrorOf(const std::string& text) {
        // Just ConfigError is turned into text; an exception of another type leaves the helper and
        // fails the test. The name passed in, "game.json", is the one the messages have to begin
        // with.
        try {
            ConfigLoader::BuildConfigNodeFromText(GetScene(), text, "game.json");
        } catch (const ConfigError& e) {
            return e.what();
        }
        return "";
    }
};
}  // namespace

TEST_F(ConfigTest, SilentFileKeepsEveryDefault) {
    // An object without any component is a valid file, so each component may be left out and is
    // still created.
    BuildConfig("{}");
    GameConfig& g = GameConfig::Instance();
    EXPECT_FALSE(g.clearData);
    EXPECT_TRUE(g.EnableAudio);
    EXPECT_TRUE(g.debugMode);
    EXPECT_EQ(g.RateLevel, 9);
    EXPECT_EQ(g.rewardReview, "1-1");
    EXPECT_FALSE(g.Notification);
    EXPECT_EQ(g.strength, 1.0f);
    EXPECT_EQ(g.vib, 10);
    EXPECT_EQ(g.random, 90.0f);
    EXPECT_EQ(g.PrologueLevelNum, 10);
    EXPECT_EQ(g.NewFishLevelMax, 10);
    EXPECT_EQ(g.FadeTime, 0.5f);
    EXPECT_EQ(g.notify_title, "this is a test title");
    EXPECT_EQ(g.notify_text, "this is a test notification");
    EXPECT_EQ(g.notifyAfterCloseApp, 300.0f);
    EXPECT_EQ(g.notifyHours, 12);
    EXPECT_EQ(g.MediationAppKey, "");
    EXPECT_EQ(g.SocialAppID, "");
    EXPECT_TRUE(ChapterManager::Instance().chapterStarCondition.empty());
    MissionConfig& m = MissionConfig::Instance();
    EXPECT_EQ(m.StarsNum, 10);
    EXPECT_EQ(m.GangNum, 5);
    EXPECT_EQ(m.WatchAdNum, 10);
    EXPECT_EQ(m.Rewards1, "1-1|2-1");
    EXPECT_EQ(m.Title6, "This is Mission 6");
    // The three components are the scene's, found by the singletons.
    EXPECT_EQ(&GameConfig::Instance().GetNode(), GetScene().Find(ConfigLoader::NODE_NAME));
    EXPECT_EQ(&MissionConfig::Instance().GetNode(), GetScene().Find(ConfigLoader::NODE_NAME));
}

TEST_F(ConfigTest, FileValuesReplaceOnlyTheFieldsTheyName) {
    BuildConfig(R"({"GameConfig": {"FadeTime": 1.25, "debugMode": false, "notify_title": "Hi"},
                    "ChapterManager": {"chapterStarCondition": [0, 0, 50]},
                    "MissionConfig": {"GangNum": 3}})");
    // 1.25 has an exact float value, so the comparison needs no tolerance.
    EXPECT_EQ(GameConfig::Instance().FadeTime, 1.25f);
    EXPECT_FALSE(GameConfig::Instance().debugMode);
    EXPECT_EQ(GameConfig::Instance().notify_title, "Hi");
    // RateLevel belongs to a component the file does name, and StarsNum below does too; naming a
    // component must not reset its other fields.
    EXPECT_EQ(GameConfig::Instance().RateLevel, 9);
    EXPECT_EQ(ChapterManager::Instance().chapterStarCondition, (std::vector<int>{0, 0, 50}));
    EXPECT_EQ(MissionConfig::Instance().GangNum, 3);
    EXPECT_EQ(MissionConfig::Instance().StarsNum, 10);
}

TEST_F(ConfigTest, WrongValuesNameTheFileAndTheField) {
    // Each message is a part to be found, so a case can leave out the end of a range. 3000000000
    // is above the int maximum and must be reported as written, which means the range is checked
    // before the value is narrowed to an int. Field names are matched with their case: "fadeTime"
    // is unknown although FadeTime exists.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"GameConfig": {"FadeTime": "slow"}})", "game.json: GameConfig.FadeTime must be a number, not a string"},
        {R"({"GameConfig": {"debugMode": 1}})", "game.json: GameConfig.debugMode must be true or false, not the number 1"},
        {R"({"GameConfig": {"RateLevel": 9.5}})", "game.json: GameConfig.RateLevel must be a whole number, not the number 9.5"},
        {R"({"GameConfig": {"vib": 3000000000}})", "game.json: GameConfig.vib must be between 0 and 2147483647, not 3000000000"},
        {R"({"GameConfig": {"notifyHours": 24}})", "game.json: GameConfig.notifyHours must be between 0 and 23, not 24"},
        {R"({"GameConfig": {"PrologueLevelNum": 0}})", "game.json: GameConfig.PrologueLevelNum must be between 1 and 98"},
        {R"({"GameConfig": {"strength": 1e300}})", "game.json: GameConfig.strength must be between"},
        {R"({"GameConfig": {"rewardReview": ["1-1"]}})", "game.json: GameConfig.rewardReview must be a string, not an array"},
        {R"({"GameConfig": {"fadeTime": 0.5}})", "game.json: GameConfig has no field \"fadeTime\""},
        {R"({"GameConfig": []})", "game.json: GameConfig must be an object of fields"},
        {R"({"ChapterManager": {"chapterStarCondition": [0, "ten"]}})",
         "game.json: ChapterManager.chapterStarCondition entry 1 must be a whole number between 0 and"},
        {R"({"ChapterManager": {"chapterStarCondition": [0, -5]}})", "ChapterManager.chapterStarCondition entry 1"},
        {R"({"ChapterManager": {"chapterStarCondition": 150}})", "ChapterManager.chapterStarCondition must be an array"},
        {R"({"MissionConfig": {"StarsNum": 0}})", "game.json: MissionConfig.StarsNum must be between 1 and"},
        {R"({"MissionConfig": {"Title1": null}})", "game.json: MissionConfig.Title1 must be a string, not null"},
        {R"({"Missions": {}})", "game.json: has no component \"Missions\""},
        {R"([1, 2])", "game.json: must hold one JSON object, not an array"},
        {R"({"GameConfig": {)", "game.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error = ErrorOf(c.text);
        // ErrorOf gives an empty string when the text loads, and no expected message can be found
        // in that, so an accepted text fails here as well.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // All cases share one scene, so a node left by one of them would also be there for the
        // next.
        EXPECT_EQ(GetScene().Find(ConfigLoader::NODE_NAME), nullptr);  // nothing half built is left
    }
}

TEST_F(ConfigTest, MissingFileIsAnErrorNamingIt) {
    try {
        ConfigLoader::BuildConfigNode(GetScene(), TempDir() + "/none.json");
        ADD_FAILURE() << "accepted";
    } catch (const ConfigError& e) {
        // Both the path and the system's reason have to be in the message, so that a wrong path
        // can be told from other failures to open the file.
        EXPECT_NE(std::string(e.what()).find("cannot open " + TempDir() + "/none.json: No such file"), std::string::npos) << e.what();
    }
}

TEST_F(ConfigTest, ClearDataEmptiesTheStoreAtWakeUpBeforeAnythingReadsIt) {
    // Without clearing, the stored level 7 is read back; with it the key is gone and the level
    // falls back to 1.
    struct Case {
        bool clear;
        int level;  // read afterwards
    } cases[] = {{false, 7}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        // The values are stored before the configuration is built, because the clearing happens
        // during that build. DataModel is asked for the level only afterwards.
        PreferenceStore::Current().SetInt("CurrentLevel", 7);
        PreferenceStore::Current().SetInt("Mission_Current_2", 4);
        BuildConfig(std::string(R"({"GameConfig": {"clearData": )") + (c.clear ? "true" : "false") + "}}");
        // The mission key shows that clearing covers more of the store than the level.
        EXPECT_EQ(PreferenceStore::Current().HasKey("Mission_Current_2"), !c.clear);
        EXPECT_EQ(DataModel::Instance().CurrentLevel(), c.level);
        // Both cases write the same keys and build their own configuration, so the singletons and
        // the store are dropped between them.
        ResetSingletons();
        PreferenceStore::CloseCurrent();
    }
}

TEST_F(ConfigTest, ShippedFileLoadsWithReleaseSwitches) {
    Node* node = ConfigLoader::BuildConfigNode(GetScene(), SHIPPED_CONFIG);
    ASSERT_NE(node, nullptr);
    GameConfig& g = GameConfig::Instance();
    EXPECT_FALSE(g.debugMode);
    EXPECT_FALSE(g.clearData);
    EXPECT_EQ(g.PrologueLevelNum, 10);

    // Every reward string is well formed and every title shows its target.
    DataModel::Instance().SetLevelTime(g.PrologueLevelNum, 30, false);
    MissionDataModel::Instance().LoadConfig();
    ASSERT_EQ(MissionDataModel::Instance().TodayMission().size(), 6u);
    for (Mission& m : MissionDataModel::Instance().TodayMission()) {
        SCOPED_TRACE(m.ID);
        // The placeholder {0} is where the target number goes; a name without it would not tell
        // the player how much to do.
        EXPECT_NE(m.Name.find("{0}"), std::string::npos) << m.Name;
        // The built-in titles begin with "This is Mission", so finding that text means the shipped
        // file left a title at its default.
        EXPECT_EQ(m.Name.find("This is Mission"), std::string::npos);
        EXPECT_EQ(m.Des.find("This is Mission"), std::string::npos);
        // An empty reward list would pass the loop below without a single check, so it is ruled
        // out first.
        EXPECT_FALSE(m.Rewards.Empty());
        for (auto& [kind, amount] : m.Rewards) {
            EXPECT_TRUE(kind == Mission::REWARD_HINTS || kind == Mission::REWARD_SHUFFLES) << kind;
            EXPECT_GT(amount, 0);
        }
    }
    // The rating reward is well formed too.
    EXPECT_NO_THROW(MissionDataModel::ParseRewards(g.rewardReview, "GameConfig.rewardReview"));
}

TEST_F(ConfigTest, ShippedStarConditionsCoverEveryChapterTheShippedLevelsReach) {
    // Without the index there is nothing to compare the conditions with, so the test is skipped
    // and does not fail.
    if (!std::filesystem::exists(SHIPPED_INDEX)) GTEST_SKIP() << "no levels shipped yet: " << SHIPPED_INDEX;
    std::ifstream in(SHIPPED_INDEX, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The index goes in before the configuration and Install, so the number of levels is known
    // when the chapters are set up.
    DataModel::Instance().OnLevelsIndexLoaded(text.str());
    const int total = DataModel::Instance().TotalLevels();
    ASSERT_GT(total, 0);

    ConfigLoader::BuildConfigNode(GetScene(), SHIPPED_CONFIG);
    ChapterManager::Instance().Install();
    const auto& conditions = ChapterManager::Instance().chapterStarCondition;
    // The prologue and the chapter up to level 99 make two entries, and each hundred begun after
    // that needs one more: 299 levels give 2 + 2 = 4, and 300 would give 5.
    EXPECT_GE(static_cast<int>(conditions.size()), total / 100 + 2);
    // The last chapter holds levels: no empty chapter is listed.
    auto& chapters = ChapterDataModel::Instance().GetChapterList();
    // This is the opposite limit: with 299 levels a fifth condition would add a chapter starting
    // at 300, with nothing to play in it.
    EXPECT_LE(chapters.back().levelsRange[0], total);
    // Later chapters ask for more stars, and never more than their earlier levels can give.
    for (std::size_t k = 3; k < conditions.size(); ++k) EXPECT_GT(conditions[k], conditions[k - 1]) << k;
    // A level gives at most 3 stars. Chapter 2 starts at level 100, so the 99 levels before it can
    // give 297, and a higher condition could not be met without playing the chapter itself.
    for (std::size_t k = 2; k < conditions.size(); ++k)
        EXPECT_LE(conditions[k], 3 * (chapters[k].levelsRange[0] - 1)) << k;
    // IsLastOfChap throws when a level's chapter has no entry, so this confirms that the last
    // shipped level lies in a listed chapter.
    EXPECT_NO_THROW(ChapterDataModel::Instance().IsLastOfChap(total));
}
