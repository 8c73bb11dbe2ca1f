// The preference store: values and their types across a reopen, write-through of deletes, files
// that cannot be read kept aside, failed writes, the process-wide store, and a writer killed at
// random moments never leaving a broken file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "EngineTest.h"
#include "engine/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// Files in `dir` whose name starts with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class PreferenceStoreTest : public EngineTest {
protected:
    ~PreferenceStoreTest() override { PreferenceStore::CloseCurrent(); }
    fs::path Dir() { return fs::path(TempDir()) / "data"; }
    PreferenceStoreTest() { fs::create_directories(Dir()); }
};
}  // namespace

TEST_F(PreferenceStoreTest, ValuesAndTheirTypesSurviveAReopen) {
    {
        PreferenceStore store(Dir().string());
        store.SetInt("level", 42);
        store.SetInt("coins", -7);
        store.SetFloat("volume", 0.1f);
        store.SetFloat("whole", 3.0f);
        store.SetString("name", "Lin \"the\" player");
    }
    PreferenceStore reopened(Dir().string());
    EXPECT_EQ(reopened.GetInt("level"), 42);
    EXPECT_EQ(reopened.GetInt("coins"), -7);
    EXPECT_EQ(reopened.GetFloat("volume"), 0.1f);
    EXPECT_EQ(reopened.GetFloat("whole"), 3.0f);
    EXPECT_EQ(reopened.GetString("name"), "Lin \"the\" player");
    EXPECT_TRUE(reopened.HasKey("whole"));
    EXPECT_FALSE(reopened.HasKey("missing"));
    EXPECT_EQ(reopened.GetInt("missing", 5), 5);

    // A getter of another type sees the default, even for a float that happens to be whole.
    EXPECT_EQ(reopened.GetInt("whole", -1), -1);
    EXPECT_EQ(reopened.GetFloat("level", 9.5f), 9.5f);
    EXPECT_EQ(reopened.GetString("level", "none"), "none");
    EXPECT_EQ(reopened.GetInt("name", 1), 1);

    auto file = nlohmann::json::parse(ReadFile(Dir() / "prefs.json"));
    ASSERT_TRUE(file.is_object());
    EXPECT_TRUE(file["level"].is_number_integer());
    EXPECT_TRUE(file["whole"].is_number_float()) << "a float is stored as a JSON float: " << file.dump();
    EXPECT_TRUE(file["name"].is_string());
    EXPECT_EQ(file["volume"].dump(), "0.1") << "floats are written in their shortest form";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, DeletesAreWrittenThroughToo) {
    PreferenceStore store(Dir().string());
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    {
        PreferenceStore reopened(Dir().string());
        EXPECT_FALSE(reopened.HasKey("a"));
        EXPECT_EQ(reopened.GetString("b"), "two");
    }
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(Dir() / "prefs.json")), nlohmann::json::object());
    PreferenceStore reopened(Dir().string());
    EXPECT_FALSE(reopened.HasKey("b"));
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsKeptAsideAndTheStoreStartsFromDefaults) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", "{\n  \"level\": 12,\n  \"coi"},
        {"garbage", std::string("\x89\x01\x02 not json at all", 20)},
        {"empty", ""},
        {"array", "[1, 2, 3]"},
        {"string", "\"level\""},
        {"boolean value", "{\"level\": 3, \"sound\": true}"},
        {"nested object", "{\"level\": {\"n\": 3}}"},
        {"integer out of range", "{\"level\": 99999999999}"},
        {"float out of range", "{\"volume\": 1e300}"},
        {"number beyond a double", "{\"volume\": 7e7777}"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path dir = fs::path(TempDir()) / ("case" + std::to_string(index++));
        fs::create_directories(dir);
        WriteFile(dir / "prefs.json", c.bytes);
        LogCapture caught;

        PreferenceStore store(dir.string());
        EXPECT_FALSE(store.HasKey("level"));
        EXPECT_EQ(store.GetInt("level", 1), 1);

        auto aside = FilesStartingWith(dir, "prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.bytes) << "the original bytes are kept";
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
        EXPECT_EQ(caught.Count(LogLevel::Error, (dir / "prefs.json").string()), 1) << "the error names the file";

        store.SetInt("level", 2);
        EXPECT_EQ(PreferenceStore(dir.string()).GetInt("level"), 2) << "the store works on after keeping the file aside";
    }
}

TEST_F(PreferenceStoreTest, ASecondBrokenFileDoesNotOverwriteTheFirstOneKeptAside) {
    WriteFile(Dir() / "prefs.json", "first broken");
    PreferenceStore first(Dir().string());
    WriteFile(Dir() / "prefs.json", "second broken");
    PreferenceStore second(Dir().string());
    auto aside = FilesStartingWith(Dir(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> kept{ReadFile(aside[0]), ReadFile(aside[1])};
    EXPECT_EQ(kept, (std::set<std::string>{"first broken", "second broken"}));
}

TEST_F(PreferenceStoreTest, AFailedWriteIsLoggedAndTheValueKeptInMemory) {
    PreferenceStore store(Dir().string());
    store.SetInt("level", 1);
    EXPECT_TRUE(store.LastWriteSucceeded());
    // The folder vanishes under the store (root ignores permission bits, so take the folder away).
    fs::remove_all(Dir());
    EXPECT_NO_THROW(store.SetInt("level", 2));
    EXPECT_FALSE(store.LastWriteSucceeded());
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, (Dir() / "prefs.json").string()), 1);

    fs::create_directories(Dir());
    store.SetString("name", "x");
    EXPECT_TRUE(store.LastWriteSucceeded());
    EXPECT_EQ(PreferenceStore(Dir().string()).GetInt("level"), 2) << "the next good write carries every value";
}

