// A level played from the main menu to its win writes the tracking points a player's steps call
// for, in the order they happen, to the analytics and social event logs; the summary tool reads
// the log back into the level's funnel. The expected rows come from the game's event vocabulary,
// not from the code that sends them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EventStats.h"
#include "MenuTest.h"
#include "board/BaseCard.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/Camera.h"
#include "engine/Clock.h"

namespace {

class AnalyticsJourney : public MenuTest {
protected:
    /// The analytics log's events as "design <id>" or "progression <status> <levels…> [score]".
    std::vector<std::string> AnalyticsRows() {
        std::vector<std::string> rows;
        std::ifstream in(DataDir() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            nlohmann::json e = nlohmann::json::parse(line);
            std::string kind = e.value("kind", "");
            if (kind == "design") rows.push_back("design " + e["id"].get<std::string>());
            else if (kind == "progression") {
                std::string row = "progression " + e["status"].get<std::string>();
                for (const auto& step : e["progression"]) row += " " + step.get<std::string>();
                if (e.contains("score")) row += " " + std::to_string(e["score"].get<int>());
                rows.push_back(row);
            }
        }
        return rows;
    }
    /// The social log's app events as "<name>" or "<name> <parameter>".
    std::vector<std::string> SocialRows() {
        std::vector<std::string> rows;
        std::ifstream in(DataDir() + "/social.jsonl");
        for (std::string line; std::getline(in, line);) {
            nlohmann::json e = nlohmann::json::parse(line);
            if (e.value("kind", "") != "app_event") continue;
            std::string row = e["name"].get<std::string>();
            if (e.contains("parameters")) row += " " + e["parameters"]["parameter"].get<std::string>();
            rows.push_back(row);
        }
        return rows;
    }

    /// Taps a tile where the player sees it.
    void TapTile(const BaseCard& tile) {
        Vector3 screen = Camera::Main()->WorldToScreenPoint(tile.cardObj->Position());
        TapAt(screen.x, screen.y);
        Step(0.1);
    }
    /// One free pair, as a player would spot it; false when there is none.
    bool FindPair(BaseCard*& a, BaseCard*& b) {
        CardManager& board = CardManager::Instance();
        std::vector<BaseCard*> free;
        for (auto& [layer, indices] : board.CurCanUseCardIndex())
            for (int index : indices)
                if (BaseCard* tile = board.FindCard(layer, index)) free.push_back(tile);
        for (std::size_t i = 0; i < free.size(); ++i)
            for (std::size_t j = i + 1; j < free.size(); ++j)
                if (CardManager::PairingKey(free[i]->ID) == CardManager::PairingKey(free[j]->ID)) {
                    a = free[i];
                    b = free[j];
                    return true;
                }
        return false;
    }
};

TEST_F(AnalyticsJourney, ALevelPlayedToItsWinWritesItsTrackingPointsInOrder) {
    // A player's first start, level 1's first-entry help already seen.
    GivePlayer({{"Level1_FirstIn", 1}});
    StartGame();
    Tap("Button_Start");
    Settle();
    TapNode(ChapterCell(0));
    Settle();
    TapNode(LevelCell(1));
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 5));
    BaseCard *a = nullptr, *b = nullptr;
    for (int moves = 0; moves < 40 && CardManager::Instance().CardsOnBoard() > 0; ++moves) {
        ASSERT_TRUE(FindPair(a, b)) << "level 1 has a free pair at every step";
        TapTile(*a);
        TapTile(*b);
        // A match flies for a little over two seconds; the next pair is looked for once it has landed.
        ASSERT_TRUE(StepUntil([&] { return CardManager::Instance().MovingQueueLeftNum() == 0; }, 5));
    }
    Step(1);
    EXPECT_EQ(CardManager::Instance().CardsOnBoard(), 0);
    EXPECT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Success);
    QuitGame();

    // The rows a player's steps call for, from the vocabulary of the game's tracking points: the
    // first start (it counts as the level button), the prologue's card, the level entered, and
    // the result that pops up for the win (with its three stars).
    EXPECT_EQ(AnalyticsRows(), (std::vector<std::string>{
                                   "design UI:MAINMENU:LEVEL",
                                   "design UI:CHAPTERCLICK:CHAPTER00",
                                   "progression start CHR00 LEVEL0001 PROGRESS",
                                   "design RESULT:WIN:CHR00:LEVEL0001:POPUP",
                                   "progression complete CHR00 LEVEL0001 PROGRESS 3",
                               }));
    EXPECT_EQ(SocialRows(), (std::vector<std::string>{
                                "SOCIAL_APP_ID org.pagoda.game",
                                "UI_MAINMENU_LEVEL",
                                "UI_CHAPTERCLICK_CHAPTER00",
                                "LEVEL_0001 ENTER",
                                "RESULT_WIN_CHR00:LEVEL0001 POPUP",
                                "LEVEL_0001 WIN_3",
                            }));

    // The summary tool reads the same log: level 1 entered once.
    EventStats stats;
    std::ifstream log(DataDir() + "/analytics.jsonl");
    stats.Read(log, "analytics.jsonl");
    EXPECT_EQ(stats.unreadable, 0);
    EXPECT_EQ(stats.levels.at(1).entered, 1);
    std::ostringstream report;
    stats.Print(report);
    EXPECT_NE(report.str().find("UI:CHAPTERCLICK:CHAPTER00"), std::string::npos) << report.str();
}

}  // namespace
