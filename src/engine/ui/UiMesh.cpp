/*
 * Turns widget shapes into indexed triangles. The public Add methods take a rectangle in local
 * units, and their points pass through Add, which converts them to target pixels and appends them
 * to one shared vertex list; triangles refer to that list by index. Rounded shapes come from
 * Outline, whose loops are filled as a fan or joined in pairs by Strip. Shapes pile up in call
 * order until Flush hands them over with a single sprite, so shapes needing different sprites need
 * a Flush between them.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// A negative d shrinks the rectangle, and its size may then fall below zero; Outline copes with
// that.
Rect Grow(Rect r, float d) { return {r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d}; }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
constexpr float PI = 3.14159265358979323846f;

/// Enough segments for a smooth quarter circle of this many target pixels.
int SegmentsFor(float radiusPixels) {
    if (radiusPixels < 1) return 1;
    // One segment for about three pixels of radius: 12 pixels give 4 segments, and from 45 pixels
    // up the 16 limit holds.
    return std::clamp(static_cast<int>(std::ceil(radiusPixels / 3)), 2, 16);
}
}  // namespace

void UiMesh::Flush(UiPainter& painter, const Sprite* sprite) {
    if (!_indices.empty())
        painter.Triangles(sprite, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(), static_cast<int>(_indices.size()));
    Clear();
}

// The returned index is good only until Clear, which restarts the numbering at 0.
int UiMesh::Add(const PaintContext& ctx, Vector2 local, Color color, Vector2 uv) {
    _vertices.push_back({ctx.ToTarget(local), color, uv});
    return static_cast<int>(_vertices.size()) - 1;
}

void UiMesh::AddRect(const PaintContext& ctx, Rect r, Color color, Rect uv) {
    // Lower-left, upper-left, upper-right, lower-right; the picture's v grows downwards.
    int a = Add(ctx, {r.x, r.y}, color, {uv.x, uv.y + uv.height});
    int b = Add(ctx, {r.x, r.y + r.height}, color, {uv.x, uv.y});
    int c = Add(ctx, {r.x + r.width, r.y + r.height}, color, {uv.x + uv.width, uv.y});
    int d = Add(ctx, {r.x + r.width, r.y}, color, {uv.x + uv.width, uv.y + uv.height});
    // Two triangles sharing the diagonal from lower-left to upper-right.
    _indices.insert(_indices.end(), {a, b, c, a, c, d});
}

std::vector<Vector2> UiMesh::Outline(Rect r, float radius, int segments) {
    // An outline shrunk past nothing collapses onto the middle.
    if (r.width < 0) {
        // A width of 4 at x = 0 shrunk by 5 arrives as x = 5, width = -6; this moves x to 2, the
        // old middle.
        r.x += r.width / 2;
        r.width = 0;
    }
    if (r.height < 0) {
        r.y += r.height / 2;
        r.height = 0;
    }
    // Keeps x0 <= x1 and y0 <= y1 below, so the corner centres never cross.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
    const float x0 = r.x + radius, x1 = r.x + r.width - radius, y0 = r.y + radius, y1 = r.y + r.height - radius;
    const Vector2 centres[4] = {{x1, y1}, {x0, y1}, {x0, y0}, {x1, y0}};
    std::vector<Vector2> points;
    // The count depends on segments alone, even at radius 0 where a corner's points coincide, so
    // outlines made with equal segments can be joined by Strip.
    points.reserve(static_cast<std::size_t>(4 * (segments + 1)));
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= segments; ++i) {
            // Each corner covers a quarter turn: corner 1, point 1 of 2 segments gives 1.5 * PI /
            // 2, or 135 degrees, on the upper-left arc.
            float angle = (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(segments)) * PI / 2;
            points.push_back({centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
        }
    return points;
}

std::vector<int> UiMesh::AddLoop(const PaintContext& ctx, const std::vector<Vector2>& points, Color color) {
    std::vector<int> ids;
    ids.reserve(points.size());
    for (const Vector2& p : points) ids.push_back(Add(ctx, p, color));
    return ids;
}

// Point i of one loop faces point i of the other, so b needs at least as many points as a. The
// modulo closes the ring from the last point to the first.
void UiMesh::Strip(const std::vector<int>& a, const std::vector<int>& b) {
    const std::size_t n = a.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        _indices.insert(_indices.end(), {a[i], b[i], b[j], a[i], b[j], a[j]});
    }
}

void UiMesh::AddRoundedRect(const PaintContext& ctx, Rect r, float radius, Color color, float feather) {
    if (r.width <= 0 || r.height <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
    feather = std::max(feather, 0.0f);
    // Taken from the outermost radius and shared by both outlines, which must have matching
    // points.
    const int segments = SegmentsFor((radius + feather) * ctx.PixelsPerUnit());
    // The soft edge is centred on the outline: half inside, half outside.
    float inset = std::min(feather / 2, std::min(r.width, r.height) / 2);
    // With a 10 x 10 rectangle, radius 3 and feather 2, inset is 1: the solid part is 8 x 8 with
    // radius 2, and the edge fades out at 12 x 12 with radius 4.
    auto inner = Outline(Grow(r, -inset), radius - inset, segments);
    auto outer = Outline(Grow(r, feather / 2), radius + feather / 2, segments);
    std::vector<int> in = AddLoop(ctx, inner, color);
    int centre = Add(ctx, {r.x + r.width / 2, r.y + r.height / 2}, color);
    for (std::size_t i = 0; i < in.size(); ++i) _indices.insert(_indices.end(), {centre, in[i], in[(i + 1) % in.size()]});
    if (feather > 0) Strip(in, AddLoop(ctx, outer, WithAlpha(color, 0)));
}

void UiMesh::AddRoundedBorder(const PaintContext& ctx, Rect r, float radius, float width, Color color, float feather) {
    if (r.width <= 0 || r.height <= 0 || width <= 0) return;
    width = std::min(width, std::min(r.width, r.height) / 2);
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
    const int segments = SegmentsFor((radius + feather) * ctx.PixelsPerUnit());
    // Caps the solid edge's inset at the middle of the band. Width 4 and feather 2 give f = 1, so
    // the band is solid from 1 to 3 inside the outline and fades from 1 outside to 5 inside; a
    // feather wider than the band leaves only the two fades.
    float f = std::min(feather / 2, width / 2);
    auto outerSoft = Outline(Grow(r, feather / 2), radius + feather / 2, segments);
    auto outerSolid = Outline(Grow(r, -f), radius - f, segments);
    auto innerSolid = Outline(Grow(r, -(width - f)), std::max(radius - width + f, 0.0f), segments);
    auto innerSoft = Outline(Grow(r, -(width + feather / 2)), std::max(radius - width - feather / 2, 0.0f), segments);
    std::vector<int> a = AddLoop(ctx, outerSolid, color), b = AddLoop(ctx, innerSolid, color);
    Strip(a, b);
    // The fades reuse the vertices of a and b, so they meet the solid band without a gap.
    if (feather > 0) {
        Strip(AddLoop(ctx, outerSoft, WithAlpha(color, 0)), a);
        Strip(b, AddLoop(ctx, innerSoft, WithAlpha(color, 0)));
    }
}

}  // namespace ui
