// Binds the screens' reference resolution to the screen: when it is created, and again whenever
// the window changes size, the canvas scaler of the scene object "Canvas_Root" gets the screen's
// size expressed at the layout's design scale. The screens are laid out for a portrait 1080 × 1920
// design; a screen of another shape gets a reference of the same height (wider screens) or the
// same width (taller ones), so layouts anchored to the edges reach the real edges and everything
// keeps its design size: 540 × 960, 1080 × 1920 and 1440 × 2560 all read 1080 × 1920, a
// 1600 × 900 window reads 3413 × 1920, a 1080 × 2400 phone reads 1080 × 2400.
// (Taking the screen's pixels themselves as the reference would make one layout unit one pixel,
// so a layout designed at 1080 would be twice too big on a 540-pixel-wide window.)
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class GameViewResolution : public Component {
public:
    static constexpr const char* ROOT_NAME = "Canvas_Root";
    /// The size the screens are designed at.
    static constexpr float DESIGN_WIDTH = 1080, DESIGN_HEIGHT = 1920;

    /// The reference resolution for a screen of that many pixels.
    static Vector2 ReferenceFor(Vector2 screen);

    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();
    int _width = 0, _height = 0;  // the screen size last applied
};
