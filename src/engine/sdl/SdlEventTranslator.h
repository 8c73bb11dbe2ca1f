// Turns SDL's mouse, touch, wheel and key events into the engine's InputEvents. SDL measures the
// mouse in window points from the top-left; the engine wants screen pixels from the bottom-left,
// so positions are scaled to the drawable size (high-DPI windows have more pixels than points)
// and flipped. Touch fingers get small ids (0, 1, …) in the order they go down.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "engine/Input.h"
#include "engine/Math.h"

union SDL_Event;

class SdlEventTranslator {
public:
    /// The window in points and its drawable area in pixels.
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    /// The engine's event for an SDL event, if the game sees one. Key repeats are dropped: a
    /// held key is one press.
    std::optional<InputEvent> Translate(const SDL_Event& event);

    /// A point of the window (points, y down) as a screen point (pixels, y up).
    Vector2 WindowToScreen(float x, float y) const;
    /// SDL's key code as ours; Key::None for keys the game does not use.
    static Key TranslateKey(std::int32_t sdlKeycode);

private:
    int FingerId(std::int64_t sdlFinger, bool down);

    int _windowWidth = 540, _windowHeight = 960;
    int _pixelWidth = 540, _pixelHeight = 960;
    std::map<std::int64_t, int> _fingers;  // SDL finger → our id, while it touches
};
