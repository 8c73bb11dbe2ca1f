/*
 * Keeps a node's place in the tree, its activation and its transform. Only local values are
 * stored; world position, scale and activation are worked out on demand by walking the parent
 * links. Ownership lies in the sibling lists that the scene hands out, so moving a node means
 * moving its unique_ptr between or within those lists. Changes of activation or parent end in
 * RefreshSubtree, which lets the components catch up.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Assert.h"
#include "engine/Component.h"
#include "engine/Scene.h"

Node::Node(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)) {}

// Defined here because destroying the component list needs the complete Component type, which the
// header only forward-declares.
Node::~Node() = default;

bool Node::IsGoing(const Component& c) { return c.IsDestroying(); }

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_activeSelf || n->_building || n->_destroying) return false;
    return true;
}

bool Node::IsGoingAway() const {
    for (const Node* n = this; n; n = n->_parent)
        if (n->_destroying) return true;
    return false;
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshSubtree();
}

void Node::RefreshSubtree() {
    // Indices, not iterators: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->Refresh();
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshSubtree();
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The node link and ownership are in place before Register and Refresh, so whatever those run
    // can already reach the node.
    raw->_node = this;
    _components.push_back(std::move(component));
    _scene.Register(raw);
    raw->Refresh();
}

Node* Node::FindChild(const std::string& name) const {
    for (auto& child : _children)
        if (child->_name == name) return child.get();
    return nullptr;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = _parent; n; n = n->_parent)
        if (n == ancestor) return true;
    return false;
}

int Node::SiblingIndex() const {
    auto& siblings = _scene.SiblingsOf(_parent);
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& siblings = _scene.SiblingsOf(_parent);
    int from = SiblingIndex();
    int last = static_cast<int>(siblings.size()) - 1;
    // Any index out of range means last: with four siblings, both -1 and 9 give 3.
    int to = index < 0 || index > last ? last : index;
    if (from == to) return;
    // Taken out before the erase, which would otherwise delete this node. The target counts
    // positions after removal: moving A to 2 in A B C D gives B C A D.
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

// The caller receives sole ownership and must put the node in another list, or it is deleted.
// _parent still names the old parent.
std::unique_ptr<Node> Node::DetachFromParent() {
    auto& siblings = _scene.SiblingsOf(_parent);
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
    PAGODA_ASSERT(it != siblings.end(), "a node is among its parent's children");
    auto self = std::move(*it);
    siblings.erase(it);
    return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A cycle would make every walk up the parents endless.
    PAGODA_ASSERT(parent != this && !(parent && parent->IsChildOf(this)), "a node cannot become its own descendant");
    // World values must be read while the old parent is still linked.
    Vector3 world = Position();
    Vector3 worldScale = LossyScale();
    auto self = DetachFromParent();
    _parent = parent;
    _scene.SiblingsOf(parent).push_back(std::move(self));
    if (worldPositionStays) {
        SetPosition(world);
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // World scale 2 under a parent of scale 4 becomes local 0.5. A parent scale of 0 cannot be
        // divided out, so the world value is kept as the local one.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // The new ancestors may differ in activation from the old ones.
    RefreshSubtree();
}

namespace {
// Positive angles turn counter-clockwise with y up: (1, 0) by 90 degrees gives (0, 1). z is
// untouched.
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vector3 Node::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Node* n = this; n; n = n->_parent)
        p = n->_localPosition + Rotate(Vector3::Scale(p, n->_localScale), n->_localRotation);
    return p;
}

Vector3 Node::InverseTransformPoint(Vector3 world) const {
    // Undo the chain from the root down to this node.
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->_parent) chain.push_back(n);
    Vector3 p = world;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node* n = *it;
        p = Rotate(p - n->_localPosition, -n->_localRotation);
        // A zero scale flattens the axis, so no original coordinate can be recovered and 0 is
        // used.
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        p = {div(p.x, n->_localScale.x), div(p.y, n->_localScale.y), div(p.z, n->_localScale.z)};
    }
    return p;
}

Vector3 Node::Position() const {
    // A node's own scale and rotation do not move its origin; only its ancestors' do.
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Node::SetPosition(Vector3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

// Multiplies scales per axis and ignores rotation, so it is only approximate below a rotated node
// with uneven scale.
Vector3 Node::LossyScale() const {
    Vector3 s = _localScale;
    for (const Node* n = _parent; n; n = n->_parent) s = Vector3::Scale(s, n->_localScale);
    return s;
}
