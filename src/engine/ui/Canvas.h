// A canvas: the root of a tree of widgets, and an enable switch for drawing it. A root canvas (one
// with no canvas above it) spans the screen: with a CanvasScaler its units are reference pixels,
// else screen pixels; its node is placed so that widget world positions are screen pixels (origin
// bottom-left, y up). A canvas below another only switches its subtree off while disabled (a
// hidden screen keeps its objects but draws nothing and takes no taps).
//
// Drawing order: root canvases by sorting order (hierarchy order among equals), then each tree in
// hierarchy order, a node before its children — so moving a sibling changes what is on top.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class Scene;

namespace ui {

class Canvas : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// No canvas on any ancestor.
    bool IsRoot() const;
    /// The nearest canvas on this node or above it.
    static Canvas* Of(const Node& node);
    /// The root canvas above (or at) a node.
    static Canvas* RootOf(const Node& node);

    /// Screen pixels per canvas unit (root canvases; 1 for the others).
    float ScaleFactor() const;
    /// The root canvas's size in its own units: the screen divided by the scale.
    Vector2 CanvasSize() const;

    /// Sizes and places a root canvas for the screen, then places every rectangle below it
    /// (layout groups and lists arrange their children first).
    void Layout();
    /// Layout of every root canvas of the scene.
    static void LayoutAll(const Scene& scene);
    /// The scene's root canvases in drawing order.
    static std::vector<Canvas*> RootCanvases(const Scene& scene);

    /// What the walk knows at a node: the alpha of the groups above and the clip of the lists
    /// above (screen pixels, y up).
    struct WalkState {
        float alpha = 1;
        std::optional<Rect> clip;
    };
    /// Visits every shown widget node in drawing order: active, below enabled canvases only.
    static void Walk(const Scene& scene, const std::function<void(Node&, const WalkState&)>& visit);

    void Awake() override;
    void LateUpdate() override;
    /// {"sortingOrder": 0}
    void Configure(const nlohmann::json& values) override;

private:
    int _sortingOrder = 0;
};

}  // namespace ui
