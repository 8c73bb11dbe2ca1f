// What a backend implements to draw widgets: coloured, optionally textured triangles, single runs
// of text, and a clip rectangle, all in target pixels (origin top-left, y down). Widgets build
// their shapes and lay their text out themselves (WidgetRenderer), so every backend draws the same
// picture and the shapes can be checked without one. Calls arrive in drawing order; a backend may
// batch them but must keep that order.
#pragma once

#include <optional>
#include <string>

#include "engine/Math.h"

struct Sprite;

namespace ui {

struct UiVertex {
    Vector2 position;  // target pixels, y down
    Color color;
    Vector2 uv;        // within the sprite, 0–1 (u right, v down); ignored when untextured
};

/// One run of text in one font, size and colour, its box's top-left corner at `topLeft`.
struct TextDraw {
    std::string text;
    std::string font;
    int pixelSize = 0;
    Color color;
    Vector2 topLeft;  // target pixels, y down
};

/// Whole target pixels, top-left corner and size.
struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClipRect&) const = default;
};

class UiPainter {
public:
    virtual ~UiPainter() = default;
    /// Triangles (three indices each) textured with `sprite`, or flat colour when it is nullptr.
    virtual void Triangles(const Sprite* sprite, const UiVertex* vertices, int vertexCount, const int* indices,
                           int indexCount) = 0;
    virtual void Text(const TextDraw& text) = 0;
    /// What follows is drawn only inside `clip`; none: the whole target.
    virtual void SetClip(const std::optional<ClipRect>& clip) = 0;
};

}  // namespace ui
