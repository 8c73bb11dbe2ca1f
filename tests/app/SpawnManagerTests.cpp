// The game's pool facade: nothing until the first spawn, which installs the pool; objects go back
// under the pool's node and come out again; an install failure reaches the caller and is retried.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "SingletonReset.h"
#include "board/SpawnManager.h"
#include "engine/Resources.h"
#include "framework/SpawnManager.h"

namespace {
// Gives each test a temporary resource root holding two board templates, "-1" and "-2", so spawns
// load from files written here. The base class comes up first, then the facade reference is bound,
// and only then does the constructor body write the templates, so nothing may be spawned before
// that body ends.
class SpawnFacadeTest : public SingletonReset {
protected:
    SpawnFacadeTest() {
        auto folder = std::filesystem::path(TempDir()) / "Prefabs" / "Board";
        // An output stream does not create missing folders, so without this the two templates
        // would silently not be written.
        std::filesystem::create_directories(folder);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before any test reads it.
        std::ofstream(folder / "-1.json") << R"({"name": "-1"})";
        std::ofstream(folder / "-2.json") << R"({"name": "-2"})";
        Resources::Reset();
        Resources::AddRoot(TempDir());
    }
    ~SpawnFacadeTest() override { Resources::Reset(); }
    SpawnManager& facade = SpawnManager::Instance();
};
}  // namespace

TEST_F(SpawnFacadeTest, FirstSpawnInstallsThePool) {
    EXPECT_FALSE(facade.IsInit());
    EXPECT_EQ(GetScene().FindObjectOfType<ObjectPool>(true), nullptr);

    Node* tile = facade.SpawnObject(SpwanType::BaseCards, "-1");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(facade.IsInit());
    ObjectPool* pool = GetScene().FindObjectOfType<ObjectPool>(true);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(VantorFramework::VantorPool::SpawnManager::Instance().Pool(), pool);
    EXPECT_EQ(tile->Name(), "-1");
    EXPECT_TRUE(tile->ActiveInHierarchy());

    facade.SpawnObject(SpwanType::Effect, "-2");
    EXPECT_EQ(GetScene().FindObjectsOfType<ObjectPool>(true).size(), 1u);  // installed once
}

TEST_F(SpawnFacadeTest, DespawnedObjectsWaitUnderThePoolAndComeBack) {
    Node* tile = facade.SpawnObject(SpwanType::BaseCards, "-1");
    ObjectPool* pool = GetScene().FindObjectOfType<ObjectPool>(true);
    facade.DespawnObject(tile);
    EXPECT_EQ(tile->Parent(), &pool->GetNode());
    EXPECT_FALSE(tile->ActiveSelf());
    EXPECT_EQ(pool->FreeCount("-1"), 1u);

    // The free count for "-1" was 1, so this spawn takes the waiting node, and the one below finds
    // none left and must return a different node.
    EXPECT_EQ(facade.SpawnObject(SpwanType::Image, "-1"), tile);  // whatever the type, the template decides
    EXPECT_TRUE(tile->ActiveSelf());
    EXPECT_NE(facade.SpawnObject(SpwanType::BaseCards, "-1"), tile);
}

TEST_F(SpawnFacadeTest, InstallFailureReachesTheCallerAndTheNextSpawnTriesAgain) {
    auto& wrapper = VantorFramework::VantorPool::SpawnManager::Instance();
    // A factory that returns null stands for a failed install. The spawn must throw and leave the
    // facade uninitialised, or the retry below would not install a pool.
    wrapper.PoolFactory = [](Scene&) -> ObjectPool* { return nullptr; };
    EXPECT_THROW(facade.SpawnObject(SpwanType::BaseCards, "-1"), std::runtime_error);
    EXPECT_FALSE(facade.IsInit());

    wrapper.PoolFactory = VantorFramework::VantorPool::SpawnManager::DefaultPoolFactory;
    EXPECT_NE(facade.SpawnObject(SpwanType::BaseCards, "-1"), nullptr);
    EXPECT_TRUE(facade.IsInit());
}

TEST_F(SpawnFacadeTest, DespawnBeforeAnySpawnHasNoPool) {
    Node* stray = GetScene().CreateNode("stray");
    EXPECT_THROW(facade.DespawnObject(stray), std::runtime_error);
    EXPECT_EQ(GetScene().FindObjectOfType<ObjectPool>(true), nullptr);  // no install on the way back
}

TEST_F(SpawnFacadeTest, UnknownTemplateIsAnErrorNamingIt) {
    try {
        facade.SpawnObject(SpwanType::BaseCards, "-9");
        // FAIL records the failure and returns; without it, a spawn that did not throw would let
        // the test pass.
        FAIL() << "spawned a template that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("-9"), std::string::npos) << e.what();
    }
}
