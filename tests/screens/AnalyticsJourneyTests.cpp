// A level played from the main menu to its win writes the tracking points a player's steps call
// for, in the order they happen, to the analytics and social event logs; the summary tool reads
// the log back into the level's funnel. The expected rows come from the game's event vocabulary,
// not from the code that sends them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EventLogs.h"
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
    /// What the event summary tool prints for these arguments; a test failure when it fails.
    static std::string RunEventStats(const std::vector<std::string>& args) {
        std::vector<char*> argv{const_cast<char*>(PAGODA_EVENTSTATS)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) {
            ADD_FAILURE() << "no pipe";
            return "";
        }
        pid_t child = fork();
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        std::string printed;
        char buffer[4096];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<std::size_t>(n));
        close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << PAGODA_EVENTSTATS << " failed: " << printed;
        return printed;
    }
    /// Whether a line of `report` consists of exactly these words.
    static bool HasRow(const std::string& report, const std::vector<std::string>& words) {
        std::istringstream lines(report);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream in(line);
            std::vector<std::string> found;
            for (std::string word; in >> word;) found.push_back(word);
            if (found == words) return true;
        }
        return false;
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
    GivePlayer({{"Level1_FirstIn", 1}, {"Level2_FirstIn", 1}});
    StartGame();
    Tap("Button_Start");
    Settle();
    TapNode(ChapterCell(0));
    Settle();
    TapNode(LevelCell(1));
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 5));
    CardManager& board = CardManager::Instance();
    auto landed = [&] { return StepUntil([&] { return board.MovingQueueLeftNum() == 0; }, 5); };
    // The player asks for a hint and a shuffle, and takes the first match back.
    Tap("Button_Tips");
    Step(0.5);
    Tap("Button_Shuffle");
    Step(0.2);
    ASSERT_TRUE(landed());
    BaseCard *a = nullptr, *b = nullptr;
    ASSERT_TRUE(FindPair(a, b));
    TapTile(*a);
    TapTile(*b);
    ASSERT_TRUE(landed());
    Tap("Image_Board_3");
    Step(0.2);
    ASSERT_TRUE(landed());
    ASSERT_EQ(board.CardsOnBoard(), board.CurrentTotalCardsNum()) << "the undo put the pair back";
    for (int moves = 0; moves < 40 && board.CardsOnBoard() > 0; ++moves) {
        ASSERT_TRUE(FindPair(a, b)) << "level 1 has a free pair at every step";
        TapTile(*a);
        TapTile(*b);
        // A match flies for a little over two seconds; the next pair is looked for once it has landed.
        ASSERT_TRUE(landed());
    }
    Step(1);
    EXPECT_EQ(board.CardsOnBoard(), 0);
    ASSERT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Success);
    const std::string stars = std::to_string(DataModel::Instance().CurrentStarNum);
    Step(1);
    Tap("Button_Next");
    ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 10));
    ASSERT_EQ(DataModel::Instance().CurrentLevel(), 2);
    QuitGame();

    // The rows a player's steps call for, from the vocabulary of the game's tracking points: the
    // first start (it counts as the level button), the prologue's card, the level entered, the
    // hint, shuffle and undo buttons, the result that pops up for the win (with the stars it
    // shows), its next button, and the next level entered.
    EXPECT_EQ(AnalyticsRows(), (std::vector<std::string>{
                                   "design UI:MAINMENU:LEVEL",
                                   "design UI:CHAPTERCLICK:CHAPTER00",
                                   "progression start CHR00 LEVEL0001 PROGRESS",
                                   "design ITEMS:CHR00:LEVEL0001:HINTCLICK",
                                   "design ITEMS:CHR00:LEVEL0001:SHUFFLECLICK",
                                   "design ITEMS:CHR00:LEVEL0001:UNDOCLICK",
                                   "design RESULT:WIN:CHR00:LEVEL0001:POPUP",
                                   "progression complete CHR00 LEVEL0001 PROGRESS " + stars,
                                   "design RESULT:WIN:CHR00:LEVEL0001:NEXT",
                                   "progression start CHR00 LEVEL0002 PROGRESS",
                               }));
    EXPECT_EQ(EventLogs::AppEvents(DataDir()), (std::vector<std::string>{
                                "SOCIAL_APP_ID org.pagoda.game",
                                "UI_MAINMENU_LEVEL",
                                "UI_CHAPTERCLICK_CHAPTER00",
                                "LEVEL_0001 ENTER",
                                "ITEMS_CHR00:LEVEL0001 HINTCLICK",
                                "ITEMS_CHR00:LEVEL0001 SHUFFLECLICK",
                                "ITEMS_CHR00:LEVEL0001 UNDOCLICK",
                                "RESULT_WIN_CHR00:LEVEL0001 POPUP",
                                "LEVEL_0001 WIN_" + stars,
                                "RESULT_WIN_CHR00:LEVEL0001 NEXT",
                                "LEVEL_0002 ENTER",
                            }));

    // The summary tool, run on the data folder: level 1 entered and won once with those stars,
    // level 2 entered.
    const std::string report = RunEventStats({"--data-dir", DataDir()});
    EXPECT_TRUE(HasRow(report, {"1", "1", "1", "0", "100", "%", stars + ".0"})) << report;
    EXPECT_TRUE(HasRow(report, {"2", "1", "0", "0", "-", "-"})) << report;
    EXPECT_TRUE(HasRow(report, {"1", "ITEMS:CHR00:LEVEL0001:UNDOCLICK"})) << report;
}

}  // namespace
