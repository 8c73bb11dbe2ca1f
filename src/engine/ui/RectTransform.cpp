/*
 * Works out a widget's size and position from its parent's rectangle, anchors, pivot and size
 * delta. Sizes are computed on demand up the chain of parents, while the position is written into
 * the node by Place. Other code may move the node directly, so Sync compares the node with what
 * Place last wrote and takes any difference into the anchored position. Setters therefore call
 * Sync, change their field and call Place, in that order. A root canvas is the exception: it
 * supplies its own size and is never placed.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"

namespace ui {

RectTransform& RectTransform::Of(Node& node) {
    if (auto* rect = node.GetComponent<RectTransform>()) return *rect;
    return *node.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    Node* parent = GetNode().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size() const {
    if (const Canvas* canvas = DrivingCanvas()) return canvas->CanvasSize();
    RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->Size() : Vector2{};
    return {parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
            parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

// The node's origin is the pivot, so a 100 by 40 rectangle with pivot (0.5, 0) starts at (-50, 0).
Rect RectTransform::LocalRect() const {
    Vector2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// The point in the parent's local units from which the anchored position counts: the pivot's share
// of the way between the anchors. With anchors 0.5 and 1, pivot 0.5 and a parent running from -200
// to 200, the share is 0.75 and the point lies at 100.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    if (!parent) return {};
    Rect r = parent->LocalRect();
    Vector2 at{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x, _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    return {r.x + r.width * at.x, r.y + r.height * at.y};
}

void RectTransform::Sync() const {
    // Before the first Place there is nothing to compare with, and the configured position must
    // stand.
    if (!_placed) return;
    Vector3 local = GetNode().LocalPosition();
    if (local.x != _lastLocal.x || local.y != _lastLocal.y) {
        // Measured from the reference of the last Place, not a new one: if the parent has been
        // resized since, the new reference would mix that change into the offset. A node last
        // placed against 100 and then moved to 130 gets an anchored position of 30.
        _anchoredPosition = local.XY() - _lastReference;
        _lastLocal = local;
    }
}

// A canvas that is not a root does not count, so its rectangle is laid out like any other.
const Canvas* RectTransform::DrivingCanvas() const {
    auto* canvas = GetNode().GetComponent<Canvas>();
    return canvas && canvas->IsRoot() ? canvas : nullptr;
}

void RectTransform::Place() {
    if (DrivingCanvas()) return;
    Sync();
    Vector2 reference = AnchorReference();
    // Starts from the node's own position so that z is kept; only x and y are laid out.
    Vector3 local = GetNode().LocalPosition();
    local.x = reference.x + _anchoredPosition.x;
    local.y = reference.y + _anchoredPosition.y;
    GetNode().SetLocalPosition(local);
    _placed = true;
    // These two are the basis for the next Sync and must match what was just written, or the
    // layout's own move would be taken for an outside one.
    _lastReference = reference;
    _lastLocal = local;
}

void RectTransform::ApplyLayout() { Place(); }

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // Takes in any outside move first. Otherwise the Sync inside Place would find it and overwrite
    // the new position.
    Sync();
    _anchoredPosition = p;
    Place();
}

void RectTransform::SetAnchorMin(Vector2 a) {
    Sync();
    _anchorMin = a;
    Place();
}

void RectTransform::SetAnchorMax(Vector2 a) {
    Sync();
    _anchorMax = a;
    Place();
}

// Sets both anchors before placing once, so the node never takes a position from one new and one
// old anchor.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    _anchorMin = min;
    _anchorMax = max;
    Place();
}

// The anchored position stays, so the rectangle moves around its pivot: going from 0 to 0.5 with
// coinciding anchors shifts a 100 wide rectangle 50 to the left.
void RectTransform::SetPivot(Vector2 p) {
    Sync();
    _pivot = p;
    Place();
}

void RectTransform::SetSizeDelta(Vector2 s) {
    Sync();
    _sizeDelta = s;
    Place();
}

// The lower-left corner measured from the lower-left anchor. With position 10, delta 100 and pivot
// 0.5 it is -40 along that axis, and OffsetMax is 60.
Vector2 RectTransform::OffsetMin() const {
    Vector2 ap = AnchoredPosition();
    return {ap.x - _sizeDelta.x * _pivot.x, ap.y - _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::OffsetMax() const {
    Vector2 ap = AnchoredPosition();
    return {ap.x + _sizeDelta.x * (1 - _pivot.x), ap.y + _sizeDelta.y * (1 - _pivot.y)};
}

// Moves the lower-left corner and leaves the upper-right one where it is. From offsets -40 and 60,
// setting -20 shifts by 20: the delta falls from 100 to 80, the position rises from 10 to 20, and
// the upper offset is still 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 shift = v - OffsetMin();
    _sizeDelta = _sizeDelta - shift;
    SetAnchoredPosition(AnchoredPosition() + Vector2{shift.x * (1 - _pivot.x), shift.y * (1 - _pivot.y)});
}

// The mirror case: the delta grows by the shift, and the position moves by the pivot's share so
// the lower-left corner stays.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 shift = v - OffsetMax();
    _sizeDelta = _sizeDelta + shift;
    SetAnchoredPosition(AnchoredPosition() + Vector2{shift.x * _pivot.x, shift.y * _pivot.y});
}

void RectTransform::Stretch() {
    Sync();
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {0, 0};
    // Offsets zero: the pivot sits where the anchors put it.
    _anchoredPosition = {0, 0};
    Place();
}

// The order is bottom-left, top-left, top-right, bottom-right in local terms; a rotated node keeps
// this order, not these places on screen.
std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    Rect r = LocalRect();
    const Node& node = GetNode();
    return {node.TransformPoint({r.x, r.y, 0}).XY(), node.TransformPoint({r.x, r.y + r.height, 0}).XY(),
            node.TransformPoint({r.x + r.width, r.y + r.height, 0}).XY(), node.TransformPoint({r.x + r.width, r.y, 0}).XY()};
}

// The upright box around the four corners, so a rotated widget gets a larger one: a square of 100
// turned by 45 degrees gives about 141.
Rect RectTransform::ScreenRect() const {
    auto c = ScreenCorners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The middle of the rectangle, which is the node's own position only when the pivot is (0.5, 0.5).
Vector2 RectTransform::ScreenCenter() const {
    Rect r = LocalRect();
    return GetNode().TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0}).XY();
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const { return GetNode().InverseTransformPoint(screenPoint).XY(); }

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector3 s = GetNode().LossyScale();
    // A node flattened to zero scale covers no area, and its transform has no inverse to take the
    // point back.
    if (s.x == 0 || s.y == 0) return false;
    return LocalRect().Contains(ScreenToLocal(screenPoint));
}

void RectTransform::Awake() { Place(); }

// Writes the fields directly and does not touch the node; Awake or a later layout does the
// placing. General fields are read before specific ones, so anchorMin and anchorMax override
// anchor, which overrides stretch.
void RectTransform::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"anchorMin", "anchorMax", "anchor", "pivot", "anchoredPosition", "sizeDelta", "size",
                                         "stretch", "offsetMin", "offsetMax"});
    if (TemplateValues::GetBool(values, "stretch", false)) {
        _anchorMin = {0, 0};
        _anchorMax = {1, 1};
        _sizeDelta = {0, 0};
    }
    if (TemplateValues::Has(values, "anchor")) _anchorMin = _anchorMax = TemplateValues::GetVector2(values, "anchor", {});
    _anchorMin = TemplateValues::GetVector2(values, "anchorMin", _anchorMin);
    _anchorMax = TemplateValues::GetVector2(values, "anchorMax", _anchorMax);
    _pivot = TemplateValues::GetVector2(values, "pivot", _pivot);
    _anchoredPosition = TemplateValues::GetVector2(values, "anchoredPosition", _anchoredPosition);
    if (TemplateValues::Has(values, "size") && TemplateValues::Has(values, "sizeDelta"))
        throw std::invalid_argument("give 'size' or 'sizeDelta', not both");
    // Either name sets the same delta; with neither, the value so far is kept, including the zero
    // from stretch.
    _sizeDelta = TemplateValues::GetVector2(values, "sizeDelta", TemplateValues::GetVector2(values, "size", _sizeDelta));
    // Offsets are relative to the anchors and pivot read above; they may change size and position.
    if (TemplateValues::Has(values, "offsetMin")) {
        Vector2 v = TemplateValues::GetVector2(values, "offsetMin", {});
        Vector2 cur{_anchoredPosition.x - _sizeDelta.x * _pivot.x, _anchoredPosition.y - _sizeDelta.y * _pivot.y};
        Vector2 shift = v - cur;
        _sizeDelta = _sizeDelta - shift;
        _anchoredPosition = _anchoredPosition + Vector2{shift.x * (1 - _pivot.x), shift.y * (1 - _pivot.y)};
    }
    // Works on the result of offsetMin and keeps that corner fixed. After stretch with pivot 0.5,
    // offsets 10 and -10 give first a delta of -10 and a position of 5, then -20 and 0: a margin
    // of 10 on both sides.
    if (TemplateValues::Has(values, "offsetMax")) {
        Vector2 v = TemplateValues::GetVector2(values, "offsetMax", {});
        Vector2 cur{_anchoredPosition.x + _sizeDelta.x * (1 - _pivot.x), _anchoredPosition.y + _sizeDelta.y * (1 - _pivot.y)};
        Vector2 shift = v - cur;
        _sizeDelta = _sizeDelta + shift;
        _anchoredPosition = _anchoredPosition + Vector2{shift.x * _pivot.x, shift.y * _pivot.y};
    }
}

}  // namespace ui
