// The object pool: preloading from its template values, spawning and taking back, reuse of what
// came back, and the errors of a template that does not exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "EngineTest.h"
#include "engine/ComponentRegistry.h"
#include "engine/ObjectPool.h"
#include "engine/Resources.h"
#include "engine/Template.h"

namespace fs = std::filesystem;

namespace {
/// Counts its hooks, to show what the pool wakes, enables and disables.
class PoolProbe : public Component {
public:
    // The counters are members of the component, so each pooled object keeps its own history and a
    // reused one carries its counts across a return.
    int awakes = 0, enables = 0, disables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// The constructor writes the templates as files and MakePool loads them by path. A test may
// therefore overwrite a file between the two and get a pool with other settings.
class ObjectPoolTest : public EngineTest {
protected:
    ObjectPoolTest() {
        // Resources is used through static calls, so it outlives the fixture. It is reset before
        // this test's root is added and again in the destructor.
        Resources::Reset();
        Resources::AddRoot(TempDir());
        // The templates name this type as a string, so it must be registered before MakePool loads
        // the first of them.
        ComponentRegistry::Register<PoolProbe>("PoolProbe");
        Write("Prefabs/Board/-1.json", R"({"name": "-1", "components": [{"type": "PoolProbe"}]})");
        // This template is inactive in its file, which lets a test tell the pool's own activation
        // from the state the template asks for.
        Write("Prefabs/Board/-2.json", R"({"name": "-2", "active": false, "components": [{"type": "PoolProbe"}]})");
        Write("Prefabs/Pool.json", R"({"name": "Pool", "components": [{"type": "ObjectPool", "templateFolder": "Prefabs/Board/",
               "options": [{"template": "-1", "preload": 3}, {"template": "-2", "preload": 1}]}]})");
    }
    ~ObjectPoolTest() override { Resources::Reset(); }

    // Replaces a file that is already there. The stream is a temporary that closes at the end of
    // its statement, so the bytes can be read as soon as this returns.
    void Write(const std::string& relative, const std::string& bytes) {
        fs::path file = fs::path(TempDir()) / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << bytes;
    }
    // Dereferences what LoadTemplate returns, so the file must exist. The preloading is over when
    // this returns, and the reference lasts only as long as the pool's node.
    ObjectPool& MakePool() {
        Node* node = Instantiate(*Resources::LoadTemplate("Prefabs/Pool"));
        return *node->GetComponent<ObjectPool>();
    }
};
}  // namespace

TEST_F(ObjectPoolTest, AwakePreloadsInactiveObjectsUnderThePool) {
    ObjectPool& pool = MakePool();
    EXPECT_EQ(pool.FreeCount("-1"), 3u);
    EXPECT_EQ(pool.FreeCount("-2"), 1u);
    EXPECT_EQ(pool.SpawnedCount("-1"), 0u);
    Node& home = pool.GetNode();
    // An assertion that stops the test, since the lines below index children 0 and 3. The four are
    // the sum of the preloads, 3 + 1.
    ASSERT_EQ(home.ChildCount(), 4u);
    for (std::size_t i = 0; i < home.ChildCount(); ++i) {
        SCOPED_TRACE(i);
        // Checks the object's own flag and not its state in the hierarchy, so each child has to be
        // switched off itself.
        EXPECT_FALSE(home.GetChild(i)->ActiveSelf());
    }
    // Children stand in the order of the options: indices 0 to 2 come from "-1" and index 3 from
    // "-2".
    EXPECT_EQ(home.GetChild(0)->Name(), "-1");
    EXPECT_EQ(home.GetChild(3)->Name(), "-2");
}

TEST_F(ObjectPoolTest, SpawnTakesAPooledObjectAndDespawnPutsItBack) {
    ObjectPool& pool = MakePool();
    Node& home = pool.GetNode();
    std::vector<Node*> preloaded;
    // The first three children are the "-1" objects, because that option is listed first.
    for (std::size_t i = 0; i < 3; ++i) preloaded.push_back(home.GetChild(i));
    Node* board = GetScene().CreateNode("Board");

    Node* tile = pool.Spawn("-1", board);
    EXPECT_NE(std::find(preloaded.begin(), preloaded.end(), tile), preloaded.end()) << "a preloaded object is used";
    EXPECT_EQ(tile->Parent(), board);
    EXPECT_TRUE(tile->ActiveInHierarchy());
    EXPECT_EQ(pool.FreeCount("-1"), 2u);
    EXPECT_EQ(pool.SpawnedCount("-1"), 1u);
    // The component stays with its object through every move, so this one pointer serves until the
    // end of the test.
    auto* probe = tile->GetComponent<PoolProbe>();
    EXPECT_EQ(probe->awakes, 1) << "woken once, when it was made";
    // The trace so far: made active gives one awake and one enable, put away gives one disable,
    // spawned gives the second enable. The return below adds the second disable.
    EXPECT_EQ(probe->enables, 2) << "enabled when made, and again when spawned";

    pool.Despawn(tile);
    EXPECT_EQ(tile->Parent(), &home);
    EXPECT_FALSE(tile->ActiveSelf());
    EXPECT_EQ(probe->disables, 2);
    EXPECT_EQ(pool.FreeCount("-1"), 3u);
    EXPECT_EQ(pool.SpawnedCount("-1"), 0u);
    EXPECT_EQ(board->ChildCount(), 0u);

    // Three objects are free again at this point, so getting this same one back shows the order of
    // reuse and not a lack of choice.
    EXPECT_EQ(pool.Spawn("-1", board), tile) << "the object just returned is the next one out";
    EXPECT_EQ(probe->awakes, 1);
}

