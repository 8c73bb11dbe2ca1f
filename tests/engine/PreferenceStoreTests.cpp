// The preference store: values and their types across a reopen, commits once per frame, files
// that cannot be read kept aside, failed writes, the process-wide store, and a writer killed at
// random moments never leaving a broken file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "EngineTest.h"
#include "engine/PreferenceStore.h"
#include "engine/RegularFile.h"

namespace fs = std::filesystem;

namespace {
// Reads in binary, so that tests can compare exact bytes. A file that does not exist gives an
// empty string, which a JSON parse in the caller then rejects.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content. The temporary stream closes before the function returns, so a store
// opened next sees all the bytes.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// Files in `dir` whose name starts with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    // A directory is listed in no particular order, hence the sort before returning.
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class PreferenceStoreTest : public EngineTest {
protected:
    // Runs before the base class is destroyed, so a store opened by a test is closed while the
    // rest of the fixture still exists. It also keeps one test's values from reaching the next.
    ~PreferenceStoreTest() override { PreferenceStore::CloseCurrent(); }
    // A folder below the temporary one, so a test can remove it or change its permissions without
    // touching the fixture's own.
    fs::path Dir() { return fs::path(TempDir()) / "data"; }
    PreferenceStoreTest() { fs::create_directories(Dir()); }
};
}  // namespace

