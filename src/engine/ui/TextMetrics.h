// Font metrics for laying text out: how wide a string is and how far apart lines are, for a font
// at a pixel size. The backend that draws text installs its own (the SDL backend measures with
// SDL_ttf, so wrapping and alignment match what it draws); without one a fixed rule stands in —
// every code point half the size wide, lines 1.25 sizes apart — so headless runs and tests lay
// text out the same way everywhere.
#pragma once

#include <string>
#include <string_view>

namespace ui {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;

    /// Width in pixels of one line of plain text.
    virtual float Width(std::string_view utf8, const std::string& font, int pixelSize) = 0;
    /// Distance in pixels from one line's top to the next one's.
    virtual float LineHeight(const std::string& font, int pixelSize) = 0;

    /// The installed metrics, else the fixed rule.
    static TextMetrics& Current();
    /// Installs `metrics` (nullptr: back to the fixed rule). The caller keeps it alive while it is
    /// installed. Text laid out under other metrics is laid out again.
    static void Install(TextMetrics* metrics);
    static TextMetrics* Installed();
    /// Changes whenever other metrics are installed; layouts remember the one they were made for.
    static int Generation();
};

}  // namespace ui
