// Fits a one-line label into the width of its rectangle: at its own size when it fits, else at the
// largest smaller size down to a floor, and past the floor cut short with an ellipsis. Names of
// any length then stay inside a cell or a bar at every window size.
#pragma once

#include <string>

namespace ui {
class Text;
}

class TextFit {
public:
    /// Shows `content` in `text`, sized between `fontSize` and `minFontSize` (canvas units).
    static void Fit(ui::Text& text, const std::string& content, int fontSize, int minFontSize);
    /// The share of the rectangle's width a fitted line may take: small sizes are rasterised a
    /// little wider than their share of the large ones, so a line keeps some room at the sides.
    static constexpr float WIDTH_SHARE = 0.92f;
};