TEST_F(PreferenceStoreTest, ValuesAndTheirTypesSurviveAReopen) {
    {
        // There is no Commit in this block. The values reach the file because the store commits
        // what is pending when it is destroyed at the closing brace.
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
    // Compared exactly and not within a tolerance: the short text 0.1 has to read back as the very
    // float that was stored.
    EXPECT_EQ(reopened.GetFloat("volume"), 0.1f);
    EXPECT_EQ(reopened.GetFloat("whole"), 3.0f);
    EXPECT_EQ(reopened.GetString("name"), "Lin \"the\" player");
    EXPECT_TRUE(reopened.HasKey("whole"));
    EXPECT_FALSE(reopened.HasKey("missing"));
    EXPECT_EQ(reopened.GetInt("missing", 5), 5);

    // Ints and floats read as each other where the value is exact; a string is no number.
    EXPECT_EQ(reopened.GetInt("whole", -1), 3);
    EXPECT_EQ(reopened.GetFloat("level", 9.5f), 42.0f);
    // 0.1 has no exact int value, so the fallback is returned and nothing is rounded to 0.
    EXPECT_EQ(reopened.GetInt("volume", -1), -1);
    EXPECT_EQ(reopened.GetString("level", "none"), "none");
    EXPECT_EQ(reopened.GetInt("name", 1), 1);

    // Looks at the file itself, because the getters convert between ints and floats and would hide
    // a number stored as the wrong kind.
    auto file = nlohmann::json::parse(ReadFile(Dir() / "prefs.json"));
    ASSERT_TRUE(file.is_object());
    EXPECT_TRUE(file["level"].is_number_integer());
    EXPECT_TRUE(file["whole"].is_number_float()) << "a float is stored as a JSON float: " << file.dump();
    EXPECT_TRUE(file["name"].is_string());
    EXPECT_EQ(file["volume"].dump(), "0.1") << "floats are written in their shortest form";
    // The three are the volume read as an int, the level read as a string and the name read as an
    // int. Exact conversions and missing keys log nothing.
    EXPECT_EQ(log.Lines().size(), 3u) << "one warning for each value read as the wrong type";
    for (const char* key : {"'volume'", "'level'", "'name'"}) EXPECT_EQ(log.Count(LogLevel::Warning, key), 1) << key;
}

TEST_F(PreferenceStoreTest, DeletesAreCommittedToo) {
    PreferenceStore store(Dir().string());
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.Commit();
    // Deleting changes only the memory. The commit that follows has to write a file without the
    // key, or the key would be back after a reopen.
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    store.Commit();
    {
        PreferenceStore reopened(Dir().string());
        EXPECT_FALSE(reopened.HasKey("a"));
        EXPECT_EQ(reopened.GetString("b"), "two");
    }
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    store.Commit();
    // Deleting everything leaves a file with an empty object, not a missing or empty file, which
    // means the next open finds valid JSON.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(Dir() / "prefs.json")), nlohmann::json::object());
    PreferenceStore reopened(Dir().string());
    EXPECT_FALSE(reopened.HasKey("b"));
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsKeptAsideAndTheStoreStartsFromDefaults) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Some cases fail to parse, while the array and the string are valid JSON that holds no keys.
    // The last is well formed too, but its number overflows a double. All of them have to end the
    // same way.
    const Case cases[] = {
        {"truncated", "{\n  \"level\": 12,\n  \"coi"},
        {"garbage", std::string("\x89\x01\x02 not json at all", 20)},
        {"empty", ""},
        {"array", "[1, 2, 3]"},
        {"string", "\"level\""},
        {"number beyond a double", "{\"volume\": 7e7777}"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so that the count of files kept aside starts at zero every time.
        fs::path dir = fs::path(TempDir()) / ("case" + std::to_string(index++));
        fs::create_directories(dir);
        WriteFile(dir / "prefs.json", c.bytes);
        // A capture for each case, so the error count below holds only what this store logs.
        LogCapture caught;

        PreferenceStore store(dir.string());
        EXPECT_FALSE(store.HasKey("level"));
        EXPECT_EQ(store.GetInt("level", 1), 1);

        auto aside = FilesStartingWith(dir, "prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.bytes) << "the original bytes are kept";
        // The broken file is moved and not copied, so the next commit writes a new file and
        // overwrites no evidence.
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
        EXPECT_EQ(caught.Count(LogLevel::Error, (dir / "prefs.json").string()), 1) << "the error names the file";

        store.SetInt("level", 2);
        store.Commit();
        // The temporary store reads the file that was just committed, so this checks the disk and
        // not the memory of the first store.
        EXPECT_EQ(PreferenceStore(dir.string()).GetInt("level"), 2) << "the store works on after keeping the file aside";
    }
}

TEST_F(PreferenceStoreTest, AValueOfAnUnexpectedTypeReadsAsItsDefaultAndTheRestIsKept) {
    // A valid object whose values are partly of the wrong type or out of range. Such values must
    // not condemn the file, as the good ones beside them would be lost with it.
    const std::string original = R"({"CurrentLevel": 12, "LevelStarNum_3": 2, "Zoom": true, "Notify": null,
        "Vibrate": [1], "HintNum": 99999999999, "ShuffleNum": {"n": 3}, "Setting_BGM": 0, "Setting_SE": 16777217,
        "far": 1e300, "name": 7, "loudest": 2147483647, "quietest": -2147483648})";
    WriteFile(Dir() / "prefs.json", original);
    PreferenceStore store(Dir().string());
    EXPECT_EQ(store.GetInt("CurrentLevel", 1), 12) << "the good values are all kept";
    EXPECT_EQ(store.GetInt("LevelStarNum_3"), 2);
    struct Case {
        const char* key;
        int fallback;
    };
    // 99999999999 is a JSON integer but lies beyond an int, so it counts as unusable just like the
    // values of other types.
    for (Case c : {Case{"Zoom", 1}, Case{"Notify", 1}, Case{"Vibrate", 1}, Case{"HintNum", 1000}, Case{"ShuffleNum", 1000}}) {
        EXPECT_EQ(store.GetInt(c.key, c.fallback), c.fallback) << c.key;
        // Read a second time so that the count below can show that the warning is given once for a
        // key and not once for a read.
        EXPECT_EQ(store.GetInt(c.key, c.fallback), c.fallback) << c.key;
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("'") + c.key + "'"), 1) << "one warning naming " << c.key;
    }
    EXPECT_EQ(store.GetFloat("Setting_BGM", 1.0f), 0.0f) << "a volume stored as the int 0 is a volume of 0";
    // 16777217 is 2^24 + 1, and a float has 24 bits of precision. The nearest floats are 16777216
    // and 16777218, so the fallback is returned.
    EXPECT_EQ(store.GetFloat("Setting_SE", 1.0f), 1.0f) << "an int no float holds exactly is not rounded";
    // 1e300 is far above the largest float, about 3.4e38.
    EXPECT_EQ(store.GetFloat("far", 1.0f), 1.0f);
    // 2147483647 would become 2147483648.0f, which no longer fits in an int.
    EXPECT_EQ(store.GetFloat("loudest", 1.0f), 1.0f) << "the largest int rounds to a float beyond every int";
    EXPECT_EQ(store.GetFloat("quietest", 1.0f), 1.0f);
    EXPECT_EQ(store.GetString("name", "x"), "x");
    EXPECT_TRUE(FilesStartingWith(Dir(), "prefs.json.corrupt-").empty()) << "nothing is sent aside";
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs.json"), 0);

    // Written back, the odd values stay as they were until the game sets them.
    store.SetInt("CurrentLevel", 13);
    store.SetInt("Zoom", 0);
    store.Commit();
    // Compares the whole object with the original plus the two changes, so a commit that dropped
    // or converted one of the unread or odd values would fail.
    auto file = nlohmann::json::parse(ReadFile(Dir() / "prefs.json"));
    auto expected = nlohmann::json::parse(original);
    expected["CurrentLevel"] = 13;
    expected["Zoom"] = 0;
    EXPECT_EQ(file, expected);
    EXPECT_EQ(PreferenceStore(Dir().string()).GetInt("Zoom", 1), 0);
}

