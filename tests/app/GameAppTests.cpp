// The command-line run: a headless run prepares the data folder and reports its frames, a
// screenshot is the same picture for the same seed, and the demo player goes from the title
// through the level select into its levels, for a fresh and for a returning player, past the
// rating prompt and the end of a chapter.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>


#include <nlohmann/json.hpp>

#include "EventLogs.h"
#include "SingletonReset.h"
#include "app/GameApp.h"
#include "engine/DataFolderLock.h"

namespace {
class GameAppTest : public SingletonReset {
protected:
    GameOptions Options() {
        GameOptions o;
        o.dataDir = TempDir() + "/data/pagoda";
        o.assetsDir = PAGODA_SOURCE_DIR "/assets";
        o.mediaDir = PAGODA_MEDIA_DIR;
        return o;
    }
    std::ostringstream out, err;
};

/// Whether `wanted` appear in `events` in this order (other events may come between).
bool InOrder(const std::vector<std::string>& events, const std::vector<std::string>& wanted) {
    std::size_t next = 0;
    for (const std::string& e : events)
        if (next < wanted.size() && e == wanted[next]) ++next;
    return next == wanted.size();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}
}  // namespace

TEST_F(GameAppTest, HeadlessRunTicksForTheAskedTimeAndPreparesTheDataFolder) {
    GameOptions o = Options();
    o.headless = true;
    o.after = 1.5;
    o.level = 3;
    o.seed = 99;
    EXPECT_EQ(GameApp(o).Run(out, err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::is_directory(o.dataDir));
    EXPECT_TRUE(std::filesystem::exists(o.dataDir + "/pagoda.log"));
    std::string summary = out.str();
    EXPECT_NE(summary.find("ran 150 frames"), std::string::npos) << summary;  // 1.5 s at the game's 100 fps
    EXPECT_NE(summary.find("level 3 holds 12 tiles"), std::string::npos) << summary;
    EXPECT_NE(summary.find("seed 99"), std::string::npos) << summary;
    EXPECT_EQ(summary.find('\n'), summary.size() - 1);  // one line
    EXPECT_EQ(err.str(), "");
}

TEST_F(GameAppTest, AScreenshotIsTheSamePictureForTheSameSeed) {
    auto shoot = [&](const std::string& file) {
        GameOptions o = Options();
        o.screenshot = TempDir() + "/" + file;
        o.after = 1.0;
        o.level = 2;
        o.seed = 5;
        std::ostringstream sink;
        EXPECT_EQ(GameApp(o).Run(sink, err), 0) << err.str();
        std::ifstream in(*o.screenshot, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string first = shoot("a.png"), second = shoot("b.png");
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(first.substr(1, 3), "PNG");
    EXPECT_EQ(first, second);
}

TEST_F(GameAppTest, AScreenshotThatCannotBeWrittenIsReportedWithTheReason) {
    std::filesystem::create_directories(TempDir() + "/folder.png");
    struct Case {
        std::string target;
        const char* reason;
    };
    // /dev/full once took the picture and reported it saved; a device is no picture file.
    const Case cases[] = {
        {TempDir() + "/missing/folder/shot.png", "No such file or directory"},
        {"/dev/full", "/dev/full is a device, not a file"},
        {TempDir() + "/folder.png", "folder.png is a directory, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        GameOptions o = Options();
        o.screenshot = c.target;
        o.after = 0.1;
        std::ostringstream sink, problems;
        EXPECT_EQ(GameApp(o).Run(sink, problems), 1);
        EXPECT_NE(problems.str().find("cannot write " + c.target), std::string::npos) << problems.str();
        EXPECT_NE(problems.str().find(c.reason), std::string::npos) << problems.str();
        EXPECT_EQ(sink.str().find("picture in"), std::string::npos) << "never reported as saved";
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "the device is left as it is";
}

TEST_F(GameAppTest, AnAfterThatIsNoNumberOfSecondsIsRefused) {
    for (double after : {std::nan(""), -1.0, 1e300, HUGE_VAL}) {
        SCOPED_TRACE(after);
        GameOptions o = Options();
        o.headless = true;
        o.after = after;
        std::ostringstream sink, problems;
        EXPECT_EQ(GameApp(o).Run(sink, problems), 2);
        EXPECT_NE(problems.str().find("--after takes a number of seconds"), std::string::npos) << problems.str();
    }
}

TEST_F(GameAppTest, ASecondGameOnTheSameDataFolderStopsWithoutTouchingIt) {
    GameOptions o = Options();
    o.headless = true;
    o.after = 0.05;
    std::filesystem::create_directories(o.dataDir);
    {
        DataFolderLock first(o.dataDir);  // the first game holds the folder
        ASSERT_TRUE(first.Held()) << first.Error();
        EXPECT_EQ(GameApp(o).Run(out, err), 1);
        EXPECT_NE(err.str().find("another game is already running on the data folder " + o.dataDir), std::string::npos) << err.str();
        EXPECT_FALSE(std::filesystem::exists(o.dataDir + "/pagoda.log"));
        EXPECT_FALSE(std::filesystem::exists(o.dataDir + "/prefs.json"));
    }
    // The kernel lets go of a killed holder's lock.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock held(o.dataDir);
        for (;;) pause();
    }
    for (int i = 0; i < 200 && DataFolderLock(o.dataDir).Held(); ++i) usleep(5000);  // until the child holds it
    EXPECT_FALSE(DataFolderLock(o.dataDir).Held());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::ostringstream sink, problems;
    EXPECT_EQ(GameApp(o).Run(sink, problems), 0) << problems.str();
}

TEST_F(GameAppTest, AnUncreatableDataFolderIsReported) {
    GameOptions o = Options();
    o.headless = true;
    std::ofstream(TempDir() + "/file") << "x";
    o.dataDir = TempDir() + "/file/pagoda";  // under a plain file
    EXPECT_EQ(GameApp(o).Run(out, err), 1);
    EXPECT_NE(err.str().find("cannot create the data folder"), std::string::npos) << err.str();
}

TEST_F(GameAppTest, ALevelThatDoesNotExistFailsTheHeadlessRunAndSaysWhy) {
    GameOptions o = Options();
    o.headless = true;
    o.after = 1.5;  // the level is asked for once the fade has covered the menu
    o.level = 100000;
    EXPECT_EQ(GameApp(o).Run(out, err), 1);
    EXPECT_NE(err.str().find("level 100000 could not be loaded"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("level_100000.dat"), std::string::npos) << "the file it looked for: " << err.str();
}

TEST_F(GameAppTest, TheDemoPlayerGoesFromTheTitleThroughTheLevelSelectIntoItsLevels) {
    GameOptions o = Options();
    o.headless = true;
    o.autoplay = 3;
    o.seed = 7;
    ASSERT_EQ(GameApp(o).Run(out, err), 0) << err.str() << out.str();
    const std::regex line(R"(level (\d+): (won|failed), (\d) stars?, (\d+) s)");
    std::istringstream printed(out.str());
    std::vector<int> levels;
    for (std::string text; std::getline(printed, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line)) levels.push_back(std::stoi(m[1]));
        else EXPECT_EQ(text.rfind("pagoda: ran ", 0), 0u) << "only the levels' lines and the run's summary: " << text;
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3})) << out.str();
    // The reminders a headless run cancels at start-up are a service's chatter: not on the
    // terminal with the shipped configuration (its debug switch off).
    EXPECT_FALSE(log.Contains("reminder")) << "the log told of reminders";
    // A fresh player: the title's start is the level button, then the prologue's card and level 1's
    // cell; the next levels come from the result's next button.
    std::vector<std::string> events = EventLogs::AppEvents(o.dataDir);
    EXPECT_TRUE(InOrder(events, {"UI_MAINMENU_LEVEL", "UI_CHAPTERCLICK_CHAPTER00", "LEVEL_0001 ENTER", "UI_HTP_CLOSE",
                                 "RESULT_WIN_CHR00:LEVEL0001 NEXT", "LEVEL_0002 ENTER", "LEVEL_0003 ENTER"}))
        << Joined(events);

    // Back again: asked whether to continue, the demo takes the way to the level select and the
    // frontier's cell there.
    std::filesystem::remove(o.dataDir + "/social.jsonl");
    o.autoplay = 1;
    std::ostringstream again, problems;
    ASSERT_EQ(GameApp(o).Run(again, problems), 0) << problems.str();
    EXPECT_EQ(again.str().rfind("level 4: ", 0), 0u) << again.str();
    events = EventLogs::AppEvents(o.dataDir);
    EXPECT_TRUE(InOrder(events, {"UI_MAINMENU_START", "UI_CONFIRM_LEVEL", "UI_CHAPTERCLICK_CHAPTER00", "LEVEL_0004 ENTER"}))
        << Joined(events);
    EXPECT_FALSE(InOrder(events, {"UI_CONFIRM_START"})) << "the level select, not the continue button";
}

TEST_F(GameAppTest, TheDemoPlayerCrossesTheRatingPromptAndTheEndOfAChapter) {
    // Levels 1 to 8 won: level 9 asks for a rating, level 10 ends the prologue.
    GameOptions o = Options();
    o.headless = true;
    o.autoplay = 3;
    o.seed = 7;
    nlohmann::json prefs = {{"IsIn", 1}, {"Player_UnLockedMaxLevel", 9}, {"CurrentLevel", 8}, {"NewUnLock", -1}};
    for (int level = 1; level <= 8; ++level) {
        prefs["LevelStarNum_" + std::to_string(level)] = 3;
        prefs["LevelTime_" + std::to_string(level)] = 40;
    }
    std::filesystem::create_directories(o.dataDir);
    std::ofstream(o.dataDir + "/prefs.json") << prefs.dump();
    ASSERT_EQ(GameApp(o).Run(out, err), 0) << err.str() << out.str();
    for (int level : {9, 10, 11}) EXPECT_NE(out.str().find("level " + std::to_string(level) + ": won"), std::string::npos) << out.str();
    // Not now to the rating; after the prologue's last level the chapter list and chapter 1's
    // first level.
    EXPECT_TRUE(InOrder(EventLogs::AppEvents(o.dataDir), {"RESULT_WIN_CHR00:LEVEL0009 POPUP", "RATE_CLICK_NO", "LEVEL_0010 ENTER",
                                                          "UI_CHAPTERCLICK_CHAPTER01", "LEVEL_0011 ENTER"}))
        << Joined(EventLogs::AppEvents(o.dataDir));
}
