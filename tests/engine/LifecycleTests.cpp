// The order in which the engine calls component hooks: creation, activation, deactivation and
// destruction during a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/Scene.h"

namespace {
// Logs hook calls as text and compares them with the exact order expected. Recorder appends its
// name and the hook to g_calls, which the recorders of a test share, so calls of different
// components keep their true order. Take hands over the list and leaves it empty, which splits a
// test into stretches: calls made at once by AddComponent, SetActive or Destroy, then those made
// by Frame. A Take whose result is dropped clears away the set-up calls. Destroyer acts from
// inside a frame, where destruction has to wait.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string name) : _name(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* hook) { g_calls.push_back(_name + "." + hook); }
    std::string _name;
};

/// Destroys another node in its Update.
class Destroyer : public Component {
public:
    // A Ref reads as null once the node is gone, so later updates find nothing to destroy.
    Ref<Node> victim;
    void Update() override {
        if (Node* n = victim.Get()) GetNode().GetScene().Destroy(n);
    }
};

class LifecycleTest : public EngineTest {
protected:
    // The list outlives a test when several run in one process, so it is emptied here.
    LifecycleTest() { g_calls.clear(); }
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;
}  // namespace

TEST_F(LifecycleTest, CreationOnActiveNodeAwakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
    Node* n = GetScene().CreateNode("n");
    n->AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    App().Frame();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    App().Frame();
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, AllStartsOfAFrameRunBeforeAnyUpdate) {
    GetScene().CreateNode("n")->AddComponent<Recorder>("a");
    GetScene().CreateNode("m")->AddComponent<Recorder>("b");
    Take();
    // Each hook is a whole pass over the components, so a's Update can rely on what b's Start has
    // set up.
    App().Frame();
    EXPECT_EQ(Take(), (Calls{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveSubtreeWakesOnlyWhenActivated) {
    Node* root = GetScene().CreateNode("root");
    // Switched off before the components are added, as adding one to an active node wakes it on
    // the spot.
    root->SetActive(false);
    Node* child = GetScene().CreateNode("child", root);
    child->AddComponent<Recorder>("c");
    root->AddComponent<Recorder>("r");
    App().Frame();
    EXPECT_TRUE(Take().empty()) << "nothing runs on an inactive subtree, not even Awake";

    root->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable", "c.Awake", "c.OnEnable"})) << "parent first, then children";
    App().Frame();
    // c was added before r, so it comes first here, although r woke first as the parent.
    EXPECT_EQ(Take(), (Calls{"c.Start", "r.Start", "c.Update", "r.Update", "c.LateUpdate", "r.LateUpdate"}))
        << "frame hooks follow creation order";
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationDoesNotAwakeAgain) {
    Node* root = GetScene().CreateNode("root");
    GetScene().CreateNode("child", root)->AddComponent<Recorder>("c");
    App().Frame();
    Take();

    root->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"c.OnDisable"}));
    App().Frame();
    EXPECT_TRUE(Take().empty());
    root->SetActive(true);
    // Waking happens once per component, so this time OnEnable stands alone.
    EXPECT_EQ(Take(), (Calls{"c.OnEnable"}));
    App().Frame();
    EXPECT_EQ(Take(), (Calls{"c.Update", "c.LateUpdate"})) << "Start ran once already";
}

TEST_F(LifecycleTest, DisabledComponentSkipsFrameHooksAndStartWaitsForEnable) {
    Node* n = GetScene().CreateNode("n");
    auto* r = n->AddComponent<Recorder>("a");
    r->SetEnabled(false);
    // The disable comes after AddComponent has already woken the component, hence the full pair
    // before OnDisable.
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    App().Frame();
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    App().Frame();
    EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionDuringAFrameIsDeferredToItsEnd) {
    // Made before the victim so that its Update runs first; the absence of v.Update below shows
    // that marking takes effect within the same frame.
    auto* killer = GetScene().CreateNode("killer")->AddComponent<Destroyer>();
    Node* victim = GetScene().CreateNode("victim");
    victim->AddComponent<Recorder>("v");
    GetScene().CreateNode("victimChild", victim)->AddComponent<Recorder>("vc");
    App().Frame();
    Take();

    killer->victim = victim;
    App().Frame();  // the destroyer updates first and destroys the victim
    EXPECT_EQ(Take(), (Calls{"v.OnDisable", "vc.OnDisable", "v.OnDestroy", "vc.OnDestroy"}))
        << "OnDisable when marked, OnDestroy at the end of the frame; the marked node's hooks do not run again";
    EXPECT_EQ(GetScene().Find("victim"), nullptr);
    EXPECT_EQ(GetScene().Find("victimChild"), nullptr);
    App().Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, RefKnowsWhenItsObjectIsGone) {
    Node* n = GetScene().CreateNode("n");
    Ref<Node> ref = n;
    Ref<Recorder> comp = n->AddComponent<Recorder>("a");
    // Get tells whether the object is still in memory, Live whether it is also not on its way out;
    // the two differ between Destroy and the end of the frame.
    GetScene().Destroy(n);
    EXPECT_EQ(ref.Get(), n) << "still there until the end of the frame";
    EXPECT_EQ(ref.Live(), nullptr) << "but no longer live";
    App().Frame();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(comp.Get(), nullptr);
}

