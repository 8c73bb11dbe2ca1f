// The event log: one stamped JSON object a line, rotation at the size limit, and a folder that
// cannot be written: events dropped with one warning, and play going on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "services/ServicesTest.h"
#include "services/AdManager.h"
#include "services/EventLog.h"
#include "services/LocalAnalyticsSdk.h"
#include "services/ServicePlatforms.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class EventLogTest : public ServicesTest {
protected:
    static std::chrono::system_clock::time_point At(long long ms) {
        return std::chrono::system_clock::time_point{std::chrono::milliseconds{ms}};
    }
    static int Lines(const std::string& path) {
        std::ifstream in(path);
        int n = 0;
        for (std::string line; std::getline(in, line);) ++n;
        return n;
    }
};

TEST_F(EventLogTest, EachEventIsOneStampedLine) {
    long long now = 1'798'207'387'042;  // 2026-12-25T14:03:07.042Z
    EventLog events(DataPath("e.jsonl"), EventLog::DEFAULT_LIMIT, [&] { return At(now); });
    EXPECT_TRUE(events.Append({{"kind", "design"}, {"id", "UI:HTP:CLOSE"}}));
    now += 1001;
    EXPECT_TRUE(events.Append({{"kind", "design"}, {"id", "a \"quoted\"\nline"}}));
    std::vector<json> lines = ReadLog("e.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["time"], "2026-12-25T14:03:07.042Z");
    EXPECT_EQ(lines[1]["time"], "2026-12-25T14:03:08.043Z");
    EXPECT_EQ(lines[1]["id"], "a \"quoted\"\nline");  // escaped inside its line
}

TEST_F(EventLogTest, TheFileIsRotatedAtItsLimitKeepingTwoOldOnes) {
    const std::string path = DataPath("e.jsonl");
    const std::uintmax_t limit = 300;
    {
        EventLog events(path, limit, [] { return At(0); });
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(events.Append({{"n", i}}));
    }
    for (const std::string& file : {path, path + ".1", path + ".2"}) {
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_LE(fs::file_size(file), limit) << file;
    }
    EXPECT_FALSE(fs::exists(path + ".3"));
    // The newest events are in the file itself, the ones before in .1, then .2, without a gap.
    std::vector<json> current = ReadLog("e.jsonl"), older = ReadLog("e.jsonl.1"), oldest = ReadLog("e.jsonl.2");
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back()["n"], 39);
    EXPECT_EQ(older.back()["n"].get<int>() + 1, current.front()["n"].get<int>());
    EXPECT_EQ(oldest.back()["n"].get<int>() + 1, older.front()["n"].get<int>());
    // A log opened again continues the file it finds and counts its size.
    EventLog again(path, limit, [] { return At(0); });
    again.Append({{"n", 40}});
    EXPECT_LE(fs::file_size(path), limit);
}

TEST_F(EventLogTest, AFolderThatCannotBeWrittenDropsEventsWithOneWarning) {
    std::ofstream(DataPath("not-a-folder")) << "x";
    struct Case {
        const char* what;
        std::string path;
    };
    for (const Case& c : {Case{"a full disk", "/dev/full"}, Case{"no such folder", DataPath("not-a-folder/e.jsonl")},
                          Case{"no data folder at all", ""}}) {
        SCOPED_TRACE(c.what);
        LogCapture warnings;
        EventLog events(c.path);
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(events.Append({{"n", i}}));
        EXPECT_TRUE(events.Failing());
        EXPECT_EQ(events.Dropped(), 5u);
        EXPECT_EQ(warnings.Count(LogLevel::Warning, "events cannot be written"), 1);
    }
}

TEST_F(EventLogTest, PlayGoesOnWhenTheEventLogsCannotBeWritten) {
    ServicePlatforms::Instance().SetAnalytics(std::make_shared<LocalAnalyticsSdk>("/dev/full"));
    AdManager& ads = AdManager::Instance();
    ads.Install();
    Step(0.15);
    EXPECT_NO_THROW({
        for (int i = 0; i < 3; ++i) ads.DOT_EVENT("LEVEL_0003", "WIN_2", true);
    });
    EXPECT_EQ(log.Count(LogLevel::Warning, "/dev/full: events cannot be written"), 1);
    EXPECT_EQ(ReadLog("social.jsonl").size(), 2u + 3u);  // the other log is not held up
}

}  // namespace
