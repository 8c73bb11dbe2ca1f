// Paths into the special folders on each platform, plain and in the loader's address form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SingletonReset.h"
#include "framework/AssetPathManager.h"

using VantorFramework::AssetPathManager;

namespace {
// Asks the path manager the same questions under seven platform values, then checks separately how
// its default data folder is chosen. The fixture fixes the three root folders before each test
// body, so expected paths can be spelled out in full. The platform test changes only the engine's
// platform field between rounds and compares each answer with that platform's row. The defaults
// test works on environment variables alone and puts them back at its end.
class AssetPathManagerTest : public SingletonReset {
protected:
    AssetPathManagerTest() {
        paths.SetStreamingAssetsPath("/game/StreamingAssets");
        paths.SetPersistentDataPath("/data");
        paths.SetTemporaryCachePath("/cache");
    }
    // Initialised before the constructor body runs, which is why the body can already use it
    // although it is declared below.
    AssetPathManager& paths = AssetPathManager::Instance();
};

// Has no default label, so a compiler can warn when an enumerator is added without a name here;
// the "?" is reached only by a value that no case lists.
const char* Name(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::LinuxPlayer: return "Linux";
        case RuntimePlatform::WindowsPlayer: return "Windows";
        case RuntimePlatform::OSXPlayer: return "macOS";
        case RuntimePlatform::WindowsEditor: return "Windows editor";
        case RuntimePlatform::OSXEditor: return "macOS editor";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "iOS";
        case RuntimePlatform::WebGLPlayer: return "web";
    }
    return "?";
}
}  // namespace

TEST_F(AssetPathManagerTest, PathsOnEveryPlatform) {
    struct Case {
        RuntimePlatform platform;
        const char* streamForLoader;
        const char* persistentForLoader;
        const char* persistentUseFile;
    };
    for (Case c : {
             Case{RuntimePlatform::Android, "/game/StreamingAssets/levels.dat", "file:/data/prefs.json", "/data//prefs.json"},
             Case{RuntimePlatform::IPhonePlayer, "file:////game/StreamingAssets/levels.dat", "file:////data/prefs.json", "/data/prefs.json"},
             Case{RuntimePlatform::OSXEditor, "file:////game/StreamingAssets/levels.dat", "file:////data/prefs.json", "/data/prefs.json"},
             Case{RuntimePlatform::WindowsEditor, "/game/StreamingAssets/levels.dat", "file://data/prefs.json", "/data//prefs.json"},
             Case{RuntimePlatform::LinuxPlayer, "/game/StreamingAssets/levels.dat", "file://data/prefs.json", "/data//prefs.json"},
             Case{RuntimePlatform::OSXPlayer, "/game/StreamingAssets/levels.dat", "file://data/prefs.json", "/data//prefs.json"},
             Case{RuntimePlatform::WebGLPlayer, "/game/StreamingAssets/levels.dat", "file://data/prefs.json", "/data//prefs.json"},
         }) {
        SCOPED_TRACE(Name(c.platform));
        // The same manager is asked in every round, so the answers can follow this field only if
        // it is read at the time of the call.
        App().GetEngine().App().platform = c.platform;
        EXPECT_EQ(paths.GetStreamAssetDataPath("levels.dat", true), c.streamForLoader);
        // Without the loader flag the platform makes no difference, hence a literal here and not a
        // column.
        EXPECT_EQ(paths.GetStreamAssetDataPath("levels.dat"), "/game/StreamingAssets/levels.dat");
        EXPECT_EQ(paths.GetPersistentDataPath("prefs.json", true), c.persistentForLoader);
        EXPECT_EQ(paths.GetPersistentDataPath("prefs.json", true, true), c.persistentForLoader);  // useFile only matters without forLoader
        EXPECT_EQ(paths.GetPersistentDataPath("prefs.json"), "/data/prefs.json");
        EXPECT_EQ(paths.GetPersistentDataPath("prefs.json", false, true), c.persistentUseFile);
        EXPECT_EQ(paths.GetTemporaryCachePath("x.tmp"), "/cache/x.tmp");
    }
}

TEST(AssetPathManagerDefaults, DataFolderFollowsXdgDataHome) {
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // An unset variable and an empty one both leave savedXdg empty; this flag tells them apart for
    // the restore.
    bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(AssetPathManager::DefaultDataFolder(), "/xdg/pagoda");
    // An empty value counts as unset: the folder comes from HOME plus .local/share, not from a
    // path starting at "/pagoda".
    setenv("XDG_DATA_HOME", "", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(AssetPathManager::DefaultDataFolder(), "/home/player/.local/share/pagoda");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(AssetPathManager::DefaultDataFolder(), "/home/player/.local/share/pagoda");

    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (hadXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}
