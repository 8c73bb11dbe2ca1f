// The command-line run: a headless run prepares the data folder and reports its frames; the
// windowed and screenshot runs say what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SingletonReset.h"
#include "app/GameApp.h"

namespace {
class GameAppTest : public SingletonReset {
protected:
    GameOptions Options() {
        GameOptions o;
        o.dataDir = TempDir() + "/data/pagoda";
        o.assetsDir = PAGODA_SOURCE_DIR "/assets";
        return o;
    }
    std::ostringstream out, err;
};
}  // namespace

TEST_F(GameAppTest, HeadlessRunTicksForTheAskedTimeAndPreparesTheDataFolder) {
    GameOptions o = Options();
    o.headless = true;
    o.after = 0.5;
    o.level = 3;
    o.seed = 99;
    EXPECT_EQ(GameApp(o).Run(out, err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::is_directory(o.dataDir));
    EXPECT_TRUE(std::filesystem::exists(o.dataDir + "/pagoda.log"));
    std::string summary = out.str();
    EXPECT_NE(summary.find("ran 50 frames"), std::string::npos) << summary;  // 0.5 s at the game's 100 fps
    EXPECT_NE(summary.find("level 3"), std::string::npos) << summary;
    EXPECT_NE(summary.find("seed 99"), std::string::npos) << summary;
    EXPECT_EQ(summary.find('\n'), summary.size() - 1);  // one line
    EXPECT_EQ(err.str(), "");
}

TEST_F(GameAppTest, WithoutHeadlessItSaysThereIsNoWindowAndRunsTwoSeconds) {
    GameOptions o = Options();
    o.after = 0.1;  // ignored: the fallback run has its own length
    EXPECT_EQ(GameApp(o).Run(out, err), 0);
    EXPECT_NE(err.str().find("windowed backend is not built yet"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("ran 200 frames"), std::string::npos) << out.str();
}

TEST_F(GameAppTest, ScreenshotNeedsTheSdlBackend) {
    GameOptions o = Options();
    o.headless = true;
    o.screenshot = TempDir() + "/shot.png";
    EXPECT_EQ(GameApp(o).Run(out, err), GameApp::kExitNoScreenshot);
    EXPECT_NE(err.str().find("SDL backend"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(*o.screenshot));
    EXPECT_FALSE(std::filesystem::exists(o.dataDir));  // nothing was prepared
}

TEST_F(GameAppTest, AnUncreatableDataFolderIsReported) {
    GameOptions o = Options();
    o.headless = true;
    std::ofstream(TempDir() + "/file") << "x";
    o.dataDir = TempDir() + "/file/pagoda";  // under a plain file
    EXPECT_EQ(GameApp(o).Run(out, err), 1);
    EXPECT_NE(err.str().find("cannot create the data folder"), std::string::npos) << err.str();
}
