// Triangles for widgets, built in a widget's local space and written in target pixels: plain and
// textured rectangles, rounded rectangles and rings with a soft edge one pixel wide (so corners and
// turned edges look smooth without multisampling), and soft shadows. Rounded shapes are convex
// outlines filled as a fan; the soft edge is a strip fading to transparent.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/ui/PaintContext.h"
#include "engine/ui/UiPainter.h"

namespace ui {

class UiMesh {
public:
    void Clear() {
        _vertices.clear();
        _indices.clear();
    }
    bool Empty() const { return _indices.empty(); }
    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    /// Sends the triangles to the painter (with `sprite` as their texture) and clears them.
    void Flush(UiPainter& painter, const Sprite* sprite);

    /// A rectangle; with a sprite, `uv` is the part of the picture shown (x, y = u, v of the
    /// lower-left corner; v grows downwards in the picture, so the top edge has v = uv.y).
    void AddRect(const PaintContext& ctx, Rect local, Color color, Rect uv = {0, 0, 1, 1});
    /// A filled rectangle with corners of `radius` (local units) and a soft edge `feather` wide.
    void AddRoundedRect(const PaintContext& ctx, Rect local, float radius, Color color, float feather);
    /// The outline of such a rectangle, `width` wide inwards.
    void AddRoundedBorder(const PaintContext& ctx, Rect local, float radius, float width, Color color, float feather);

private:
    int Add(const PaintContext& ctx, Vector2 local, Color color, Vector2 uv = {});
    /// Corner points of a rounded rectangle, counter-clockwise from the right side.
    static std::vector<Vector2> Outline(Rect r, float radius, int segments);
    /// Triangles between two outlines with the same number of points.
    void Strip(const std::vector<int>& a, const std::vector<int>& b);
    std::vector<int> AddLoop(const PaintContext& ctx, const std::vector<Vector2>& points, Color color);

    std::vector<UiVertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace ui
