/*
 * Turns queued input events into the mouse, touch and key state that one frame sees. Presses,
 * releases, scroll and finished touches last a single frame, while held buttons, held keys and
 * live touches carry over. BeginFrame therefore clears the short-lived part first, then replays
 * the queue in arrival order.
 */
#include "engine/Input.h"

#include <algorithm>

bool InputState::HasPending() const {
    // Reflects applied events only; a press still in the queue counts as pending by itself.
    bool held = _mouseHeld[0] || _mouseHeld[1] || _mouseHeld[2];
    return std::any_of(_queue.begin(), _queue.end(), [held](const InputEvent& e) { return held || e.type != InputEvent::Type::MouseMove; });
}

void InputState::BeginFrame(bool applyQueued) {
    _mouseDown.fill(false);
    _mouseUp.fill(false);
    _keysDown.clear();
    _keysUp.clear();
    _scroll = {};
    // Touches that ended last frame are gone; the others are stationary until an event moves them.
    std::erase_if(_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    if (!applyQueued) return;
    // The pointer is good only until _touches grows, so each event looks its finger up again.
    auto touch = [this](int id) -> Touch* {
        auto it = std::find_if(_touches.begin(), _touches.end(), [id](const Touch& t) { return t.fingerId == id; });
        return it == _touches.end() ? nullptr : &*it;
    };
    for (const auto& e : _queue) {
        using T = InputEvent::Type;
        switch (e.type) {
            case T::MouseDown:
                if (!Valid(e.button)) break;
                _mousePosition = e.position;
                _mouseDown[e.button] = _mouseHeld[e.button] = true;
                break;
            case T::MouseUp:
                if (!Valid(e.button)) break;
                _mousePosition = e.position;
                // A click queued whole sets both down and up in this frame and leaves the button
                // not held.
                _mouseUp[e.button] = true;
                _mouseHeld[e.button] = false;
                break;
            case T::MouseMove: _mousePosition = e.position; break;
            case T::Scroll: _scroll = _scroll + e.position; break;
            case T::TouchDown:
                // Reusing the entry keeps one touch per finger id.
                if (Touch* t = touch(e.fingerId)) *t = {e.fingerId, e.position, {}, TouchPhase::Began};
                else _touches.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
                break;
            case T::TouchMove:
                if (Touch* t = touch(e.fingerId)) {
                    // Moves add up: from x 10 to 14 to 20 gives a delta of 10. The old position is
                    // needed here, so it is replaced afterwards.
                    t->deltaPosition = t->deltaPosition + (e.position - t->position);
                    t->position = e.position;
                    // A touch that lands and moves within one frame still reports Began.
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case T::TouchUp:
            case T::TouchCancel:
                if (Touch* t = touch(e.fingerId)) {
                    t->position = e.position;
                    // The touch stays listed for this frame; the next BeginFrame removes it.
                    t->phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
                }
                break;
            case T::KeyDown:
                // Tested before the insert, so a repeated KeyDown for a held key is no new press.
                if (!_keysHeld.count(e.key)) _keysDown.insert(e.key);
                _keysHeld.insert(e.key);
                break;
            case T::KeyUp:
                _keysHeld.erase(e.key);
                _keysUp.insert(e.key);
                break;
        }
    }
    _queue.clear();
}