// Whatever stands at the path that is not a plain file must be left alone. Each case sets
// something up there, runs a store through opening, setting, committing and closing, and then
// checks that it is unchanged.
TEST_F(PreferenceStoreTest, AFileThatIsNoFileIsNeitherReadNorReplaced) {
    struct Case {
        const char* what;
        // Gets the path of prefs.json itself and puts the obstacle there before the store is
        // opened.
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> unchanged;
        int storedLevel;  // what the store reads for "level": -1 for nothing read
    };
    auto isLink = [](const char* target) {
        // Looks at the link and does not follow it, so a store that replaced the link with a plain
        // file is noticed even if the content would match.
        return [target](const fs::path& p) { return fs::is_symlink(p) && fs::read_symlink(p) == target; };
    };
    const Case cases[] = {
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         [](const fs::path& p) { return fs::is_fifo(p); }, -1},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, isLink("/dev/zero"), -1},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, [](const fs::path& p) { return fs::is_directory(p); }, -1},
        {"a file above the size cap",
         [](const fs::path& p) {
             // The content starts as valid JSON with a level of 5, so the expected -1 shows that
             // the file was refused for its size and not read.
             WriteFile(p, "{\"level\": 5}");
             fs::resize_file(p, RegularFile::PREFERENCES_CAP + 1);
         },
         [](const fs::path& p) { return fs::file_size(p) == RegularFile::PREFERENCES_CAP + 1; }, -1},
        {"a link to a good file",
         [](const fs::path& p) {
             // The link's target is relative and is resolved from the link's own folder. This is
             // the one case that is read, giving 5, but is still not saved to: replacing the file
             // would destroy the link.
             WriteFile(p.parent_path() / "elsewhere.json", "{\"level\": 5}");
             fs::create_symlink("elsewhere.json", p);
         },
         [](const fs::path& p) {
             // ReadFile follows the link, so this covers both the link and the file it leads to.
             return fs::is_symlink(p) && nlohmann::json::parse(ReadFile(p)) == nlohmann::json{{"level", 5}};
         },
         5},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path dir = fs::path(TempDir()) / ("nofile" + std::to_string(index++));
        fs::create_directories(dir);
        fs::path file = dir / "prefs.json";
        c.make(file);
        LogCapture caught;
        {
            PreferenceStore store(dir.string());
            // Saving is off from the moment of opening, before any commit has been tried.
            EXPECT_FALSE(store.IsSaving());
            EXPECT_EQ(store.GetInt("level", -1), c.storedLevel);
            EXPECT_EQ(caught.Count(LogLevel::Error, file.string()), 1) << "the reason is logged, naming the file";
            EXPECT_TRUE(caught.Contains("runs without saving"));
            store.SetInt("level", 9);
            store.Commit();
            // The value set above is still returned, though the commit had nowhere to put it.
            EXPECT_EQ(store.GetInt("level"), 9) << "the game goes on in memory";
        }
        // Checked after the block, so the store's destructor, which commits pending values in
        // other stores, has run too.
        EXPECT_TRUE(c.unchanged(file)) << "the file is left exactly as it was";
        // The prefix ends in a dot, so it matches both the files kept aside and the temporary
        // ones, but not prefs.json itself.
        EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.").empty()) << "nothing aside, no temporary file";
    }
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsKeptAndNotReplacedByDefaults) {
    // Root reads any file, so the store is opened by an unprivileged child.
    fs::permissions(TempDir(), fs::perms::all);
    // The folders are opened to everyone, so the child may enter and write there under another
    // user. Only the file is closed to it, which means the store could replace the file and has to
    // decline.
    fs::permissions(Dir(), fs::perms::all);
    WriteFile(Dir() / "prefs.json", "{\"level\": 40}");
    fs::permissions(Dir() / "prefs.json", fs::perms::none);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, as the right to do so is gone once the user has been
        // changed. Exit code 10 marks a failure here and keeps it apart from a failed check, 11.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        PreferenceStore store(Dir().string());
        // The result goes into a bool and then into the exit code, because a failed expectation in
        // the child would not reach the parent's test report.
        bool ok = !store.IsSaving() && store.GetInt("level", 1) == 1;
        store.SetInt("level", 1);
        store.Commit();
        // _exit runs no destructors, so the child neither reports as a test nor runs the fixture's
        // clean-up under the parent.
        _exit(ok ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that died from a signal has no exit code to read, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The file had no permissions at all, so the parent needs them back before it can read the
    // content.
    fs::permissions(Dir() / "prefs.json", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(Dir() / "prefs.json"), "{\"level\": 40}") << "once readable again, the progress is all there";
    EXPECT_TRUE(FilesStartingWith(Dir(), "prefs.json.corrupt-").empty());
}

TEST_F(PreferenceStoreTest, ASecondBrokenFileDoesNotOverwriteTheFirstOneKeptAside) {
    WriteFile(Dir() / "prefs.json", "first broken");
    PreferenceStore first(Dir().string());
    // The first store is still open and has moved its broken file away, so this creates a new file
    // at the same path. The two are set aside in quick succession, and their names must still
    // differ.
    WriteFile(Dir() / "prefs.json", "second broken");
    PreferenceStore second(Dir().string());
    auto aside = FilesStartingWith(Dir(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Compared as a set, because the sorted names need not tell which file was kept first.
    std::set<std::string> kept{ReadFile(aside[0]), ReadFile(aside[1])};
    EXPECT_EQ(kept, (std::set<std::string>{"first broken", "second broken"}));
}

TEST_F(PreferenceStoreTest, AFailedWriteIsLoggedAndTheValueKeptInMemory) {
    PreferenceStore store(Dir().string());
    store.SetInt("level", 1);
    store.Commit();
    EXPECT_TRUE(store.LastWriteSucceeded());
    // The folder vanishes under the store (root ignores permission bits, so take the folder away).
    fs::remove_all(Dir());
    store.SetInt("level", 2);
    // A failed write is reported through the log and LastWriteSucceeded, so a game loop that
    // commits needs no handler.
    EXPECT_NO_THROW(store.Commit());
    EXPECT_FALSE(store.LastWriteSucceeded());
    store.Commit();  // nothing changed since: no second attempt, no second error
    EXPECT_EQ(store.GetInt("level"), 2);
    // Two commits ran while the folder was gone, but only the first had a change to write.
    EXPECT_EQ(log.Count(LogLevel::Error, (Dir() / "prefs.json").string()), 1);

    fs::create_directories(Dir());
    // A new change is needed here, since a commit without one does not try to write. Recreating
    // the folder alone would leave level 2 in memory.
    store.SetString("name", "x");
    store.Commit();
    EXPECT_TRUE(store.LastWriteSucceeded());
    EXPECT_EQ(PreferenceStore(Dir().string()).GetInt("level"), 2) << "the next good write carries every value";
}

TEST_F(PreferenceStoreTest, ANonFiniteFloatIsRefused) {
    PreferenceStore store(Dir().string());
    store.SetFloat("volume", 0.5f);
    // Refusing the value leaves the one stored before it, 0.5. For a key that did not exist, as
    // with the infinity below, no entry is created. JSON has no number for either.
    store.SetFloat("volume", std::nanf(""));
    store.SetFloat("speed", INFINITY);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_FALSE(store.HasKey("speed"));
    EXPECT_EQ(log.Count(LogLevel::Error, "not a finite number"), 2);
    store.Commit();
    EXPECT_EQ(PreferenceStore(Dir().string()).GetFloat("volume"), 0.5f);
}

TEST_F(PreferenceStoreTest, TextThatIsNotUtf8IsSavedWithoutThrowing) {
    PreferenceStore store(Dir().string());
    // The bytes ff and fe never occur in UTF-8. The JSON library throws on such text by default
    // when it writes, so the store has to have it replaced instead.
    store.SetString("name", "ok \xff\xfe end");
    EXPECT_NO_THROW(store.Commit());
    EXPECT_TRUE(store.LastWriteSucceeded());
    PreferenceStore reopened(Dir().string());
    EXPECT_EQ(reopened.GetString("name"), "ok \xef\xbf\xbd\xef\xbf\xbd end") << "bad bytes become U+FFFD in the file";
}

TEST_F(PreferenceStoreTest, TheCurrentStoreIsInMemoryUntilOneIsOpened) {
    // No store has been opened yet, so this goes to one without a file, which its empty path
    // shows.
    PreferenceStore::Current().SetInt("k", 3);
    EXPECT_TRUE(PreferenceStore::Current().FilePath().empty());
    EXPECT_EQ(PreferenceStore::Current().GetInt("k"), 3);

    // Two levels that do not exist yet, so opening or committing has to create both.
    fs::path nested = Dir() / "deeper" / "pagoda";
    PreferenceStore& opened = PreferenceStore::Open(nested.string());
    // The reference from Open is the process-wide store itself, so values set through it are what
    // CommitCurrent writes.
    EXPECT_EQ(&opened, &PreferenceStore::Current());
    EXPECT_FALSE(opened.HasKey("k")) << "the in-memory values do not leak into the opened store";
    opened.SetInt("k", 4);
    PreferenceStore::CommitCurrent();
    EXPECT_EQ(PreferenceStore(nested.string()).GetInt("k"), 4) << "the folder was created and the file written";

    // Closing brings back a fresh store in memory. It holds neither the 4 from the file nor the 3
    // set before the opening.
    PreferenceStore::CloseCurrent();
    EXPECT_TRUE(PreferenceStore::Current().FilePath().empty());
    EXPECT_FALSE(PreferenceStore::Current().HasKey("k"));
}

TEST_F(PreferenceStoreTest, ATemporaryFileLeftByADeadWriterIsRemovedOnOpen) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    // Waiting for the child matters: until it is reaped, its process id still counts as existing.
    // Afterwards the id stands for a writer that is gone.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    // The writer's process id is part of the temporary file's name, and that is how a store can
    // tell a leftover from a file in use.
    fs::path stale = Dir() / ("prefs.json.tmp-" + std::to_string(child));
    fs::path live = Dir() / ("prefs.json.tmp-" + std::to_string(getppid()));  // our parent is alive
    WriteFile(stale, "{\"half\": ");
    WriteFile(live, "{}");
    // Opening is enough to clear the leftover, as nothing is set or committed here.
    PreferenceStore store(Dir().string());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live)) << "a live writer's temporary file is left alone";
}

