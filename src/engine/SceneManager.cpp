/*
 * Keeps a table of scene builders by build index and runs them on the engine's one scene.
 * LoadScene calls PutInPlace directly, while LoadSceneAsync queues a Pending entry on the
 * SceneLoadHost component, whose Update calls the same function in a later frame. The table and
 * gActive are shared program-wide, and a scene must be registered before it is loaded.
 */
#include "engine/SceneManager.h"

#include <map>
#include <stdexcept>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {
struct Entry {
    std::string name;
    SceneManager::Builder build;
};

std::map<int, Entry>& BuildList() {
    static std::map<int, Entry> list;
    return list;
}
int gActive = -1;

const Entry& Find(int sceneID) {
    auto it = BuildList().find(sceneID);
    if (it == BuildList().end()) throw std::out_of_range("no scene with build index " + std::to_string(sceneID));
    return it->second;
}

void PutInPlace(int sceneID, bool additive) {
    // Looked up first, so an unknown index throws before any root is marked.
    const Entry& entry = Find(sceneID);
    Scene& scene = Engine::Current().GetScene();
    if (!additive) {
        // Collected before destroying, because Destroy runs OnDisable hooks, which may change the
        // list of roots.
        std::vector<Node*> leaving;
        for (const auto& root : scene.Roots())
            if (!root->KeptAcrossLoads()) leaving.push_back(root.get());
        for (Node* node : leaving) scene.Destroy(node);
        gActive = sceneID;
    }
    // The old roots are marked but not yet freed, so they still exist while the new scene is
    // built.
    entry.build(scene);
}

/// Drives the asynchronous loads: one frame to prepare, then activation once allowed.
class SceneLoadHost : public Component {
public:
    struct Pending {
        std::shared_ptr<AsyncOperation> op;
        int sceneID;
        bool additive;
        long long startFrame;
    };
    std::vector<Pending> pending;

    void Update() override {
        // Works on a copy, since a builder may start another load and so add to pending during the
        // loop.
        auto copy = pending;
        pending.clear();
        for (Pending& p : copy) {
            if (p.op->isDone) continue;
            // A load asked for in frame 10 is put back in frame 10 and can activate from frame 11.
            if (Engine::Current().GetTime().frameCount <= p.startFrame) {
                pending.push_back(p);
                continue;
            }
            p.op->progress = 0.9f;
            if (!p.op->allowSceneActivation) {
                pending.push_back(p);
                continue;
            }
            PutInPlace(p.sceneID, p.additive);
            p.op->progress = 1;
            // Set after the builder returns, so whoever sees isDone finds the nodes in place.
            p.op->isDone = true;
        }
        if (!pending.empty()) Engine::Current().RequestFrame();  // a load goes on in the next frame
    }

    static SceneLoadHost& Get() {
        Scene& scene = Engine::Current().GetScene();
        if (auto* host = scene.FindObjectOfType<SceneLoadHost>(true)) return *host;
        Node* node = scene.CreateNode("_SceneLoader");
        node->SetFlags(HideFlags::HideAndDontSave);
        // Without this, loading a scene alone would destroy the host in the middle of its own
        // Update.
        node->SetKeptAcrossLoads(true);
        return *node->AddComponent<SceneLoadHost>();
    }
};
}  // namespace

namespace SceneManager {

void Register(int sceneID, std::string name, Builder build) { BuildList()[sceneID] = {std::move(name), std::move(build)}; }

void Reset() {
    BuildList().clear();
    gActive = -1;
}

bool IsRegistered(int sceneID) { return BuildList().count(sceneID) > 0; }

int ActiveSceneID() { return gActive; }

const std::string& SceneName(int sceneID) { return Find(sceneID).name; }

void LoadScene(int sceneID, bool additive) { PutInPlace(sceneID, additive); }

std::shared_ptr<AsyncOperation> LoadSceneAsync(int sceneID, bool additive) {
    // Called for its exception: a bad index fails here, at the caller, and not later in Update.
    Find(sceneID);
    auto op = std::make_shared<AsyncOperation>();
    SceneLoadHost::Get().pending.push_back({op, sceneID, additive, Engine::Current().GetTime().frameCount});
    Engine::Current().RequestFrame();
    return op;
}

}  // namespace SceneManager
