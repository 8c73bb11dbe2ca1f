/*
 * Lays out the scene's widgets for the current screen and visits them in drawing order. Both jobs
 * start from RootCanvases, which finds the topmost canvases and sorts them. Layout then sets
 * positions from a root down through its subtree, while Walk carries alpha and clip down the same
 * tree. Walk reads rectangles as they stand, so a layout has to come first, as
 * EventSystem::Raycast does with LayoutAll. LateUpdate repeats the layout for root canvases; a
 * nested canvas is placed by its root.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"

namespace ui {

namespace {
// Neither side is ever below 1, even without an engine or with a zero-sized window, so the scale
// computations get no zero side.
Vector2 ScreenSize() {
    if (!Engine::HasCurrent()) return {1, 1};
    const ApplicationState& app = Engine::Current().App();
    return {static_cast<float>(std::max(1, app.screenWidth)), static_cast<float>(std::max(1, app.screenHeight))};
}

void LayoutChildren(Node& node) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.GetChild(i);
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        // The order matters: the node's own rectangle comes first because Arrange reads its size,
        // and the recursion comes last because Arrange rewrites the anchors and sizes of the
        // children.
        if (auto* rect = child->GetComponent<RectTransform>()) rect->ApplyLayout();
        if (auto* grid = child->GetComponent<GridLayout>()) grid->Arrange();
        if (auto* list = child->GetComponent<ScrollList>()) list->PositionCells();
        LayoutChildren(*child);
    }
}

// No clip so far means b alone. Spans 0–100 and 80–150 give x 80, width 20; the disjoint spans
// 0–100 and 120–150 give width 0, not a negative one.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The state is passed by value, so what a node adds reaches its descendants but not its siblings.
// A disabled canvas returns before the visit, which hides its own node as well.
void WalkNode(Node& node, Canvas::WalkState state, const std::function<void(Node&, const Canvas::WalkState&)>& visit) {
    if (!node.ActiveSelf() || node.IsDestroying()) return;
    for (Canvas* canvas : node.GetComponents<Canvas>())
        if (!canvas->Enabled()) return;
    for (CanvasGroup* group : node.GetComponents<CanvasGroup>())
        if (group->Enabled()) state.alpha *= group->Alpha();
    visit(node, state);
    // Set after the visit: a list clips what lies below it, not its own background.
    if (auto* list = node.GetComponent<ScrollList>(); list && list->Enabled() && list->Clips())
        if (auto* rect = node.GetComponent<RectTransform>()) state.clip = Intersect(state.clip, rect->ScreenRect());
    for (std::size_t i = 0; i < node.ChildCount(); ++i) WalkNode(*node.GetChild(i), state, visit);
}

void CollectRoots(Node& node, std::vector<Canvas*>& out) {
    if (!node.ActiveSelf() || node.IsDestroying()) return;
    // Whether the canvas is enabled is not tested here: a disabled root is still laid out, and
    // WalkNode is what keeps it from being visited.
    if (auto* canvas = node.GetComponent<Canvas>()) {
        out.push_back(canvas);
        return;  // the canvases below belong to this one
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectRoots(*node.GetChild(i), out);
}
}  // namespace

bool Canvas::IsRoot() const {
    for (const Node* n = GetNode().Parent(); n; n = n->Parent())
        if (n->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::Of(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* canvas = n->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

// Each canvas found on the way up replaces the one before, so the highest remains.
Canvas* Canvas::RootOf(const Node& node) {
    Canvas* root = nullptr;
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* canvas = n->GetComponent<Canvas>()) root = canvas;
    return root;
}

float Canvas::ScaleFactor() const {
    if (!IsRoot()) return 1;
    auto* scaler = GetNode().GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor(ScreenSize()) : 1.0f;
}

// A 540 × 1200 screen with a 1080 × 1920 reference and no match value has scale 0.5, so the canvas
// is 1080 × 2400 units.
Vector2 Canvas::CanvasSize() const {
    float s = ScaleFactor();
    Vector2 screen = ScreenSize();
    return {screen.x / s, screen.y / s};
}

void Canvas::Layout() {
    Node& node = GetNode();
    if (IsRoot()) {
        Vector2 screen = ScreenSize();
        float s = ScaleFactor();
        // The canvas's centre at the screen's centre, one canvas unit s pixels wide: a widget's
        // world position is its screen position.
        RectTransform::Of(node).SetPivot({0.5f, 0.5f});
        Vector3 at{screen.x / 2, screen.y / 2, node.LocalPosition().z};
        // Below a parent the world position is set, so the parent's own offset does not move the
        // canvas off the screen's centre.
        if (node.Parent()) node.SetPosition(at);
        else node.SetLocalPosition(at);
        node.SetLocalScale({s, s, 1});
        node.SetLocalRotation(0);
    }
    // LayoutChildren arranges only grids on nodes below this one, so a grid on the canvas node
    // itself is handled here.
    if (auto* grid = node.GetComponent<GridLayout>()) grid->Arrange();
    LayoutChildren(node);
}

void Canvas::LayoutAll(const Scene& scene) {
    for (Canvas* canvas : RootCanvases(scene)) canvas->Layout();
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
    std::vector<Canvas*> roots;
    for (const auto& root : scene.Roots()) CollectRoots(*root, roots);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->_sortingOrder < b->_sortingOrder; });
    return roots;
}

void Canvas::Walk(const Scene& scene, const std::function<void(Node&, const WalkState&)>& visit) {
    for (Canvas* canvas : RootCanvases(scene)) {
        Node& node = canvas->GetNode();
        if (!node.ActiveInHierarchy()) continue;
        WalkState state;
        // Starts from the parent because WalkNode multiplies in the groups on the canvas node
        // itself; starting at the node would count them twice.
        state.alpha = node.Parent() ? CanvasGroup::AlphaAt(*node.Parent()) : 1.0f;
        WalkNode(node, state, visit);
    }
}

void Canvas::Awake() { RectTransform::Of(GetNode()); }

void Canvas::LateUpdate() {
    if (IsRoot()) Layout();
}

void Canvas::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"sortingOrder"});
    _sortingOrder = TemplateValues::GetInt(values, "sortingOrder", _sortingOrder);
}

}  // namespace ui