namespace {
/// Stores values from several hooks of the frame, and from its own destruction.
class FrameWriter : public Component {
public:
    int frame = 0;
    void Update() override {
        PreferenceStore& prefs = PreferenceStore::Current();
        prefs.SetInt("level", ++frame);
        // The key contains the frame number, so each update adds a new entry and each frame has
        // something to commit. The volume stays the same and is a change only the first time.
        prefs.SetInt("LevelStarNum_" + std::to_string(frame), 3);
        prefs.SetFloat("volume", 0.5f);
    }
    // Runs after Update and sees the number already raised, so the first frame stores 1 here.
    void LateUpdate() override { PreferenceStore::Current().SetInt("late", frame); }
    void OnDestroy() override { PreferenceStore::Current().SetInt("destroyed", frame); }
    void OnApplicationPause(bool paused) override { PreferenceStore::Current().SetInt("paused", paused ? 1 : 0); }
    void OnApplicationQuit() override { PreferenceStore::Current().SetInt("quit", 1); }
};
}  // namespace

// The component writes to the process-wide store, which the engine commits at the end of a frame.
// The test never commits itself and follows the commit count along with the file.
TEST_F(PreferenceStoreTest, WritesOfOneFrameReachTheFileOnceAtItsEnd) {
    PreferenceStore& prefs = PreferenceStore::Open(Dir().string());
    Node* node = GetScene().CreateNode("writer");
    auto* writer = node->AddComponent<FrameWriter>();
    // Reads and parses the file anew at each call, so it shows what is on disk at that moment.
    auto stored = [&] { return nlohmann::json::parse(ReadFile(Dir() / "prefs.json")); };

    App().Frame();
    EXPECT_EQ(prefs.CommitCount(), 1) << "five values set in one frame, one rewrite";
    EXPECT_FALSE(prefs.HasPendingChanges());
    // Compares the whole object, so the value from LateUpdate has to be in the same single write
    // as those from Update.
    EXPECT_EQ(stored(), (nlohmann::json{{"level", 1}, {"LevelStarNum_1", 3}, {"volume", 0.5}, {"late", 1}}));

    App().Frame();
    EXPECT_EQ(prefs.CommitCount(), 2);
    EXPECT_EQ(stored()["LevelStarNum_2"], 3);

    // A value destroyed with its node in the sweep is still the frame's.
    GetScene().Destroy(node);
    App().Frame();
    EXPECT_EQ(prefs.CommitCount(), 3);
    // The value is 2, so Update did not run again after Destroy was called: a third update would
    // have raised the number to 3 first.
    EXPECT_EQ(stored()["destroyed"], 2);

    App().Frame();
    App().Frame();
    EXPECT_EQ(prefs.CommitCount(), 3) << "frames that store nothing write nothing";

    // Pause and quit commit at once: the platform may end the process without another frame.
    writer = GetScene().CreateNode("again")->AddComponent<FrameWriter>();
    // No frame runs after this call or after Quit below, so both values can reach the file only
    // through the commits those calls make.
    App().GetEngine().SetPaused(true);
    EXPECT_EQ(stored()["paused"], 1);
    EXPECT_EQ(prefs.CommitCount(), 4);
    App().GetEngine().Quit();
    EXPECT_EQ(stored()["quit"], 1);
    EXPECT_EQ(prefs.CommitCount(), 5);
    (void)writer;
}

