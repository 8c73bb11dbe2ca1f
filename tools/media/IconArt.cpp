/*
 * Builds the icon once as an ordered list of flat shapes and turns that list into either SVG text
 * or pixels. The list order is the painting order in both outputs, so a later shape covers an
 * earlier one. An empty `points` marks a rounded rectangle everywhere, and any other shape is a
 * polygon. Coordinates stay in the 512-unit square: the SVG writes them unchanged, while the
 * raster scales its sample positions up to them. A change to how a shape is filled or outlined has
 * to be made in both writers, or the SVG and the PNGs will differ.
 */
#include "IconArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The board's palette (see the tile art): jade ground, ivory face, edges, outline, vermilion.
constexpr unsigned JADE_TOP = 0x1E4D45, JADE_BOTTOM = 0x2F6E60;
constexpr unsigned FACE = 0xFBF6E9, SIDE = 0xE3D5B3, BOTTOM = 0xBFA477, OUTLINE = 0x8C7550;
constexpr unsigned VERMILION = 0xE2553F, GOLD = 0xF2C14E;

using Shape = IconArt::Shape;
using Point = IconArt::Point;

Shape Rect(float x, float y, float w, float h, float r, unsigned colour, float opacity = 1) {
    Shape s;
    s.x = x, s.y = y, s.width = w, s.height = h, s.radius = r, s.colour = colour, s.opacity = opacity;
    return s;
}

// `points` must not be empty, or the result is taken for a rectangle of zero size.
Shape Polygon(std::vector<Point> points, unsigned colour) {
    Shape s;
    s.points = std::move(points);
    s.colour = colour;
    return s;
}

// One tile with its face's top-left corner at (x, y): the layers of the board are shifted up-left,
// so the edges show on the right and at the bottom.
void AddTile(std::vector<Shape>& shapes, float x, float y, float w, float h) {
    // The edges scale with the tile: 150 × 200 gives dx = 21, dy = 36.8, a corner radius of 18 and
    // an outline of 4.5.
    const float dx = w * 0.14f, dy = h * 0.184f, r = w * 0.12f, line = w * 0.03f;
    shapes.push_back(Rect(x + dx * 0.6f, y + dy * 0.8f, w + dx, h + dy, r, 0x000000, 0.30f));
    shapes.push_back(Rect(x - line, y - line, w + dx + 2 * line, h + dy + 2 * line, r + line, OUTLINE));
    shapes.push_back(Rect(x, y, w + dx, h + dy, r, BOTTOM));
    // Shorter than the layer beneath by 0.55 dy, which leaves a strip of BOTTOM visible along the
    // lower edge, about 20 units for a tile 200 high.
    shapes.push_back(Rect(x, y, w + dx, h + dy * 0.45f, r, SIDE));
    shapes.push_back(Rect(x, y, w, h, r, FACE));
}

// Even-odd test: a ray towards +x flips `inside` at each edge it crosses. An edge counts only if
// its ends lie on different sides of y, which also skips horizontal edges and so keeps the
// division away from zero.
bool InsidePolygon(const std::vector<Point>& pts, float x, float y) {
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        if ((pts[i].y > y) != (pts[j].y > y) &&
            x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
    }
    return inside;
}

