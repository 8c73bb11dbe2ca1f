// The layout rectangle of a widget: anchors in its parent's rectangle, a pivot, the anchored
// position of the pivot and the size difference to the anchored area. It places its node (the
// node's local position is the pivot's place in the parent), so node moves, tweens and layout
// agree; a move of the node from elsewhere is read back as a new anchored position. Coordinates
// are the canvas's units (reference pixels under a scaled canvas), y up.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace ui {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 a);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 a);
    /// Both anchors at one point of the parent.
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 p);
    /// The pivot's offset from the anchors' reference point.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 s);
    /// The lower-left and upper-right corners' offsets from their anchors.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    /// Fills the parent: anchors (0, 0) to (1, 1), both offsets zero.
    void Stretch();

    /// Width and height in this node's local units.
    Vector2 Size() const;
    /// The rectangle in the node's local space, the pivot at the origin.
    Rect LocalRect() const;
    /// Corners in screen pixels (origin bottom-left, y up): bottom-left, top-left, top-right,
    /// bottom-right.
    std::array<Vector2, 4> ScreenCorners() const;
    /// The screen rectangle holding the corners.
    Rect ScreenRect() const;
    Vector2 ScreenCenter() const;
    /// Whether a screen point lies inside the rectangle (rotation and scale included).
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    /// A screen point in this rectangle's local space.
    Vector2 ScreenToLocal(Vector2 screenPoint) const;

    /// The rectangle of the parent node, or nullptr when it has none.
    RectTransform* ParentRect() const;
    /// Places the node for its anchors in the parent's current rectangle. A root canvas's
    /// rectangle is the canvas's: the canvas sizes and places it, anchors do not count.
    void ApplyLayout();

    /// {"anchorMin": [x, y], "anchorMax": [x, y], "anchor": [x, y] (both), "pivot": [x, y],
    ///  "anchoredPosition": [x, y], "sizeDelta" or "size": [w, h], "stretch": true,
    ///  "offsetMin": [x, y], "offsetMax": [x, y]} — "stretch" first, offsets last.
    void Configure(const nlohmann::json& values) override;
    void Awake() override;

    /// The RectTransform of a node, added (with the defaults) when it has none.
    static RectTransform& Of(Node& node);

private:
    /// The point of the parent's rectangle the anchored position counts from, in parent space.
    Vector2 AnchorReference() const;
    void Place();
    /// The root canvas on this node, if any: it drives the size and place.
    const Canvas* DrivingCanvas() const;
    /// Takes a move of the node made elsewhere as the new anchored position.
    void Sync() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    mutable Vector2 _anchoredPosition;
    // What Place last wrote, to tell a move made elsewhere from our own.
    mutable bool _placed = false;
    mutable Vector2 _lastReference;
    mutable Vector3 _lastLocal;
};

}  // namespace ui
