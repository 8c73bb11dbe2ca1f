// The one running scene: owns the root nodes, keeps every component in creation order for the
// frame loop, finds nodes by name or tag and components by type, and sweeps destroyed objects at
// the end of each frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// A new active node, a root or the last child of `parent`.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    /// Builds a subtree whose components wake only when `build` has returned: the values a
    /// template sets are in place before Awake. `build` receives the new root.
    template <class Build>
    Node* CreateBuilt(std::string name, Node* parent, Build&& build) {
        Node* root = CreateNode(std::move(name), parent);
        root->_building = true;
        try {
            build(*root);
        } catch (...) {
            root->_building = false;
            DestroyImmediate(root);
            throw;
        }
        root->_building = false;
        root->RefreshSubtree();
        return root;
    }

    /// Marks a node and its subtree, or a component, for destruction at the end of the frame.
    void Destroy(Node* node);
    void Destroy(Component* component);
    /// Destroys at once. For teardown and failed builds; never while the node's hooks run.
    void DestroyImmediate(Node* node);

    const std::vector<std::unique_ptr<Node>>& Roots() const { return _roots; }
    /// The first node with this name, depth first over the roots; inactive nodes included.
    Node* Find(const std::string& name) const;
    /// Active nodes only, like the engine's tag look-up.
    Node* FindWithTag(const std::string& tag) const;
    std::vector<Node*> FindAllWithTag(const std::string& tag) const;
    /// The first live component of type T in creation order, on an active node unless includeInactive.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : _components)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying() && (includeInactive || c->GetNode().ActiveInHierarchy()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* c : _components)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying() && (includeInactive || c->GetNode().ActiveInHierarchy()))
                found.push_back(t);
        return found;
    }

    /// Every component in creation order (including those marked for destruction until the sweep).
    const std::vector<Component*>& AllComponents() const { return _components; }
    /// Deletes what was marked for destruction, calling OnDisable and OnDestroy first.
    void SweepDestroyed();
    /// Destroys everything (OnDisable, OnDestroy), as when the application quits.
    void Clear();

private:
    friend class Node;
    void Register(Component* c) { _components.push_back(c); }
    void Unregister(Component* c);
    std::vector<std::unique_ptr<Node>>& SiblingsOf(Node* parent) { return parent ? parent->_children : _roots; }
    void TearDown(Node& node);
    void TearDown(Component& c);

    std::vector<std::unique_ptr<Node>> _roots;
    std::vector<Component*> _components;
    std::vector<Ref<Node>> _doomedNodes;
    std::vector<Ref<Component>> _doomedComponents;
};
