// A game killed at random moments of a start-up over yesterday's date: the day change is one
// commit, so after every kill the preference file parses, keeps all committed progress, and holds
// either yesterday's missions with yesterday's date or today's fresh ones with today's, never a
// half-reset record; and the next full start leaves today's missions consistent.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "SingletonReset.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
json ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_TRUE(json::accept(s.str())) << "a broken file:\n" << s.str().substr(0, 300);
    return json::accept(s.str()) ? json::parse(s.str()) : json::object();
}

/// The game, headless on `dataDir`, as a child process; its output goes nowhere.
pid_t StartGame(const fs::path& dataDir, const char* after) {
    pid_t child = fork();
    if (child == 0) {
        int devnull = ::open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execl(PAGODA_BINARY, PAGODA_BINARY, "--headless", "--data-dir", dataDir.c_str(), "--after", after, nullptr);
        _exit(127);
    }
    return child;
}

/// Yesterday's record: progress that must survive, and missions half done.
json StaleRecord() {
    json record = {{"dd", 1}, {"mm", 1}, {"yy", 2020}, {"CurrentLevel", 14}, {"Player_UnLockedMaxLevel", 15},
                   {"LevelTime_10", 50}, {"LevelStarNum_10", 3}, {"LevelStarNum_12", 2}, {"HintNum", 1005},
                   {"IsIn", 1}, {"Setting_BGM", 0.25}};
    for (int i = 0; i < 6; ++i) {
        record["Mission_Current_" + std::to_string(i)] = 7 + i;
        record["Mission_Status" + std::to_string(i)] = i % 2;
    }
    return record;
}

/// "yesterday" or "today" when the record is all of one day, else what is mixed.
std::string DayOf(const json& record, const std::tm& today) {
    bool isToday = record.value("dd", 0) == today.tm_mday && record.value("mm", 0) == today.tm_mon + 1 &&
                   record.value("yy", 0) == today.tm_year + 1900;
    bool stale = record.value("dd", 0) == 1 && record.value("mm", 0) == 1 && record.value("yy", 0) == 2020;
    int fresh = 0, old = 0;
    for (int i = 0; i < 6; ++i) {
        int current = record.value("Mission_Current_" + std::to_string(i), 0);
        int status = record.value("Mission_Status" + std::to_string(i), 0);
        if (current == 0 && status == 0) ++fresh;
        if (current == 7 + i && status == i % 2) ++old;
    }
    if (stale && old == 6) return "yesterday";
    if (isToday && fresh == 6) return "today";
    return "a mixed record: " + record.dump();
}
}  // namespace

using StartUpKill = SingletonReset;

TEST_F(StartUpKill, AKilledDayChangeLeavesYesterdayOrToday) {
    const fs::path dir = TempDir();
    std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    std::mt19937 random(20261225);
    int sawYesterday = 0, sawToday = 0;

    // How long a start takes here to commit the day change: the kills fall before and after it.
    std::ofstream(dir / "prefs.json") << StaleRecord().dump(2);
    auto started = std::chrono::steady_clock::now();
    pid_t probe = StartGame(dir, "86400");
    ASSERT_GT(probe, 0);
    while (DayOf(ReadJson(dir / "prefs.json"), today) != "today" && std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int dayChangeMs =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    kill(probe, SIGKILL);
    waitpid(probe, nullptr, 0);

    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::ofstream(dir / "prefs.json") << StaleRecord().dump(2);
        pid_t child = StartGame(dir, "86400");  // frames are not paced: a day of them outlasts any kill
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 2 * dayChangeMs)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before the kill: " << status;

        json record = ReadJson(dir / "prefs.json");
        for (const char* key : {"CurrentLevel", "Player_UnLockedMaxLevel", "LevelTime_10", "LevelStarNum_10", "LevelStarNum_12",
                                "HintNum", "IsIn", "Setting_BGM"})
            EXPECT_EQ(record.value(key, json()), StaleRecord()[key]) << key << " was lost";
        std::string day = DayOf(record, today);
        sawYesterday += day == "yesterday";
        sawToday += day == "today";
        EXPECT_TRUE(day == "yesterday" || day == "today") << day;

        // The next start, left to run, finishes the day change.
        pid_t next = StartGame(dir, "0.05");
        ASSERT_EQ(waitpid(next, &status, 0), next);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(DayOf(ReadJson(dir / "prefs.json"), today), "today");
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find("prefs.json.tmp-"), std::string::npos) << "a temporary file was left";
    }
    // Both outcomes were seen, so kills fell before and after the day change.
    EXPECT_GT(sawYesterday, 0);
    EXPECT_GT(sawToday, 0);
}

// SIGTERM and SIGINT end a headless run between frames: it exits on its own, with what it stored
// committed, and says why it stopped.
TEST_F(StartUpKill, ATerminatingSignalEndsTheRunTheOrdinaryWay) {
    const fs::path dir = TempDir();
    std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::ofstream(dir / "prefs.json") << StaleRecord().dump(2);
        pid_t child = StartGame(dir, "86400");  // frames are not paced: a day of them outlasts any kill
        ASSERT_GT(child, 0);
        // Until the first frames have run: the day change is on disk.
        for (int i = 0; i < 400 && DayOf(ReadJson(dir / "prefs.json"), today) != "today"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "killed instead of stopping: " << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_EQ(DayOf(ReadJson(dir / "prefs.json"), today), "today");
    }
}
