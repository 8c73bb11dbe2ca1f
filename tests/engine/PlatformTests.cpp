// The file loader's frame rule and errors, input events into frame state, the random stream, the log.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>

#include "EngineTest.h"
#include "engine/Clock.h"
#include "engine/FileLoader.h"
#include "engine/Random.h"
#include "engine/RegularFile.h"

namespace {
class PlatformTest : public EngineTest {
protected:
    // Runs frames until the request is done or the limit of 5.0 is used up. It returns in both
    // cases, so a caller that depends on completion has to check `done` itself.
    std::shared_ptr<FileRequest> LoadAndWait(const std::string& path) {
        auto request = App().GetEngine().Files().Load(path);
        App().StepUntil([&] { return request->done; }, 5.0);
        return request;
    }
};
}  // namespace

TEST_F(PlatformTest, LoadCompletesOnTheMainThreadInALaterFrame) {
    std::string path = TempDir() + "/levels.dat";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loader is asked for it.
    std::ofstream(path) << "level_1|level_2";
    auto request = App().GetEngine().Files().Load("file://" + path);
    // No frame has run since the call, so a loader that read the file directly inside Load would
    // fail here.
    EXPECT_FALSE(request->done) << "never done in the frame that asked";
    App().StepUntil([&] { return request->done; }, 5.0);
    ASSERT_TRUE(request->done);
    EXPECT_FALSE(request->HasError());
    EXPECT_EQ(request->text, "level_1|level_2");
}

TEST_F(PlatformTest, LoadOfAMissingFileReportsAnErrorNamingThePath) {
    std::string path = TempDir() + "/level_404.dat";
    // The path is given without the file scheme here, and the error has to name it in the same
    // form.
    auto request = LoadAndWait(path);
    ASSERT_TRUE(request->done);
    EXPECT_TRUE(request->HasError());
    EXPECT_NE(request->error.find(path), std::string::npos) << request->error;
    EXPECT_TRUE(request->text.empty());
}

// A level file or index a user swapped for something else: once a folder read as "unexpected end
// of input", a pipe hung the loader and /dev/zero filled the memory.
TEST_F(PlatformTest, WhatIsNoFileIsRefusedAtOnceSayingWhatItIs) {
    const std::string dir = TempDir();
    // Opening a pipe for reading normally blocks until a writer appears, and this one never gets a
    // writer. The loader has to find out what the path is before it opens it that way.
    ASSERT_EQ(mkfifo((dir + "/pipe.dat").c_str(), 0644), 0);
    std::filesystem::create_directory(dir + "/folder.dat");
    std::ofstream(dir + "/big.dat") << "level_1";
    // Extends the short file with zeros to one byte over the cap, the smallest size that must be
    // refused, without writing the content out.
    std::filesystem::resize_file(dir + "/big.dat", RegularFile::DATA_CAP + 1);
    const std::pair<std::string, std::string> cases[] = {
        {dir + "/folder.dat", dir + "/folder.dat is a directory, not a file"},
        {dir + "/pipe.dat", dir + "/pipe.dat is a named pipe, not a file"},
        {"/dev/zero", "/dev/zero is a device, not a file"},
        {dir + "/big.dat", "more than the 4 MiB a file may have"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        auto request = LoadAndWait("file://" + path);
        // Checked before the message, because a loader stuck on one of these paths would only run
        // into the time limit.
        ASSERT_TRUE(request->done) << "the loader answered";
        EXPECT_NE(request->error.find(message), std::string::npos) << request->error;
        EXPECT_TRUE(request->text.empty());
    }
    // Loaded after the four refusals by the same loader, so a worker blocked by any of them would
    // show here.
    std::ofstream(dir + "/good.dat") << "level_1|level_2";
    EXPECT_EQ(LoadAndWait(dir + "/good.dat")->text, "level_1|level_2") << "the loader goes on";
}

TEST(FileLoaderAddress, LoaderAddressFormsBecomePaths) {
    EXPECT_EQ(FileLoader::ToFilePath("file:///data/a.dat"), "/data/a.dat");
    EXPECT_EQ(FileLoader::ToFilePath("file:/data/a.dat"), "/data/a.dat");
    EXPECT_EQ(FileLoader::ToFilePath("/data/a.dat"), "/data/a.dat");
}

// Pushed events take effect in the next Frame. Each step pushes at most one change and then runs
// frames, to separate what lasts one frame from what is held.
TEST_F(PlatformTest, InputEventsBecomeThisFramesState) {
    App().Push(InputEvent::MouseDown({10, 20}));
    App().Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(10, 20));
    App().Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a press lasts one frame";
    EXPECT_TRUE(Input::GetMouseButton(0));
    App().Push(InputEvent::MouseUp({12, 20}));
    App().Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // The 3 is the finger's id, while GetTouch takes an index into the current touches. The only
    // touch is therefore read at index 0.
    App().Push(InputEvent::TouchDown({5, 5}, 3));
    App().Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    App().Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    App().Push(InputEvent::TouchMove({9, 5}, 3));
    App().Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The movement since the frame before: (9, 5) - (5, 5) = (4, 0).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, 0));
    App().Push(InputEvent::TouchUp({9, 5}, 3));
    App().Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A lifted finger stays in the list for the one frame that reports Ended, and is gone in the
    // next.
    App().Frame();
    EXPECT_EQ(Input::TouchCount(), 0);

    App().Push(InputEvent::KeyDown(Key::H));
    App().Push(InputEvent::KeyDown(Key::H));  // key repeat is not a second press
    App().Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::H));
    App().Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::H));
    EXPECT_TRUE(Input::GetKey(Key::H));
}

