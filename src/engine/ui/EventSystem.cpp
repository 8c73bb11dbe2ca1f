/*
 * Follows one pointer at a time, mouse or finger, from press to release and turns it into clicks,
 * slider moves or list drags. Update reads the input and calls Press, Move and ReleaseAt. Press
 * chooses the widgets by climbing from the topmost hit and keeps them in _button, _slider and
 * _list; the other two reach them through Live(), since a widget may be gone by then. Raycast lays
 * out the scene before walking it, so hits match current positions.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"

namespace ui {

namespace {
constexpr float WHEEL_STEP = 120;  // canvas units a notch of the wheel scrolls
}

EventSystem* EventSystem::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetScene().FindObjectOfType<EventSystem>();
}

Graphic* EventSystem::Raycast(Vector2 point) {
    if (!Engine::HasCurrent()) return nullptr;
    const Scene& scene = Engine::Current().GetScene();
    Canvas::LayoutAll(scene);
    Graphic* top = nullptr;
    // Later in drawing order is on top, so the last hit wins.
    Canvas::Walk(scene, [&](Node& node, const Canvas::WalkState& state) {
        // The clip comes from the lists above: a row scrolled out of its list's rectangle cannot
        // be hit there.
        if (state.clip && !state.clip->Contains(point)) return;
        for (Graphic* g : node.GetComponents<Graphic>())
            if (g->IsActiveAndEnabled() && g->RaycastTarget() && g->Raycast(point)) top = g;
    });
    return top;
}

Button* EventSystem::ButtonAt(Vector2 point) {
    Graphic* hit = Raycast(point);
    // The climb lets a hit on a label count for the button around it. A slider met first ends the
    // search, the same precedence Press uses.
    for (Node* n = hit ? &hit->GetNode() : nullptr; n; n = n->Parent()) {
        if (auto* b = n->GetComponent<Button>(); b && b->IsActiveAndEnabled()) return b;
        if (auto* s = n->GetComponent<Slider>(); s && s->IsActiveAndEnabled()) return nullptr;
    }
    return nullptr;
}

Vector2 EventSystem::ScreenPointOf(const Node& widget) {
    // Lays out first, so the centre is right even for a widget moved since the last frame.
    Canvas::LayoutAll(widget.GetScene());
    if (auto* rect = widget.GetComponent<RectTransform>()) return rect->ScreenCenter();
    return widget.Position().XY();
}

// The registered tests come first; one that hits saves the layout and the walk that Raycast needs.
bool EventSystem::IsPointerOverWidget(Vector2 point) const {
    for (auto& [id, test] : _hitTests)
        if (test(point)) return true;
    return Raycast(point) != nullptr;
}

int EventSystem::AddHitTest(HitTest test) {
    // Ids count up from 1 and are not handed out again after a removal, so an old id does not
    // remove a newer test.
    _hitTests.Add(++_lastId, std::move(test));
    return _lastId;
}

void EventSystem::RemoveHitTest(int id) { _hitTests.Remove(id); }

// With the default of 10, a 1920-pixel-high screen needs 20 pixels; screens under 960 stay at 10,
// since the factor does not fall below 1.
float EventSystem::ThresholdPixels() const {
    float height = static_cast<float>(Engine::Current().App().screenHeight);
    return _dragThreshold * std::max(1.0f, height / 960.0f);
}

// [SECTION] The pointer

void EventSystem::Press(Vector2 point) {
    _down = true;
    _dragging = false;
    _pressPoint = _lastPoint = point;
    _button.Reset();
    _slider.Reset();
    _list.Reset();
    Graphic* hit = Raycast(point);
    // The nearest button or slider takes the press and the nearest list takes the drag. A slider
    // claims both, so a list above it does not scroll; a button leaves the drag open, so a press
    // on a button inside a list can still turn into scrolling.
    bool pressHandled = false, dragHandled = false;
    for (Node* n = hit ? &hit->GetNode() : nullptr; n; n = n->Parent()) {
        if (!pressHandled) {
            if (auto* b = n->GetComponent<Button>(); b && b->IsActiveAndEnabled()) {
                _button = b;
                pressHandled = true;
            } else if (auto* s = n->GetComponent<Slider>(); s && s->IsActiveAndEnabled()) {
                _slider = s;
                pressHandled = dragHandled = true;
            }
        }
        if (!dragHandled)
            if (auto* list = n->GetComponent<ScrollList>(); list && list->IsActiveAndEnabled()) {
                _list = list;
                dragHandled = true;
            }
    }
    if (Button* b = _button.Live()) b->OnPointerDown();
    if (Slider* s = _slider.Live()) s->OnPointerDown(point);
}

void EventSystem::Move(Vector2 point) {
    if (!_down || point == _lastPoint) return;
    Vector2 delta = point - _lastPoint;
    _lastPoint = point;
    // A slider has no threshold: it follows from the first movement, and a list is not considered.
    if (Slider* s = _slider.Live()) {
        s->OnDrag(point);
        return;
    }
    ScrollList* list = _list.Live();
    if (!list) return;
    if (!_dragging) {
        if ((point - _pressPoint).Length() < ThresholdPixels()) return;
        // The drag takes the press over: the button springs back and will not click.
        _dragging = true;
        if (Button* b = _button.Live()) b->OnPointerUp();
        _button.Reset();
        list->OnBeginDrag();
        // The list gets the whole way since the press, so it catches up with the pointer: with a
        // threshold of 10, steps of 6 and 6 pass nothing on at first, then 12.
        delta = point - _pressPoint;
    }
    list->OnDrag(delta);
}

void EventSystem::ReleaseAt(Vector2 point, bool cancelled) {
    if (!_down) return;
    // The last movement is applied first: a jump past the threshold in the release frame over a
    // list becomes a drag, which drops the button and so prevents the click.
    if (!cancelled) Move(point);
    _down = false;
    if (_dragging)
        if (ScrollList* list = _list.Live()) list->OnEndDrag();
    _dragging = false;
    // The press state is cleared before the button is called. A click listener that disables this
    // event system then reaches ReleaseAt with _down already false, and nothing runs twice.
    Button* b = _button.Live();
    _button.Reset();
    _slider.Reset();
    _list.Reset();
    if (!b) return;
    b->OnPointerUp();
    // The button must still be the topmost one at the release point, so sliding off it before
    // letting go clicks nothing.
    if (!cancelled && ButtonAt(point) == b) b->Click();
}

void EventSystem::Update() {
    const InputState& input = Engine::Current().GetInput();
    if (Vector2 wheel = input.ScrollDelta(); wheel.y != 0) {
        // The mouse wheel glides the list under the pointer: up towards its top.
        Graphic* hit = Raycast(input.MousePosition());
        for (Node* n = hit ? &hit->GetNode() : nullptr; n; n = n->Parent())
            if (auto* list = n->GetComponent<ScrollList>(); list && list->IsActiveAndEnabled()) {
                list->ScrollBy(-wheel.y * WHEEL_STEP);
                // Only the nearest active list scrolls; lists around it stay still.
                break;
            }
    }
    if (!_down) {
        // Touches are looked at before the mouse, and the first that qualifies is followed alone:
        // other fingers are ignored until this press ends.
        for (const Touch& t : input.Touches()) {
            // A touch that began and ended within one frame arrives as ended: a quick tap.
            if (t.phase != TouchPhase::Began && t.phase != TouchPhase::Ended) continue;
            _byTouch = true;
            _finger = t.fingerId;
            Press(t.position);
            if (t.phase == TouchPhase::Ended) ReleaseAt(t.position, false);
            return;
        }
        if (input.GetMouseButtonDown(0)) {
            _byTouch = false;
            Press(input.MousePosition());
            if (input.GetMouseButtonUp(0)) ReleaseAt(input.MousePosition(), false);
        }
        return;
    }
    if (_byTouch) {
        auto it = std::find_if(input.Touches().begin(), input.Touches().end(), [&](const Touch& t) { return t.fingerId == _finger; });
        // The finger vanished without an ended or cancelled phase, so the press is cancelled at
        // its last known point and does not click.
        if (it == input.Touches().end()) {
            ReleaseAt(_lastPoint, true);
            return;
        }
        switch (it->phase) {
            case TouchPhase::Moved: Move(it->position); break;
            case TouchPhase::Ended: ReleaseAt(it->position, false); break;
            case TouchPhase::Canceled: ReleaseAt(it->position, true); break;
            default: break;
        }
        return;
    }
    Move(input.MousePosition());
    // A button no longer held also counts as released, so a missed up event cannot leave the press
    // stuck.
    if (input.GetMouseButtonUp(0) || !input.GetMouseButton(0)) ReleaseAt(input.MousePosition(), false);
}

// Does nothing when no press is in progress, as ReleaseAt then returns at once.
void EventSystem::OnDisable() { ReleaseAt(_lastPoint, true); }

void EventSystem::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"dragThreshold"});
    float threshold = TemplateValues::GetFloat(values, "dragThreshold", _dragThreshold);
    if (threshold < 0 || threshold > 1000) throw std::invalid_argument("field 'dragThreshold': must be from 0 to 1000");
    _dragThreshold = threshold;
}

}  // namespace ui
