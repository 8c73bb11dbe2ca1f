// The event log summary: counts per event, the level funnel, and lines it cannot use.
#include <gtest/gtest.h>

#include <sstream>

#include "EventStats.h"

// Feeds nine lines through Read: the first seven are events, the eighth is plain text and the
// ninth is JSON of an unknown kind. That gives 7 events and 2 unreadable lines, and the two groups
// do not overlap.
TEST(EventStats, CountsEventsAndBuildsTheLevelFunnel) {
    std::istringstream log(R"({"kind":"progression","status":"start","progression":["CHR00","LEVEL0003","PROGRESS"],"time":"t"}
{"kind":"design","id":"ITEMS:CHR00:LEVEL0003:HINTCLICK","time":"t"}
{"kind":"progression","status":"fail","progression":["CHR00","LEVEL0003","PROGRESS"],"time":"t"}
{"kind":"progression","status":"start","progression":["CHR00","LEVEL0003","PROGRESS"],"time":"t"}
{"kind":"design","id":"ITEMS:CHR00:LEVEL0003:HINTCLICK","time":"t"}
{"kind":"progression","status":"complete","progression":["CHR00","LEVEL0003","PROGRESS"],"score":3,"time":"t"}
{"kind":"progression","status":"start","progression":["CHR01","LEVEL0012","PROGRESS"],"time":"t"}
not json at all
{"kind":"mystery"}
)");
    EventStats stats;
    stats.Read(log, "analytics.jsonl");
    EXPECT_EQ(stats.events, 7);
    EXPECT_EQ(stats.counts["ITEMS:CHR00:LEVEL0003:HINTCLICK"], 2);
    // Progression events are counted by status alone, so the starts of level 3 (two) and level 12
    // (one) share one key.
    EXPECT_EQ(stats.counts["progression:start"], 3);
    const LevelFunnel& three = stats.levels.at(3);
    EXPECT_EQ(three.entered, 2);
    EXPECT_EQ(three.won, 1);
    EXPECT_EQ(three.failed, 1);
    EXPECT_EQ(three.stars, 3);
    EXPECT_EQ(stats.levels.at(12).entered, 1);
    EXPECT_EQ(stats.unreadable, 2);
    ASSERT_EQ(stats.problems.size(), 2u);
    // The 8 is the line's position in the log, counted from 1 with the good lines included.
    EXPECT_EQ(stats.problems[0], "analytics.jsonl:8: not a JSON object");

    std::ostringstream report;
    stats.Print(report);
    // One win from two entries gives 50 %, and three stars over that single win give 3.0. The
    // match includes the column spacing.
    EXPECT_NE(report.str().find("     3        2      1      1      50 %        3.0"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("2 lines skipped"), std::string::npos);
}
