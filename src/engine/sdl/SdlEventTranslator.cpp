/*
 * Converts SDL input events to the engine's InputEvent, at most one for each, and gives nullopt
 * for the rest. Translate picks the case by event type: mouse points go through WindowToScreen,
 * finger positions are scaled directly by the drawable size, and keys pass through TranslateKey.
 * Positions depend on the sizes last given to SetSizes. The finger map is the only state that
 * events change, so a finger's down, motion and up events have to pass through the same translator
 * in order.
 */
#include "engine/sdl/SdlEventTranslator.h"

#include <SDL2/SDL.h>

#include <algorithm>

void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // Clamped to at least 1 because WindowToScreen divides by the window size; a size of 0 would
    // give infinite or NaN positions.
    _windowWidth = std::max(1, windowWidth);
    _windowHeight = std::max(1, windowHeight);
    _pixelWidth = std::max(1, pixelWidth);
    _pixelHeight = std::max(1, pixelHeight);
}

Vector2 SdlEventTranslator::WindowToScreen(float x, float y) const {
    // With a 540 x 960 window on 1080 x 1920 pixels both scales are 2, so the point (100, 200)
    // becomes (200, 1920 - 400) = (200, 1520).
    float sx = static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
    float sy = static_cast<float>(_pixelHeight) / static_cast<float>(_windowHeight);
    return {x * sx, static_cast<float>(_pixelHeight) - y * sy};
}

// With ids 0 and 1 held, lifting 0 frees it and the next finger down gets 0, while the other keeps
// 1. Only a down event stores a new id.
int SdlEventTranslator::FingerId(std::int64_t sdlFinger, bool down) {
    if (auto it = _fingers.find(sdlFinger); it != _fingers.end()) return it->second;
    // The lowest id not in use, as a phone numbers its touches.
    int id = 0;
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
    if (down) _fingers[sdlFinger] = id;
    return id;
}

Key SdlEventTranslator::TranslateKey(std::int32_t sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;  // a phone's back button is the escape key
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_F11: return Key::F11;
        case SDLK_h: return Key::H;
        case SDLK_s: return Key::S;
        case SDLK_u: return Key::U;
        case SDLK_z: return Key::Z;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return Key::None;
    }
}

std::optional<InputEvent> SdlEventTranslator::Translate(const SDL_Event& event) {
    // SDL numbers buttons 1 (left), 2 (middle), 3 (right); ours are 0 left, 1 right, 2 middle.
    auto button = [](Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; };
    auto finger = [&](const SDL_TouchFingerEvent& f) {
        // SDL gives finger positions as fractions of the window, so the window size plays no part:
        // y 0.25 on 1920 pixels becomes 1440.
        return Vector2{f.x * static_cast<float>(_pixelWidth), (1 - f.y) * static_cast<float>(_pixelHeight)};
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = button(event.button.button);
            if (b < 0) return std::nullopt;
            Vector2 p = WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            return event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(p, b) : InputEvent::MouseUp(p, b);
        }
        case SDL_MOUSEMOTION:
            return InputEvent::MouseMove(WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        case SDL_MOUSEWHEEL: {
            InputEvent e;
            e.type = InputEvent::Type::Scroll;
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // A scroll event carries the wheel's amounts in position, not a place on the screen.
            e.position = {event.wheel.preciseX * flip, event.wheel.preciseY * flip};
            return e;
        }
        case SDL_FINGERDOWN:
            return InputEvent::TouchDown(finger(event.tfinger), FingerId(event.tfinger.fingerId, true));
        case SDL_FINGERMOTION:
            if (!_fingers.count(event.tfinger.fingerId)) return std::nullopt;  // a finger we never saw go down
            return InputEvent::TouchMove(finger(event.tfinger), FingerId(event.tfinger.fingerId, false));
        case SDL_FINGERUP: {
            if (!_fingers.count(event.tfinger.fingerId)) return std::nullopt;
            // The id is looked up before the erase; afterwards FingerId would give the lowest free
            // id, which may differ.
            InputEvent e = InputEvent::TouchUp(finger(event.tfinger), FingerId(event.tfinger.fingerId, false));
            _fingers.erase(event.tfinger.fingerId);
            return e;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return std::nullopt;
            Key key = TranslateKey(event.key.keysym.sym);
            if (key == Key::None) return std::nullopt;
            return event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key);
        }
        default: return std::nullopt;
    }
}