bool InsideRoundRect(const Shape& s, float x, float y) {
    // Limiting the radius to half the shorter side keeps each clamp's lower bound from passing its
    // upper one.
    float r = std::min({s.radius, s.width / 2, s.height / 2});
    // (cx, cy) is the nearest point of the rectangle inset by r. For the ground's corner (16, 16)
    // with r = 108 it is (124, 124), farther away than 108, so the corner is cut off.
    float cx = std::clamp(x, s.x + r, s.x + s.width - r), cy = std::clamp(y, s.y + r, s.y + s.height - r);
    if (x < s.x || x > s.x + s.width || y < s.y || y > s.y + s.height) return false;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool Inside(const Shape& s, float x, float y) {
    return s.points.empty() ? InsideRoundRect(s, x, y) : InsidePolygon(s.points, x, y);
}

float Top(const Shape& s) {
    if (s.points.empty()) return s.y;
    float top = s.points[0].y;
    for (const Point& p : s.points) top = std::min(top, p.y);
    return top;
}

float Height(const Shape& s) {
    if (s.points.empty()) return s.height;
    float bottom = s.points[0].y;
    for (const Point& p : s.points) bottom = std::max(bottom, p.y);
    return bottom - Top(s);
}

Rgba ColourAt(const Shape& s, float y) {
    if (!s.gradient) return Rgba::Hex(s.colour, s.opacity);
    // The blend runs over the shape's own height, as the SVG gradient does: the ground spans y 16
    // to 496, so y = 256 gives t = 0.5. The minimum of 1 avoids dividing by zero on a flat shape.
    float t = std::clamp((y - Top(s)) / std::max(1.0f, Height(s)), 0.0f, 1.0f);
    return Rgba::Lerp(Rgba::Hex(s.colour, s.opacity), Rgba::Hex(s.colourBottom, s.opacity), t);
}

std::string Hex(unsigned rgb) {
    // Exactly '#', six digits and the terminator; the mask below keeps the number to six digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
    return text;
}

std::string Number(float v) {
    char text[32];
    // The fixed decimals guarantee a point, where the stripping of zeros stops: 100.00 becomes
    // "100." and then "100", not "1".
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::vector<Shape> IconArt::Shapes() {
    std::vector<Shape> shapes;
    Shape ground = Rect(16, 16, 480, 480, 108, JADE_TOP);
    ground.gradient = true;
    ground.colourBottom = JADE_BOTTOM;
    shapes.push_back(ground);

    // Two tiles below, one above them, shifted up-left as the board's layers are.
    const float w = 150, h = 200;
    AddTile(shapes, 92, 214, w, h);
    AddTile(shapes, 262, 214, w, h);
    const float tx = 160, ty = 92;
    AddTile(shapes, tx, ty, w, h);

    // A three-roofed pagoda on the top face, with a gold finial.
    const float cx = tx + w / 2;
    // `y` is the flat top and `y + depth` the tips of the eaves; the underside between them sits
    // higher, at 0.72 of the depth.
    auto roof = [&](float y, float half, float depth) {
        shapes.push_back(Polygon({{cx - half, y + depth}, {cx - half * 0.62f, y}, {cx + half * 0.62f, y},
                                  {cx + half, y + depth}, {cx + half * 0.78f, y + depth * 0.72f},
                                  {cx - half * 0.78f, y + depth * 0.72f}},
                                 VERMILION));
    };
    auto storey = [&](float y, float half, float height) { shapes.push_back(Rect(cx - half, y, 2 * half, height, 2, VERMILION)); };
    // Pushed before the top roof, which covers the finial's lowest 4 units.
    shapes.push_back(Rect(cx - 4, ty + 22, 8, 22, 3, GOLD));
    roof(ty + 40, 36, 20);
    storey(ty + 60, 18, 16);
    roof(ty + 74, 48, 22);
    storey(ty + 96, 24, 18);
    roof(ty + 112, 60, 24);
    storey(ty + 136, 32, 34);
    // Has to follow the storey, since it is painted over it in the face's colour to look like an
    // opening.
    shapes.push_back(Rect(cx - 10, ty + 148, 20, 22, 8, FACE));  // the door
    shapes.push_back(Rect(cx - 52, ty + 170, 104, 8, 3, VERMILION));
    return shapes;
}

std::string IconArt::Svg(const std::vector<Shape>& shapes) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\n";
    std::string defs, body;
    int gradients = 0;
    for (const Shape& s : shapes) {
        std::string fill = Hex(s.colour);
        if (s.gradient) {
            // Each gradient gets its own id, because the fill refers to its definition by that
            // name.
            std::string id = "g" + std::to_string(gradients++);
            defs += "  <linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                    "<stop offset=\"0\" stop-color=\"" + Hex(s.colour) + "\"/><stop offset=\"1\" stop-color=\"" +
                    Hex(s.colourBottom) + "\"/></linearGradient>\n";
            fill = "url(#" + id + ")";
        }
        std::string opacity = s.opacity < 1 ? " fill-opacity=\"" + Number(s.opacity) + "\"" : "";
        if (s.points.empty()) {
            body += "  <rect x=\"" + Number(s.x) + "\" y=\"" + Number(s.y) + "\" width=\"" + Number(s.width) + "\" height=\"" +
                    Number(s.height) + "\" rx=\"" + Number(s.radius) + "\" fill=\"" + fill + "\"" + opacity + "/>\n";
        } else {
            std::string points;
            for (const Point& p : s.points) {
                if (!points.empty()) points += ' ';
                points += Number(p.x);
                points += ',';
                points += Number(p.y);
            }
            body += "  <polygon points=\"" + points + "\" fill=\"" + fill + "\"" + opacity + "/>\n";
        }
    }
    if (!defs.empty()) svg += " <defs>\n" + defs + " </defs>\n";
    return svg + body + "</svg>\n";
}

Canvas IconArt::Raster(const std::vector<Shape>& shapes, int size) {
    Canvas canvas(size, size);
    const int samples = 4;
    // Icon units per pixel: 32 at size 16, 1 at size 512.
    const float scale = VIEW / static_cast<float>(size);
    canvas.Paint([&](float px, float py) {
        Rgba sum;
        for (int sy = 0; sy < samples; ++sy)
            for (int sx = 0; sx < samples; ++sx) {
                // Taking (px, py) as the pixel's centre, the samples fall at 0.125, 0.375, 0.625
                // and 0.875 across it.
                float x = (px - 0.5f + (sx + 0.5f) / samples) * scale, y = (py - 0.5f + (sy + 0.5f) / samples) * scale;
                Rgba colour;
                // Shapes are stacked within each sample before averaging, so where two edges meet
                // inside a pixel the ground behind them doesn't bleed through.
                for (const Shape& s : shapes)
                    if (Inside(s, x, y)) colour = ColourAt(s, y).Over(colour);
                sum = {sum.r + colour.r, sum.g + colour.g, sum.b + colour.b, sum.a + colour.a};
            }
        // Divides by all 16 samples, including those that hit no shape, which is what makes the
        // icon's outer edge fade out.
        return sum * (1.0f / (samples * samples));
    });
    return canvas;
}