TEST_F(PreferenceStoreTest, ANonFiniteFloatIsRefused) {
    PreferenceStore store(Dir().string());
    store.SetFloat("volume", 0.5f);
    store.SetFloat("volume", std::nanf(""));
    store.SetFloat("speed", INFINITY);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_FALSE(store.HasKey("speed"));
    EXPECT_EQ(log.Count(LogLevel::Error, "not a finite number"), 2);
    EXPECT_EQ(PreferenceStore(Dir().string()).GetFloat("volume"), 0.5f);
}

TEST_F(PreferenceStoreTest, TextThatIsNotUtf8IsSavedWithoutThrowing) {
    PreferenceStore store(Dir().string());
    EXPECT_NO_THROW(store.SetString("name", "ok \xff\xfe end"));
    EXPECT_TRUE(store.LastWriteSucceeded());
    PreferenceStore reopened(Dir().string());
    EXPECT_EQ(reopened.GetString("name"), "ok \xef\xbf\xbd\xef\xbf\xbd end") << "bad bytes become U+FFFD in the file";
}

TEST_F(PreferenceStoreTest, TheCurrentStoreIsInMemoryUntilOneIsOpened) {
    PreferenceStore::Current().SetInt("k", 3);
    EXPECT_TRUE(PreferenceStore::Current().FilePath().empty());
    EXPECT_EQ(PreferenceStore::Current().GetInt("k"), 3);

    fs::path nested = Dir() / "deeper" / "pagoda";
    PreferenceStore& opened = PreferenceStore::Open(nested.string());
    EXPECT_EQ(&opened, &PreferenceStore::Current());
    EXPECT_FALSE(opened.HasKey("k")) << "the in-memory values do not leak into the opened store";
    opened.SetInt("k", 4);
    EXPECT_EQ(PreferenceStore(nested.string()).GetInt("k"), 4) << "the folder was created and the file written";

    PreferenceStore::CloseCurrent();
    EXPECT_TRUE(PreferenceStore::Current().FilePath().empty());
    EXPECT_FALSE(PreferenceStore::Current().HasKey("k"));
}

TEST_F(PreferenceStoreTest, ATemporaryFileLeftByADeadWriterIsRemovedOnOpen) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    fs::path stale = Dir() / ("prefs.json.tmp-" + std::to_string(child));
    fs::path live = Dir() / ("prefs.json.tmp-" + std::to_string(getppid()));  // our parent is alive
    WriteFile(stale, "{\"half\": ");
    WriteFile(live, "{}");
    PreferenceStore store(Dir().string());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live)) << "a live writer's temporary file is left alone";
}

// A writer killed at random moments: after each kill the file parses and holds the last value the
// writer acknowledged, or the one it was writing.
TEST(PreferenceStoreKill, AKilledWriterLeavesTheOldOrTheNewFile) {
    fs::path dir = fs::temp_directory_path() / ("pagoda-prefs-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct RemoveAtEnd {
        fs::path dir;
        ~RemoveAtEnd() { fs::remove_all(dir); }
    } cleanup{dir};
    std::mt19937 random(20240611);
    const std::string pad(16384, 'x');  // several pages per write, so a torn write would show

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int base = round * 1000000;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            {
                PreferenceStore store(dir.string());
                store.SetString("pad", pad);
                for (int i = 1; i < 1000000; ++i) {
                    store.SetInt("k", base + i);
                    int acknowledged = base + i;
                    if (write(fds[1], &acknowledged, sizeof acknowledged) != sizeof acknowledged) break;
                }
            }
            _exit(3);  // never reached while the parent is reading: no gtest teardown in the child
        }
        close(fds[1]);

        int wanted = std::uniform_int_distribution<int>(1, 40)(random);
        int last = 0;
        for (int seen = 0; seen < wanted;) {
            int value = 0;
            ssize_t n = read(fds[0], &value, sizeof value);
            if (n == sizeof value) {
                last = value;
                ++seen;
            } else if (n <= 0) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own: " << status;
        // Acknowledgements already in the pipe were writes that had returned before the kill.
        for (int value = 0; read(fds[0], &value, sizeof value) == sizeof value;) last = value;
        close(fds[0]);
        ASSERT_GT(last, base);

        std::string bytes;
        {
            std::ifstream in(dir / "prefs.json", std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            bytes = s.str();
        }
        ASSERT_TRUE(nlohmann::json::accept(bytes)) << "a broken file after the kill:\n" << bytes.substr(0, 200);

        LogCapture caught;
        PreferenceStore store(dir.string());
        int stored = store.GetInt("k", -1);
        EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", last acknowledged " << last;
        EXPECT_EQ(store.GetString("pad"), pad);
        EXPECT_EQ(caught.Count(LogLevel::Error, "prefs.json"), 0);
        EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.tmp-").empty()) << "the killed writer's temporary file is cleared";
        EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.corrupt-").empty());
    }
}
