// Touches, mouse buttons and keys for the current frame. Backends (and tests) push InputEvents;
// the engine turns the events queued since the last frame into this frame's state before Update.
// Screen points are in pixels with the origin at the bottom left, y up.
#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <vector>

#include "engine/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the game uses, independent of any backend's key codes.
enum class Key { None, Escape, Space, Enter, Backspace, F11, H, S, U, Z, LeftControl, RightControl, Left, Right, Up, Down };

struct InputEvent {
    enum class Type { MouseDown, MouseUp, MouseMove, TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, Scroll };
    Type type = Type::MouseMove;
    Vector2 position;   // mouse and touch events; Scroll: the wheel's delta
    int button = 0;     // mouse button (0 left, 1 right, 2 middle)
    int fingerId = 0;   // touch events
    Key key = Key::None;

    static InputEvent MouseDown(Vector2 p, int button = 0) { return {Type::MouseDown, p, button, 0, Key::None}; }
    static InputEvent MouseUp(Vector2 p, int button = 0) { return {Type::MouseUp, p, button, 0, Key::None}; }
    static InputEvent MouseMove(Vector2 p) { return {Type::MouseMove, p, 0, 0, Key::None}; }
    static InputEvent TouchDown(Vector2 p, int finger = 0) { return {Type::TouchDown, p, 0, finger, Key::None}; }
    static InputEvent TouchMove(Vector2 p, int finger = 0) { return {Type::TouchMove, p, 0, finger, Key::None}; }
    static InputEvent TouchUp(Vector2 p, int finger = 0) { return {Type::TouchUp, p, 0, finger, Key::None}; }
    static InputEvent KeyDown(Key k) { return {Type::KeyDown, {}, 0, 0, k}; }
    static InputEvent KeyUp(Key k) { return {Type::KeyUp, {}, 0, 0, k}; }
};

class InputState {
public:
    void Push(const InputEvent& e) { _queue.push_back(e); }
    /// Events are waiting that need a frame: anything but the mouse passing over the window with
    /// no button held (its position is taken up by whichever frame comes next).
    bool HasPending() const;
    /// Applies the queued events: this frame's presses, releases, touches and keys. Without
    /// `applyQueued` only last frame's presses and releases are cleared; the queue waits.
    void BeginFrame(bool applyQueued = true);

    bool GetMouseButtonDown(int b) const { return Valid(b) && _mouseDown[static_cast<std::size_t>(b)]; }
    bool GetMouseButton(int b) const { return Valid(b) && _mouseHeld[static_cast<std::size_t>(b)]; }
    bool GetMouseButtonUp(int b) const { return Valid(b) && _mouseUp[static_cast<std::size_t>(b)]; }
    Vector2 MousePosition() const { return _mousePosition; }
    Vector2 ScrollDelta() const { return _scroll; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    /// The i-th touch; a negative index, as one past the end, throws std::out_of_range.
    const Touch& GetTouch(int i) const { return _touches.at(static_cast<std::size_t>(i)); }
    const std::vector<Touch>& Touches() const { return _touches; }
    bool GetKeyDown(Key k) const { return _keysDown.count(k) != 0; }
    bool GetKey(Key k) const { return _keysHeld.count(k) != 0; }
    bool GetKeyUp(Key k) const { return _keysUp.count(k) != 0; }

private:
    static bool Valid(int b) { return b >= 0 && b < 3; }
    std::vector<InputEvent> _queue;
    std::array<bool, 3> _mouseDown{}, _mouseHeld{}, _mouseUp{};
    Vector2 _mousePosition;
    Vector2 _scroll;
    std::vector<Touch> _touches;
    std::set<Key> _keysDown, _keysHeld, _keysUp;
};

/// The current engine's input.
namespace Input {
const InputState& State();
inline bool GetMouseButtonDown(int b) { return State().GetMouseButtonDown(b); }
inline bool GetMouseButton(int b) { return State().GetMouseButton(b); }
inline bool GetMouseButtonUp(int b) { return State().GetMouseButtonUp(b); }
inline Vector2 MousePosition() { return State().MousePosition(); }
inline int TouchCount() { return State().TouchCount(); }
inline const Touch& GetTouch(int i) { return State().GetTouch(i); }
inline bool GetKeyDown(Key k) { return State().GetKeyDown(k); }
inline bool GetKey(Key k) { return State().GetKey(k); }
}  // namespace Input