TEST_F(PreferenceStoreTest, ACommitTellsItsListenerAndClosingCommitsWhatIsPending) {
    // Declared outside the block, because the listener is called once more from the store's
    // destructor.
    int told = 0;
    {
        PreferenceStore store(Dir().string());
        store.OnCommitted = [&] { ++told; };
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        EXPECT_FALSE(fs::exists(Dir() / "prefs.json")) << "nothing is written before the commit";
        store.Commit();
        // Nothing has changed since the commit above, so this one writes nothing and does not call
        // the listener. That keeps the count at 1.
        store.Commit();
        EXPECT_EQ(told, 1);
        store.SetInt("b", 2);  // the same value: nothing to commit
        EXPECT_FALSE(store.HasPendingChanges());
        // Left pending on purpose, with no Commit before the closing brace.
        store.SetInt("c", 3);
    }
    EXPECT_EQ(told, 2) << "the pending change was committed when the store closed";
    PreferenceStore reopened(Dir().string());
    EXPECT_EQ(reopened.GetInt("c"), 3);
}

// A writer killed at random moments: after each kill the file parses and holds the last value the
// writer acknowledged, or the one it was writing.
TEST(PreferenceStoreKill, AKilledWriterLeavesTheOldOrTheNewFile) {
    // The process id in the name keeps runs that go on at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("pagoda-prefs-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A failed ASSERT leaves the test early, so the folder is removed by a destructor and not by a
    // last statement.
    struct RemoveAtEnd {
        fs::path dir;
        ~RemoveAtEnd() { fs::remove_all(dir); }
    } cleanup{dir};
    // The fixed seed repeats the same counts and waits in every run. The exact moment of each kill
    // still depends on the system.
    std::mt19937 random(20240611);
    const std::string pad(16384, 'x');  // several pages per write, so a torn write would show

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Gives each round its own range of values: round 3 writes from 3000001 and ends below
        // 4000000. A value left by an earlier round cannot pass for one of this round, and the
        // largest, 19999999, fits in an int.
        const int base = round * 1000000;
        int fds[2];
        // The pipe carries the acknowledgements. It has to exist before the fork, so that both
        // processes hold its ends.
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
                    store.Commit();
                    // Sent only after Commit has returned, so each number in the pipe stands for a
                    // write the store called finished. One int is small enough for a pipe to take
                    // it in one piece, even with the kill at any moment.
                    int acknowledged = base + i;
                    if (write(fds[1], &acknowledged, sizeof acknowledged) != sizeof acknowledged) break;
                }
            }
            _exit(3);  // never reached while the parent is reading: no gtest teardown in the child
        }
        // The parent has to give up its own writing end. Otherwise the pipe would never report its
        // end after the kill, and the loop that drains it would wait for ever.
        close(fds[1]);

        // At least one acknowledgement is awaited, so the file exists before the kill and there is
        // a value to compare with.
        int wanted = std::uniform_int_distribution<int>(1, 40)(random);
        int last = 0;
        for (int seen = 0; seen < wanted;) {
            int value = 0;
            ssize_t n = read(fds[0], &value, sizeof value);
            if (n == sizeof value) {
                last = value;
                ++seen;
            } else if (n <= 0) {
                // The pipe ended or failed before the wanted count. The check of the exit status
                // below then says how the writer stopped.
                break;
            }
        }
        // A wait of up to 3 milliseconds lets the writer go on, so the kill lands at a different
        // stage of a write in each round.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A writer that left its loop would end with code 3 and not by the signal, and the round
        // would then have tested nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own: " << status;
        // Acknowledgements already in the pipe were writes that had returned before the kill.
        for (int value = 0; read(fds[0], &value, sizeof value) == sizeof value;) last = value;
        close(fds[0]);
        // A value above the base proves that this round's writer finished at least one commit.
        ASSERT_GT(last, base);

        std::string bytes;
        {
            // The bytes are read before a store is opened here, because opening would move a
            // broken file aside and hide the evidence.
            std::ifstream in(dir / "prefs.json", std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            bytes = s.str();
        }
        ASSERT_TRUE(nlohmann::json::accept(bytes)) << "a broken file after the kill:\n" << bytes.substr(0, 200);

        LogCapture caught;
        PreferenceStore store(dir.string());
        int stored = store.GetInt("k", -1);
        // The writer can die after the new file is in place but before it sends the number. If
        // 3000017 was acknowledged last, 3000018 is therefore also right, while anything older
        // means a lost commit.
        EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", last acknowledged " << last;
        // The long text is in each write, so a file cut short or mixed from two writes would not
        // give it back whole.
        EXPECT_EQ(store.GetString("pad"), pad);
        EXPECT_EQ(caught.Count(LogLevel::Error, "prefs.json"), 0);
        // The child was reaped by waitpid above, so its process id is dead by now and opening the
        // store could clear its file.
        EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.tmp-").empty()) << "the killed writer's temporary file is cleared";
        EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.corrupt-").empty());
    }
}