TEST_F(LifecycleTest, EverythingBelowANodeBeingDestroyedReadsAsNotLive) {
    Node* parent = GetScene().CreateNode("parent");
    Node* child = GetScene().CreateNode("child", parent);
    Node* grandchild = GetScene().CreateNode("grandchild", child);
    Node* sibling = GetScene().CreateNode("sibling");
    Ref<Node> childRef = child;
    Ref<Recorder> deep = grandchild->AddComponent<Recorder>("deep");
    Ref<Recorder> beside = sibling->AddComponent<Recorder>("beside");
    // The child and grandchild are not passed to Destroy themselves; Live has to account for their
    // doomed ancestor.
    GetScene().Destroy(parent);
    EXPECT_EQ(childRef.Get(), child) << "still in memory until the end of the frame";
    EXPECT_EQ(childRef.Live(), nullptr);
    EXPECT_NE(deep.Get(), nullptr);
    EXPECT_EQ(deep.Live(), nullptr) << "a component two levels below the destroyed node";
    EXPECT_NE(beside.Live(), nullptr) << "a node outside the subtree is untouched";
    App().Frame();
    EXPECT_EQ(deep.Get(), nullptr);
    EXPECT_NE(beside.Live(), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsItsNode) {
    Node* n = GetScene().CreateNode("n");
    auto* a = n->AddComponent<Recorder>("a");
    n->AddComponent<Recorder>("b");
    App().Frame();
    Take();
    GetScene().Destroy(a);
    // With a skipped this returns b; returning a would read true here.
    EXPECT_EQ(n->GetComponent<Recorder>()->IsDestroying(), false) << "GetComponent skips the doomed one";
    App().Frame();
    // a.OnDisable comes from the Destroy call itself, before the frame; a.OnDestroy waits until b
    // has had its hooks.
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "b.Update", "b.LateUpdate", "a.OnDestroy"}));
    EXPECT_EQ(n->Components().size(), 1u);
}

TEST_F(LifecycleTest, BuiltSubtreeWakesAfterItIsComplete) {
    std::vector<std::string> seenAtAwake;
    // The value is set after AddComponent returns, so a probe woken inside that call would note an
    // empty string instead of its name.
    struct Probe : Component {
        std::vector<std::string>* seen;
        std::string value;
        explicit Probe(std::vector<std::string>* s) : seen(s) {}
        void Awake() override { seen->push_back(value); }
    };
    GetScene().CreateBuilt("root", nullptr, [&](Node& root) {
        root.AddComponent<Probe>(&seenAtAwake)->value = "root";
        Node* child = GetScene().CreateNode("child", &root);
        child->AddComponent<Probe>(&seenAtAwake)->value = "child";
        EXPECT_TRUE(seenAtAwake.empty()) << "no Awake while the template is being built";
    });
    EXPECT_EQ(seenAtAwake, (std::vector<std::string>{"root", "child"}));
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("tile 7 is gone"); }
        // A handler for std::exception does not catch an int, so the engine needs a catch-all as
        // well, and has no message to report.
        void LateUpdate() override { throw 7; }  // not a std::exception
    };
    GetScene().CreateNode("t")->AddComponent<Thrower>();
    GetScene().CreateNode("r")->AddComponent<Recorder>("r");
    Take();
    // One frame covers both throws: after the failed Update the same component still gets its
    // LateUpdate.
    App().Frame();
    EXPECT_EQ(log.Count(LogLevel::Error, "Update failed: tile 7 is gone"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "LateUpdate failed: an unknown error"), 1);
    EXPECT_EQ(Take(), (Calls{"r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, PauseAndResumeReachAwakeComponents) {
    GetScene().CreateNode("n")->AddComponent<Recorder>("a");
    Take();
    App().GetEngine().SetPaused(true);
    // Repeating the same state must not call the hook again, so one Pause is expected.
    App().GetEngine().SetPaused(true);
    App().GetEngine().SetPaused(false);
    // No frame has run, so a component is told once it is awake, even before its Start.
    EXPECT_EQ(Take(), (Calls{"a.Pause", "a.Resume"}));
}

TEST_F(LifecycleTest, HierarchyQueries) {
    Node* a = GetScene().CreateNode("a");
    Node* b = GetScene().CreateNode("b", a);
    Node* c = GetScene().CreateNode("target", b);
    Node* d = GetScene().CreateNode("target", a);
    c->SetTag("MainCamera");
    EXPECT_EQ(GetScene().Find("target"), c) << "depth first: b's subtree comes before a's later child";
    EXPECT_EQ(GetScene().FindWithTag("MainCamera"), c);
    b->SetActive(false);
    EXPECT_EQ(GetScene().FindWithTag("MainCamera"), nullptr) << "tags find active nodes only";
    EXPECT_EQ(GetScene().Find("target"), c) << "names find inactive nodes too";

    d->SetAsFirstSibling();
    EXPECT_EQ(a->GetChild(0), d);
    EXPECT_EQ(d->SiblingIndex(), 0);
    d->SetAsLastSibling();
    EXPECT_EQ(a->GetChild(1), d);

    // Leaves a with d as its one child, hence the count of 1.
    b->SetParent(nullptr);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(a->ChildCount(), 1u);
}

TEST_F(LifecycleTest, WorldTransformFollowsParents) {
    Node* parent = GetScene().CreateNode("p");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 1});
    Node* child = GetScene().CreateNode("c", parent);
    child->SetLocalPosition({1, 1, 0});
    // The parent's scale applies to the child's offset before its position is added: 10 + 2 × 1 =
    // 12 and 0 + 2 × 1 = 2.
    EXPECT_EQ(child->Position(), Vector3(12, 2, 0));
    child->SetPosition({0, 0, 0});
    // Setting the world position solves for the local one: (0 - 10) / 2 = -5.
    EXPECT_EQ(child->LocalPosition(), Vector3(-5, 0, 0));
    // The second argument keeps the world transform, so the parent's scale of 2 moves into the
    // child's own local scale.
    child->SetParent(nullptr, true);
    EXPECT_EQ(child->Position(), Vector3(0, 0, 0));
    EXPECT_EQ(child->LocalScale(), Vector3(2, 2, 1));
}