TEST(RandomStream, RangesAndReproducibility) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) first.push_back(Random::Range(0, 6));
    // The same seed must replay the same 200 values, so the second loop compares position by
    // position.
    Random::InitState(42);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(Random::Range(0, 6), first[i]);
    // The chance that a given one of six even values is absent from 200 draws is (5/6)^200, about
    // 1.5e-16. The fixed seed also makes the outcome the same in every run.
    std::set<int> seen(first.begin(), first.end());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5})) << "the upper end is excluded, every other value occurs";
    // An empty range and a reversed one both give back the first argument.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // The width of this range is 4294967295, which does not fit in an int.
    EXPECT_GE(Random::Range(INT_MIN, INT_MAX), INT_MIN);
}

TEST(RandomStream, FixedSeedMakesEveryLevelDealTheSame) {
    // A constant tick source makes the seed predictable when no fixed one is set.
    Clock::SetTickSource([] { return 777; });
    Random::SetFixedSeed(std::nullopt);
    EXPECT_EQ(Random::SeedForLevel(), 777u) << "without a fixed seed: the tick count";
    Random::SetFixedSeed(9);
    EXPECT_EQ(Random::SeedForLevel(), 9u);
    // SeedForLevel also restarts the stream, so this is the first value after seed 9. The extra
    // draw below moves the stream on, and seeding again must bring the same first value back.
    int a = Random::Range(0, 1000000);
    Random::Range(0, 10);
    Random::SeedForLevel();
    EXPECT_EQ(Random::Range(0, 1000000), a);
    // The seed and the tick source are static state, so both are put back for the tests that
    // follow.
    Random::SetFixedSeed(std::nullopt);
    Clock::Reset();
}

TEST(LogLines, ColourTagsAreShownAsTerminalColoursOrStripped) {
    EXPECT_EQ(Log::StripColorTags("<color=red>x</color> and <color=#ff00aa>y</color>"), "x and y");
    // In the terminal sequences, 31 selects red and 0 ends the colour.
    EXPECT_EQ(Log::ToAnsi("<color=red>x</color>"), "\033[31mx\033[0m");
}

TEST_F(PlatformTest, DisabledLogDropsInformationButKeepsErrors) {
    Log::SetEnabled(false);
    Log::Info("quiet");
    Log::Warning("quieter");
    Log::Error("loud");
    // Switched on again before the checks, so that later tests log as usual.
    Log::SetEnabled(true);
    // "quiet" is also a part of "quieter", so this one check covers both the information and the
    // warning.
    EXPECT_FALSE(log.Contains("quiet"));
    EXPECT_TRUE(log.Contains("loud"));
}

TEST_F(PlatformTest, LogFileGetsPlainLines) {
    std::string path = TempDir() + "/pagoda.log";
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Info("<color=green>ready</color>");
    Log::OpenFile("");
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    // The file gets the text without its tags and without terminal sequences.
    EXPECT_EQ(line, "ready");
}

TEST_F(PlatformTest, StepCountsWholeFramesOfTheFixedStep) {
    struct Case {
        double seconds;
        int frames;
    };
    // Half a second gives 50 frames, so one step is 0.01. A part of a step counts as a whole one:
    // 0.001 gives 1 frame and 0.015 gives 2, while 0 gives none.
    for (Case c : {Case{0.5, 50}, Case{2.25, 225}, Case{0.001, 1}, Case{0.015, 2}, Case{0, 0}}) EXPECT_EQ(App().Step(c.seconds), c.frames) << c.seconds;
}
