// File services: tables written and read back, content text split only at CR LF, the streaming
// asset load (success, and the error reaching the log or an awaiting routine), text and bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "SingletonReset.h"
#include "framework/DocumentAccessor.h"

using VantorFramework::DocumentAccessor;
using Table = DocumentAccessor::Table;
using Row = std::vector<std::string>;

namespace {
// Exercises the file services on real files in a temporary folder: key and row tables, streaming
// loads, and plain text or bytes. Tests write a file with the fixture's helpers, call the
// accessor, and compare either the rows or the raw bytes on disk. Streaming loads are routines, so
// they need a component to run on, which is the sole purpose of this empty class, and frames have
// to be run until the loader's thread has delivered.
class Host : public Component {};

class DocumentAccessorTest : public SingletonReset {
protected:
    std::string PathOf(const std::string& name) { return TempDir() + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = PathOf(name);
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the path is returned. Binary mode keeps CR LF as written.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Drops the keys but loses nothing where a row carries its key as its first field; the order
    // is the table's own.
    static std::vector<Row> Rows(const Table& t) {
        std::vector<Row> rows;
        for (auto& [key, row] : t) rows.push_back(row);
        return rows;
    }
    /// Frames until `condition` holds. The loader reads on a real thread, so frames are paced in
    /// wall time (a millisecond apart, up to ten seconds) instead of game time.
    template <class Condition>
    bool FramesUntil(Condition condition) {
        // A steady clock, so that a change of the system time can neither cut the wait short nor
        // extend it.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            // Giving up returns false, so a load that never finishes fails the test and does not
            // hang it.
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            App().Frame();
        }
        return true;
    }
    // Created anew with each fixture, so routines of one test do not share a host with those of
    // another.
    Host* host = GetScene().CreateNode("host")->AddComponent<Host>();
};
}  // namespace

// ---------------------------------------------------------------------------------------------
// Tables

TEST_F(DocumentAccessorTest, SavedTableReadsBackWithTheSameRowsInOrder) {
    struct Case {
        const char* identifier;
        std::vector<Row> rows;
    };
    for (const Case& c : {
             // Covers uneven rows: three fields, an empty second field that must survive as
             // "empty=", and a lone key with no separator. In the next case "=" is ordinary text,
             // because the separator there is "|".
             Case{"=", {{"volume", "0.5"}, {"name", "Ada", "extra"}, {"empty", ""}, {"alone"}}},
             Case{"|", {{"1", "2", "3"}, {"b", "x=y"}}},
         }) {
        SCOPED_TRACE(c.identifier);
        Table table;
        // The row is stored whole, key included, under its first field.
        for (const Row& r : c.rows) table.Add(r[0], r);
        std::string path = PathOf("table.txt");
        DocumentAccessor::SaveText(table, path, std::nullopt, c.identifier);
        // The false marks the first argument as a path; with true it would be taken as the content
        // itself.
        EXPECT_EQ(Rows(DocumentAccessor::OpenText(path, false, c.identifier)), c.rows);
    }
}

TEST_F(DocumentAccessorTest, SaveTextReplacesTheFileAndPutsTheAppendedLineFirst) {
    // Neither old key occurs in the new table, so any merging with the previous content would
    // show.
    std::string path = Write("table.txt", "old=1\nolder=2\n");
    Table table;
    table.Add("k", {"k", "v"});
    DocumentAccessor::SaveText(table, path, std::string("# header"));
    EXPECT_EQ(Contents(path), "# header\nk=v\n\n");  // WriteFile adds its own line break
}

