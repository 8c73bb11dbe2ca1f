// The UI event system: tells whether a screen point lies over a widget that catches the pointer
// (an enabled, shown ray-cast target image or text, inside the clip of the lists above it), so
// input meant for a screen does not reach the board behind it; and routes the pointer (the mouse,
// or the first touch) to the widgets: a press and release on the same button is a click on the
// topmost button in drawing order; a press that moves further than the drag threshold becomes a
// drag of the list (or slider) under it, and then clicks nothing; the mouse wheel scrolls the list
// under the pointer. Code may also register extra hit tests for areas without widgets.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/SlotMap.h"

namespace ui {

class Button;
class Graphic;
class ScrollList;
class Slider;

class EventSystem : public Component {
public:
    using HitTest = std::function<bool(Vector2 screenPoint)>;

    /// The first active event system of the current scene, or nullptr.
    static EventSystem* Current();

    /// True when a ray-cast target (or a registered hit test) covers the point.
    bool IsPointerOverWidget(Vector2 screenPoint) const;
    /// The topmost ray-cast target at the point, in drawing order; nullptr when none.
    static Graphic* Raycast(Vector2 screenPoint);
    /// The button a tap at the point would click (topmost target's nearest button), or nullptr.
    static Button* ButtonAt(Vector2 screenPoint);
    /// The screen point at the middle of a widget's rectangle, for tapping it by name.
    static Vector2 ScreenPointOf(const Node& widget);

    int AddHitTest(HitTest test);
    void RemoveHitTest(int id);

    /// Pixels a press must travel to become a drag (on a 960-pixel-high screen; scaled with it).
    float DragThreshold() const { return _dragThreshold; }

    void Update() override;
    void OnDisable() override;

    /// {"dragThreshold": 10}
    void Configure(const nlohmann::json& values) override;

private:
    void Press(Vector2 point);
    void Move(Vector2 point);
    void ReleaseAt(Vector2 point, bool cancelled);
    float ThresholdPixels() const;

    SlotMap<int, HitTest> _hitTests;
    int _lastId = 0;
    float _dragThreshold = 10;

    // The pointer being followed: the mouse, or one finger.
    bool _down = false;
    bool _byTouch = false;
    int _finger = 0;
    Vector2 _pressPoint, _lastPoint;
    bool _dragging = false;
    Ref<Button> _button;
    Ref<Slider> _slider;     // pressed on a slider: it follows the pointer at once
    Ref<ScrollList> _list;   // what a drag would move
};

}  // namespace ui
