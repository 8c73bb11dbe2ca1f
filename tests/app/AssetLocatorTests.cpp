// Finding the game's files at run time: the search order, a named folder that does not hold them,
// and the message listing every folder looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AssetLocator.h"

namespace fs = std::filesystem;

namespace {

// Each test works on real files in a folder tree of its own, so the locator is judged on what it
// finds on disk.
class AssetLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed is shared by the tests of one run; the test's name is what keeps two of them
        // running side by side out of each other's folder.
        _root = fs::temp_directory_path() / ("pagoda-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short never reached TearDown, and a file it left could fill a gap
        // that a test made on purpose.
        fs::remove_all(_root);
        fs::create_directories(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    // A complete copy of the game's files under `folder`, or one that lacks `missing`.
    std::string GameFiles(const std::string& folder, const std::string& missing = "") {
        for (const char* file : {"StreamingAssets/levels.dat", "config/game.json", "Resources/Prefabs/Board/ObjectPool.json",
                                 "Resources/Faces/0.png"}) {
            // The match is on the exact spelling: a `missing` that differs from the list skips
            // nothing and leaves a complete copy.
            if (file == missing) continue;
            fs::path path = _root / folder / file;
            fs::create_directories(path.parent_path());
            // The stream is a temporary, so the file is closed and on disk before the next
            // statement.
            std::ofstream(path) << "x";
        }
        return (_root / folder).string();
    }
    // Names a folder without creating it, which is how the tests get places that don't exist.
    std::string Path(const std::string& folder) const { return (_root / folder).string(); }

    fs::path _root;
};

}  // namespace

TEST_F(AssetLocatorTest, TakesTheFirstFolderThatHoldsTheGameInTheSearchOrder) {
    struct Case {
        const char* name;
        AssetSearch search;
        std::string expected;
    };
    // The six copies exist together through all the cases, so a folder wins by its rank and not by
    // being the sole one there.
    std::string option = GameFiles("option"), env = GameFiles("env"), prefix = GameFiles("prefix/share/pagoda");
    std::string beside = GameFiles("tree/share/pagoda"), archive = GameFiles("archive/assets"), xdg = GameFiles("xdg/pagoda");
    // Each row takes away the previous winner. The program's folder "tree/src" leads to
    // "tree/share/pagoda" and "archive" to "archive/assets"; an XDG entry gets "pagoda" appended,
    // while the prefix is given as the game's folder itself.
    const Case cases[] = {
        {"the option first", {option, env, Path("tree/src"), prefix, {Path("xdg")}}, option},
        {"then the environment", {"", env, Path("tree/src"), prefix, {Path("xdg")}}, env},
        {"then a build tree's staged copy", {"", "", Path("tree/src"), prefix, {Path("xdg")}}, beside},
        {"or an unpacked archive's", {"", "", Path("archive"), prefix, {Path("xdg")}}, archive},
        {"then the install prefix", {"", "", Path("nowhere/bin"), prefix, {Path("xdg")}}, prefix},
        {"then the XDG data dirs", {"", "", Path("nowhere/bin"), Path("nothing"), {Path("empty"), Path("xdg")}}, xdg},
    };
    // The expected path is normalised but the result is not, so Find must itself resolve a ".." it
    // went through.
    for (const Case& c : cases) EXPECT_EQ(AssetLocator::Find(c.search), fs::path(c.expected).lexically_normal().string()) << c.name;
}

TEST_F(AssetLocatorTest, AFolderWithoutTheGeneratedArtOrTheLevelsDoesNotCount) {
    EXPECT_TRUE(AssetLocator::HoldsGameFiles(GameFiles("whole")));
    EXPECT_FALSE(AssetLocator::HoldsGameFiles(GameFiles("no-art", "Resources/Faces/0.png")));
    EXPECT_FALSE(AssetLocator::HoldsGameFiles(GameFiles("no-levels", "StreamingAssets/levels.dat")));
    // A directory stands where levels.dat belongs. The next call skips that name and writes the
    // other three files, so the directory is the one thing wrong.
    fs::create_directories(Path("dir-as-file/StreamingAssets/levels.dat"));
    GameFiles("dir-as-file", "StreamingAssets/levels.dat");
    EXPECT_FALSE(AssetLocator::HoldsGameFiles(Path("dir-as-file")));
}

TEST_F(AssetLocatorTest, ANamedFolderThatLacksTheGameIsAnErrorNotAFallThrough) {
    std::string prefix = GameFiles("prefix");
    // The wrong folder is named first by the option, then by the environment. The prefix holds a
    // complete copy, so a search that fell through would succeed and reach ADD_FAILURE.
    for (AssetSearch search : {AssetSearch{Path("wrong"), "", "", prefix, {}}, AssetSearch{"", Path("wrong"), "", prefix, {}}}) {
        try {
            AssetLocator::Find(search);
            ADD_FAILURE() << "a named folder without the game's files was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(Path("wrong")), std::string::npos) << e.what();
        }
    }
}

TEST_F(AssetLocatorTest, NothingFoundListsEveryFolderLookedAt) {
    // None of these folders is created. The expected names come from Candidates, so the check
    // follows the search order if it changes.
    AssetSearch search{"", "", Path("tree/bin"), Path("prefix"), {Path("a"), Path("b")}};
    try {
        AssetLocator::Find(search);
        FAIL() << "found game files where there are none";
    } catch (const std::runtime_error& e) {
        std::string message = e.what();
        for (const AssetLocator::Candidate& c : AssetLocator::Candidates(search))
            EXPECT_NE(message.find(c.folder), std::string::npos) << c.folder << " missing from: " << message;
        // The message must also name the option with which the player can point to the files.
        EXPECT_NE(message.find("--assets-dir"), std::string::npos);
    }
}
