// Draws the screens' pictures by code, in the palette of the tiles: the pop-up panel and the
// buttons (nine-sliced: their corners keep their size, their middles stretch), round icon buttons,
// the stars, the icons of the bars and pop-ups (white, tinted by the widget that shows them),
// gauges, badges and the banner, the combo pictures and the result's titles (lettered in the UI
// font). Every shape is a signed distance, so every edge is anti-aliased.
// Pictures are drawn at the reference resolution: one picture pixel is one layout unit.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

class UiArt {
public:
    struct Picture {
        std::string path;  // below the resource folder, without ".png": "UI/Panel"
        Canvas canvas;
    };

    /// Every picture of the screens; the lettering uses the TrueType font at `uiFont` (SDL_ttf
    /// must be started). Throws std::runtime_error when the font cannot be opened.
    static std::vector<Picture> All(const std::string& uiFont);

    // The nine-slice borders of the sliced pictures (pixels on each side), which the templates
    // repeat in their "slice" values.
    static constexpr int PANEL_RADIUS = 36, PANEL_SIZE = 96;
    static constexpr int BUTTON_RADIUS = 56, BUTTON_SIZE = 132;
    static constexpr int ICON_SIZE = 128;
};