TEST_F(ObjectPoolTest, AnEmptyPoolMakesNewObjectsFromTheTemplate) {
    ObjectPool& pool = MakePool();
    std::vector<Node*> spawned;
    // Three of the five come from the preload, and the other two have to be made on demand.
    for (int i = 0; i < 5; ++i) spawned.push_back(pool.Spawn("-1"));
    // std::unique drops only neighbouring duplicates, so the pointers are sorted first. When it
    // returns the end, no object was handed out twice.
    std::sort(spawned.begin(), spawned.end());
    EXPECT_EQ(std::unique(spawned.begin(), spawned.end()), spawned.end()) << "five different objects";
    EXPECT_EQ(pool.SpawnedCount("-1"), 5u);
    EXPECT_EQ(pool.FreeCount("-1"), 0u);
    for (Node* n : spawned) {
        EXPECT_EQ(n->Parent(), nullptr) << "no parent: a scene root";
        EXPECT_TRUE(n->ActiveInHierarchy());
    }
    Node* hidden = pool.Spawn("-2");
    EXPECT_TRUE(hidden->ActiveSelf()) << "spawned objects are active even if their template is not";
}

TEST_F(ObjectPoolTest, SpawnOfAnUnknownTemplateThrowsNamingItAndTheFolder) {
    ObjectPool& pool = MakePool();
    try {
        pool.Spawn("-9");
        // FAIL leaves the test at once. An exception of another type would pass the handler below
        // and fail the test as well.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("no template named '-9'"), std::string::npos) << what;
        EXPECT_NE(what.find("Prefabs/Board/"), std::string::npos) << what;
    }
    // Asking for the count of an unknown name gives 0 and does not throw. The four children show
    // that the failed spawn left nothing half made under the pool.
    EXPECT_EQ(pool.SpawnedCount("-9"), 0u);
    EXPECT_EQ(pool.GetNode().ChildCount(), 4u);
}

TEST_F(ObjectPoolTest, APreloadOfAMissingTemplateIsLoggedAndTheRestStillLoads) {
    // Overwrites the fixture's file before MakePool reads it. The missing template comes first, so
    // "-1" loads only if the pool goes on after the error. No folder is given, so "-1" has to be
    // found through the pool's default.
    Write("Prefabs/Pool.json", R"({"name": "Pool", "components": [{"type": "ObjectPool",
           "options": [{"template": "-7", "preload": 2}, {"template": "-1", "preload": 2}]}]})");
    ObjectPool& pool = MakePool();
    // Two objects were asked for, yet the missing template is reported once.
    EXPECT_EQ(log.Count(LogLevel::Error, "no template named '-7'"), 1);
    EXPECT_EQ(pool.FreeCount("-1"), 2u);
}

TEST_F(ObjectPoolTest, ObjectsThePoolDidNotMakeOrThatDiedAreHandled) {
    ObjectPool& pool = MakePool();
    Node* stranger = GetScene().CreateNode("stranger");
    // The raw pointer would dangle after the destruction, while the Ref turns false and can still
    // be asked.
    Ref<Node> strangerRef(stranger);
    pool.Despawn(stranger);
    App().Frame();
    EXPECT_FALSE(strangerRef) << "a stranger has no pool to go back to: destroyed";

    Node* tile = pool.Spawn("-1");
    GetScene().Destroy(tile);
    App().Frame();
    // The pool was not told of this destruction, and the dead object still leaves the spawned
    // count.
    EXPECT_EQ(pool.SpawnedCount("-1"), 0u);

    // One "-1" object was spawned and destroyed, so two are left free, and they come before "-2"
    // among the children. Destroying child 0 leaves one.
    Node* pooled = pool.GetNode().GetChild(0);
    GetScene().Destroy(pooled);
    App().Frame();
    EXPECT_EQ(pool.FreeCount("-1"), 1u);
    Node* next = pool.Spawn("-1");
    EXPECT_TRUE(next->ActiveInHierarchy());
    pool.Despawn(next);
    // The spawn took the last free object and the first return brought the count back to 1.
    // Accepting it twice would let two later spawns share one object.
    pool.Despawn(next);
    EXPECT_EQ(pool.FreeCount("-1"), 1u) << "a second return of the same object changes nothing";
    EXPECT_EQ(log.Count(LogLevel::Warning, "already returned"), 1);
}

TEST_F(ObjectPoolTest, TemplateValuesAreChecked) {
    // Each case pairs a configuration with a part of the message it must cause. In the third, 3000
    // and 1097 are each below the limit of 4096, and only their sum, 4097, passes it.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"options": [{"template": "-1", "preload": -1}]})", "cannot be negative"},
        {R"({"options": [{"template": "-1", "preload": 42222222}]})", "at most 4096, not 42222222"},
        // Counts from a file once made the pool build objects until the memory ran out.
        {R"({"options": [{"template": "-1", "preload": 3000}, {"template": "-2", "preload": 1097}]})", "past 4096 objects"},
        {R"({"options": [{"preload": 1}]})", "missing field 'template'"},
        {R"({"options": {"template": "-1"}})", "field 'options'"},
        {R"({"folder": "x"})", "unknown field 'folder'"},
    };
    for (const auto& [values, message] : cases) {
        SCOPED_TRACE(values);
        Node* node = GetScene().CreateNode("pool");
        auto* pool = node->AddComponent<ObjectPool>();
        try {
            pool->Configure(nlohmann::json::parse(values));
            // Unlike FAIL, this does not leave the test, so the node is still destroyed and the
            // remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        // No frame runs inside this loop, so the node is destroyed at once and does not wait for
        // one.
        GetScene().DestroyImmediate(node);
    }
}
