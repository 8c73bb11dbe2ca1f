// The framework's pool wrapper: where Install finds or makes the pool, its error when no pool can
// be had, and Uninstall.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "SingletonReset.h"
#include "engine/Resources.h"
#include "framework/SpawnManager.h"

using VantorFramework::VantorPool::SpawnManager;

namespace {
// Checks how the spawn wrapper gets hold of an object pool and passes spawning and returning on to
// it. Install takes a pool from the scene, or else makes one on a new holder node, and throws when
// that yields nothing. Spawning before Install or after Uninstall throws as well. The fixture
// writes the "Puff" template into a temporary resource root so that it can be spawned by name, and
// resets Resources at the end so that the root does not outlive the test.
class PoolWrapperTest : public SingletonReset {
protected:
    PoolWrapperTest() {
        // One board template, "Puff", in a resource root of our own.
        auto folder = std::filesystem::path(TempDir()) / "Prefabs" / "Board";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Puff.json") << R"({"name": "Puff"})";
        Resources::Reset();
        Resources::AddRoot(TempDir());
    }
    ~PoolWrapperTest() override { Resources::Reset(); }
};
}  // namespace

TEST_F(PoolWrapperTest, InstallTakesThePoolAlreadyInTheScene) {
    Node* holder = GetScene().CreateNode("ScenePool");
    auto* placed = holder->AddComponent<ObjectPool>();
    holder->SetActive(false);  // found even on an inactive holder
    auto& wrapper = SpawnManager::Instance();
    wrapper.Install();
    EXPECT_EQ(wrapper.Pool(), placed);
    // "ObjectPool" is the name of the holder Install makes for itself, so its absence shows that
    // no second pool was built.
    EXPECT_EQ(GetScene().Find("ObjectPool"), nullptr);
}

TEST_F(PoolWrapperTest, InstallWithoutAPoolMakesAHolderNodeWithOne) {
    auto& wrapper = SpawnManager::Instance();
    wrapper.Install();
    Node* holder = GetScene().Find("ObjectPool");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(wrapper.Pool(), holder->GetComponent<ObjectPool>());
}

TEST_F(PoolWrapperTest, InstallFailsClearlyWhenNoPoolCanBeMade) {
    auto& wrapper = SpawnManager::Instance();
    // The scene holds no pool here, so Install has to turn to the factory, and the null result
    // forces the failure.
    wrapper.PoolFactory = [](Scene&) -> ObjectPool* { return nullptr; };
    try {
        wrapper.Install();
        FAIL() << "Install succeeded without a pool";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("created in advance"), std::string::npos) << e.what();
    }
    EXPECT_EQ(wrapper.Pool(), nullptr);
}

TEST_F(PoolWrapperTest, SpawnsAndTakesBackWithoutInstallingItself) {
    auto& wrapper = SpawnManager::Instance();
    EXPECT_THROW(wrapper.SpwanObject("Puff"), std::runtime_error);
    // The refused spawn must not have made a pool on the side; the search includes inactive nodes.
    EXPECT_EQ(GetScene().FindObjectOfType<ObjectPool>(true), nullptr);

    wrapper.Install();
    Node* puff = wrapper.SpwanObject("Puff");
    ASSERT_NE(puff, nullptr);
    EXPECT_TRUE(puff->ActiveSelf());
    // Returning does not destroy the object: it is switched off and parked under the pool's node,
    // which is why the next spawn can hand out the same pointer.
    wrapper.DespawnObject(puff);
    EXPECT_FALSE(puff->ActiveSelf());
    EXPECT_EQ(puff->Parent(), &wrapper.Pool()->GetNode());
    EXPECT_EQ(wrapper.SpwanObject("Puff"), puff);  // the returned object is reused
}

TEST_F(PoolWrapperTest, UninstallEmptiesThePoolAndDropsIt) {
    auto& wrapper = SpawnManager::Instance();
    wrapper.Install();
    ObjectPool* pool = wrapper.Pool();
    pool->options.push_back({"Puff", 2});
    Node* puff = wrapper.SpwanObject("Puff");
    wrapper.DespawnObject(puff);
    // One free object is confirmed first, so that the 0 after Uninstall shows something was
    // emptied.
    ASSERT_EQ(pool->FreeCount("Puff"), 1u);

    wrapper.Uninstall();
    EXPECT_EQ(wrapper.Pool(), nullptr);
    // The pointer saved earlier is still usable: Uninstall empties the pool and lets go of it, but
    // leaves the component itself in the scene.
    EXPECT_TRUE(pool->options.empty());
    EXPECT_EQ(pool->FreeCount("Puff"), 0u);
    EXPECT_THROW(wrapper.SpwanObject("Puff"), std::runtime_error);
}
