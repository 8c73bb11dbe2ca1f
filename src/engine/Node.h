// A display object of the scene: name, tag, ordered children, activation, a 2-D transform (position,
// scale, rotation about z) and its components. Nodes are owned by their parent, roots by the Scene;
// Destroy is deferred to the end of the frame (Scene::Destroy).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

class Component;
class Scene;

/// How a node is treated outside play: flags of the engine's editor and scene saving, kept as data.
enum class HideFlags : unsigned { None = 0, HideInHierarchy = 1, DontSave = 2, HideAndDontSave = 3 };

class Node final : public Object {
public:
    Node(Scene& scene, std::string name);
    ~Node() override;

    Scene& GetScene() const { return _scene; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    HideFlags Flags() const { return _hideFlags; }
    void SetFlags(HideFlags flags) { _hideFlags = flags; }
    bool KeptAcrossLoads() const { return _keptAcrossLoads; }
    void SetKeptAcrossLoads(bool kept) { _keptAcrossLoads = kept; }

    // -- hierarchy
    Node* Parent() const { return _parent; }
    /// Moves the node under `parent` (nullptr: a scene root) as its last child. With
    /// worldPositionStays the world position and scale are kept, else the local ones.
    void SetParent(Node* parent, bool worldPositionStays = false);
    std::size_t ChildCount() const { return _children.size(); }
    Node* GetChild(std::size_t i) const { return _children.at(i).get(); }
    /// The first direct child with this name, or nullptr.
    Node* FindChild(const std::string& name) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    bool IsChildOf(const Node* ancestor) const;

    // -- activation
    void SetActive(bool active);
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    /// This node or one of its ancestors is marked for destruction.
    bool IsGoingAway() const override;

    // -- transform (rotation is about the z axis, in degrees)
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { _localPosition = p; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { _localScale = s; }
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) { _localRotation = degrees; }
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const;
    /// Maps a point from this node's local space to world space, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // -- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    /// The first component of type T (or derived from it), skipping those marked for destruction.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGoing(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGoing(*c)) found.push_back(t);
        return found;
    }
    /// Depth first, this node first; inactive nodes are searched only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Scene;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    static bool IsGoing(const Component& c);
    /// Brings every component of the subtree in line with its activation (Awake, OnEnable, OnDisable).
    void RefreshSubtree();
    std::unique_ptr<Node> DetachFromParent();

    Scene& _scene;
    std::string _name;
    std::string _tag = "Untagged";
    HideFlags _hideFlags = HideFlags::None;
    bool _keptAcrossLoads = false;
    bool _activeSelf = true;
    bool _building = false;  // set while a template is instantiated: the subtree counts as inactive
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Vector3 _localPosition;
    Vector3 _localScale = Vector3::One();
    float _localRotation = 0;
};