TEST_F(DocumentAccessorTest, ContentTextSplitsOnlyAtCrLf) {
    struct Case {
        const char* text;
        std::vector<Row> rows;
    };
    for (const Case& c : {
             // Without CR LF the whole text is one line, cut only at "=": the fields are a,
             // "1\nb", "2\nc" and 3. In the case after it, the blank line and the final CR LF add
             // no rows.
             Case{"a=1\nb=2\nc=3", {{"a", "1\nb", "2\nc", "3"}}},  // bare LF: one row
             Case{"a=1\r\nb=2\r\n\r\nc=3\r\n", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
             Case{"a=1\r\nb=2\r\na=9", {{"a", "9"}, {"b", "2"}}},  // a later row replaces, in its first place
             Case{"", {}},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Rows(DocumentAccessor::OpenText(c.text, true)), c.rows);
    }
}

TEST_F(DocumentAccessorTest, FileLinesEndAtAnyLineBreakAndRepeatsAskTheCondition) {
    // Mixes CR LF, LF, a blank line and a lone CR. The byte order mark in front must not become
    // part of the first key. The literal is split after it because "a" is a hex digit and would
    // otherwise be read into the escape.
    std::string path = Write("rows.txt", "\xEF\xBB\xBF" "a=1\r\nb=2\n\na=3\rc=4");
    // By default the later row wins but keeps the place of the first: a=3 stands ahead of b.
    EXPECT_EQ(Rows(DocumentAccessor::OpenText(path)), (std::vector<Row>{{"a", "3"}, {"b", "2"}, {"c", "4"}}));

    std::vector<Row> asked;
    // Holds a reference to the local `asked`, so it must not be called once this test has
    // returned.
    DocumentAccessor::ReadTextAdditionalCondition() = [&asked](const Row& row, const Table& table) {
        asked.push_back(row);
        return table.Count() > 5;  // never, here: the first row of a key stays
    };
    EXPECT_EQ(Rows(DocumentAccessor::OpenText(path)), (std::vector<Row>{{"a", "1"}, {"b", "2"}, {"c", "4"}}));
    // Asked once, with the newcomer a=3: rows whose key is new go in without a question.
    EXPECT_EQ(asked, (std::vector<Row>{{"a", "3"}}));
}

TEST_F(DocumentAccessorTest, TableFailuresPropagate) {
    EXPECT_THROW(DocumentAccessor::OpenText(PathOf("missing.txt")), std::runtime_error);
    EXPECT_THROW(DocumentAccessor::OpenText("a=b", true, ""), std::invalid_argument);
    // The missing parent folders are not created; the save fails instead.
    EXPECT_THROW(DocumentAccessor::SaveText(Table{}, PathOf("no/such/folder/t.txt")), std::runtime_error);
}

// ---------------------------------------------------------------------------------------------
// Streaming assets

TEST_F(DocumentAccessorTest, StreamingAssetLoadHandsTheTextOverInALaterFrame) {
    std::string path = Write("levels.dat", "1|2|3");
    std::vector<std::string> texts;
    // Starts below any frame number, so the later check that it is above 0 also proves that it was
    // set.
    long long calledIn = -1;
    auto handle = host->StartRoutine(DocumentAccessor::Instance().LoadStreamingAsset("file://" + path, [&](const std::string& text) {
        texts.push_back(text);
        calledIn = Time::FrameCount();
    }));
    // Starting the routine must not deliver the text by itself, however fast the read is.
    EXPECT_TRUE(texts.empty());
    ASSERT_TRUE(FramesUntil([&] { return !texts.empty(); }));
    EXPECT_EQ(texts, (std::vector<std::string>{"1|2|3"}));
    EXPECT_GT(calledIn, 0);
    EXPECT_TRUE(handle.IsRunning());  // it yields once more after the callback
    App().Frame();
    EXPECT_FALSE(handle.IsRunning());
    // The additional frame ends the routine without calling back a second time.
    EXPECT_EQ(texts.size(), 1u);
}

TEST_F(DocumentAccessorTest, StreamingAssetErrorSkipsTheCallbackAndIsLogged) {
    std::string path = PathOf("level_404.dat");
    bool called = false;
    auto handle = host->StartRoutine(DocumentAccessor::Instance().LoadStreamingAsset(path, [&](const std::string&) { called = true; }));
    // Waits for the routine to end, since the callback is not expected and waiting for it would
    // run into the time limit.
    ASSERT_TRUE(FramesUntil([&] { return !handle.IsRunning(); }));
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count(LogLevel::Error, path), 1) << ::testing::PrintToString(log.Lines());
}

TEST_F(DocumentAccessorTest, StreamingAssetErrorReachesAnAwaitingRoutine) {
    std::string path = PathOf("level_404.dat");
    std::string caught;
    bool called = false;
    // The lambda captures nothing because its closure is gone after this statement while the
    // routine runs on. The path is copied into the routine, and the two references point to locals
    // of the test that outlast the wait.
    host->StartRoutine([](std::string p, std::string& out, bool& calledFlag) -> Routine {
        try {
            // The load's exception comes out of this co_await, so an ordinary try block around it
            // is enough.
            co_await DocumentAccessor::Instance().LoadStreamingAsset(p, [&calledFlag](const std::string&) { calledFlag = true; });
        } catch (const std::runtime_error& e) {
            out = e.what();
        }
    }(path, caught, called));
    ASSERT_TRUE(FramesUntil([&] { return !caught.empty(); }));
    EXPECT_NE(caught.find(path), std::string::npos) << caught;
    EXPECT_NE(caught.find("cannot open"), std::string::npos) << caught;  // the loader's own reason
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count(LogLevel::Error, "routine failed"), 0);  // handled by the caller, not logged
}

