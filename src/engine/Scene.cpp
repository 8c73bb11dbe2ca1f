/*
 * Builds, searches and destroys the node tree. Destroy works in two phases: it marks and refreshes
 * an object and queues a reference to it, and SweepDestroyed later tears it down and frees it.
 * DestroyImmediate does this in one go for a node. In both cases TearDown runs the hooks while the
 * objects still exist and takes each component out of the creation-order list before its memory
 * goes.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <functional>

#include "engine/Engine.h"

Scene::~Scene() { Clear(); }

Node* Scene::CreateNode(std::string name, Node* parent) {
    auto node = std::make_unique<Node>(*this, std::move(name));
    Node* raw = node.get();
    raw->_parent = parent;
    SiblingsOf(parent).push_back(std::move(node));
    return raw;
}

namespace {
Node* FindIn(const std::vector<std::unique_ptr<Node>>& nodes, const std::function<bool(const Node&)>& match) {
    for (auto& n : nodes) {
        if (match(*n)) return n.get();
        for (std::size_t i = 0; i < n->ChildCount(); ++i) {
            Node* child = n->GetChild(i);
            std::vector<Node*> stack{child};
            while (!stack.empty()) {
                Node* cur = stack.back();
                stack.pop_back();
                if (match(*cur)) return cur;
                // Pushed last to first so the first child is popped next: with children A and B,
                // A's whole subtree is tested before B.
                for (std::size_t j = cur->ChildCount(); j-- > 0;) stack.push_back(cur->GetChild(j));
            }
        }
    }
    return nullptr;
}
void CollectAll(Node& n, const std::function<void(Node&)>& fn) {
    fn(n);
    for (std::size_t i = 0; i < n.ChildCount(); ++i) CollectAll(*n.GetChild(i), fn);
}
}  // namespace

Node* Scene::Find(const std::string& name) const {
    // A marked node stays in the tree until the sweep, so it has to be passed over here.
    return FindIn(_roots, [&](const Node& n) { return n.Name() == name && !n.IsDestroying(); });
}

Node* Scene::FindWithTag(const std::string& tag) const {
    return FindIn(_roots, [&](const Node& n) { return n.Tag() == tag && n.ActiveInHierarchy(); });
}

std::vector<Node*> Scene::FindAllWithTag(const std::string& tag) const {
    std::vector<Node*> found;
    for (auto& root : _roots)
        CollectAll(*root, [&](Node& n) {
            if (n.Tag() == tag && n.ActiveInHierarchy()) found.push_back(&n);
        });
    return found;
}

void Scene::Destroy(Node* node) {
    if (!node || node->IsDestroying()) return;
    // Everything below goes with it; OnDisable runs now, as the subtree leaves the hierarchy.
    node->_destroying = true;
    node->RefreshSubtree();
    _doomedNodes.emplace_back(node);
}

void Scene::Destroy(Component* component) {
    if (!component || component->IsDestroying()) return;
    component->_destroying = true;
    component->Refresh();
    _doomedComponents.emplace_back(component);
}

void Scene::Unregister(Component* c) {
    auto it = std::find(_components.begin(), _components.end(), c);
    if (it != _components.end()) _components.erase(it);
}

void Scene::TearDown(Component& c) {
    c._destroying = true;
    if (c._enableCalled) {
        // Cleared before the hook runs, so OnDisable is not called a second time if teardown is
        // entered again from inside it.
        c._enableCalled = false;
        Engine::Guard("OnDisable", [&] { c.OnDisable(); });
    }
    c.StopAllRoutines();
    // A component that never woke, as after a failed build, gets no OnDestroy.
    if (c._awoken) Engine::Guard("OnDestroy", [&] { c.OnDestroy(); });
    Unregister(&c);
}

void Scene::TearDown(Node& node) {
    node._destroying = true;
    for (auto& c : node._components) TearDown(*c);
    for (auto& child : node._children) TearDown(*child);
}

void Scene::DestroyImmediate(Node* node) {
    if (!node) return;
    TearDown(*node);
    auto owned = node->DetachFromParent();  // deleted here, with its subtree
}

void Scene::SweepDestroyed() {
    // Components first: a component may be doomed on its own, on a node that stays.
    auto components = std::move(_doomedComponents);
    _doomedComponents.clear();
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c) continue;
        TearDown(*c);
        auto& list = c->_node->_components;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
    // Taken after the components are done, so nodes marked by their hooks still go in this sweep.
    auto nodes = std::move(_doomedNodes);
    _doomedNodes.clear();
    // If a parent and its child were both marked, freeing the parent frees the child, whose
    // reference then gives null and is skipped.
    for (auto& ref : nodes)
        if (Node* n = ref.Get()) DestroyImmediate(n);
}

// The queues can be dropped because the loop takes down the whole tree, including roots that hooks
// create on the way.
void Scene::Clear() {
    _doomedNodes.clear();
    _doomedComponents.clear();
    while (!_roots.empty()) DestroyImmediate(_roots.back().get());
}