// ---------------------------------------------------------------------------------------------
// Text and bytes

TEST_F(DocumentAccessorTest, ReadFileOfAMissingFileLogsAndGivesEmptyText) {
    std::string path = PathOf("nothing.txt");
    // A missing file gives an empty text, not nullopt, and is logged only as information; nullopt
    // is kept for a failed read, as tested further down.
    EXPECT_EQ(DocumentAccessor::ReadFile(path), std::optional<std::string>(""));
    EXPECT_EQ(log.Count(LogLevel::Info, "文件不存在:" + path), 1);
}

TEST_F(DocumentAccessorTest, ReadFileByPlatform) {
    std::string path = Write("text.txt", "a\r\nb\nc");
    struct Case {
        RuntimePlatform platform;
        const char* text;
    };
    // Two behaviours: Android and the Windows editor return the text untouched, while Linux and
    // iOS turn each line ending into LF and end the last line too, so "a\r\nb\nc" becomes
    // "a\nb\nc\n".
    for (Case c : {Case{RuntimePlatform::Android, "a\r\nb\nc"}, Case{RuntimePlatform::WindowsEditor, "a\r\nb\nc"},
                   Case{RuntimePlatform::LinuxPlayer, "a\nb\nc\n"}, Case{RuntimePlatform::IPhonePlayer, "a\nb\nc\n"}}) {
        App().GetEngine().App().platform = c.platform;
        EXPECT_EQ(DocumentAccessor::ReadFile(path), std::optional<std::string>(c.text));
    }
}

TEST_F(DocumentAccessorTest, ReadFileFailureMidwayByPlatform) {
    // A file that exists but cannot be read: the process's own memory file fails at offset 0.
    const std::string path = "/proc/self/mem";
    // The proc file system is specific to Linux, so elsewhere the test is skipped and not failed.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path << " here";
    App().GetEngine().App().platform = RuntimePlatform::Android;
    EXPECT_EQ(DocumentAccessor::ReadFile(path), std::nullopt);
    // Checked before the platform changes, so the line counted here can only come from the Android
    // read.
    EXPECT_EQ(log.Count(LogLevel::Error, "File.ReadAllText error " + path + "  "), 1);
    App().GetEngine().App().platform = RuntimePlatform::LinuxPlayer;
    // The same failing file gives an empty text on this platform, so a caller cannot tell it from
    // an empty file by the result.
    EXPECT_EQ(DocumentAccessor::ReadFile(path), std::optional<std::string>(""));
}

TEST_F(DocumentAccessorTest, WriteFileEndsTheTextWithALineBreakAndTruncates) {
    // Longer than the new text on purpose: without truncation its tail would remain after "new\n".
    std::string path = Write("out.txt", "a much longer old content");
    DocumentAccessor::WriteFile("new", path);
    EXPECT_EQ(Contents(path), "new\n");
    EXPECT_THROW(DocumentAccessor::WriteFile("x", PathOf("no/such/folder/out.txt")), std::runtime_error);
}

TEST_F(DocumentAccessorTest, SaveAsset2LocalFileWritesThePrefixAndChecksTheLength) {
    // Includes a zero byte and 0xFF, which treating the data as text could cut short or alter.
    std::vector<std::uint8_t> bytes{0x00, 0xFF, 0x10, 0x20};
    std::string path = Write("asset.bin", "previous");
    DocumentAccessor::Instance().SaveAsset2LocalFile(path, bytes, 3);
    // The length is given explicitly because the literal begins with a zero byte and would
    // otherwise make an empty string.
    EXPECT_EQ(Contents(path), std::string("\x00\xFF\x10", 3));

    // One more than the four bytes available, and a negative length.
    for (int bad : {5, -1}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DocumentAccessor::Instance().SaveAsset2LocalFile(path, bytes, bad), std::out_of_range);
        EXPECT_EQ(Contents(path), std::string("\x00\xFF\x10", 3));  // checked before the file is touched
    }
    // Zero is a valid length: the file is emptied, not left as it was.
    DocumentAccessor::Instance().SaveAsset2LocalFile(path, bytes, 0);
    EXPECT_EQ(Contents(path), "");
}
