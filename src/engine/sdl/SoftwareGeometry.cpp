#include "engine/sdl/SoftwareGeometry.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {
// Half the 32-bit range: room for the renderer's own rounding of corners and texels.
constexpr std::int64_t kLargestProduct = std::numeric_limits<std::int32_t>::max() / 2;
// A triangle is never cut finer than this (a broken corner, not a large triangle, would go on).
constexpr int kDeepestCut = 24;

using Triangle = std::array<int, 3>;

/// The texel and the fixed-point screen corner the renderer makes of a vertex.
struct Corner {
    std::int64_t x, y, s, t;
};

Corner AsDrawn(const SDL_Vertex& v, int textureWidth, int textureHeight) {
    // Its own conversions: truncated to whole pixels and texels, the pixels doubled.
    auto whole = [](float f) { return std::isfinite(f) ? static_cast<std::int64_t>(f) : 0; };
    return {whole(v.position.x) * 2, whole(v.position.y) * 2, whole(v.tex_coord.x * static_cast<float>(textureWidth)),
            whole(v.tex_coord.y * static_cast<float>(textureHeight))};
}

bool SameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

/// Whether the renderer draws these two triangles, one after the other, as one rectangle copy
/// (no texel product then): they share an edge, form an axis-aligned rectangle and have one
/// colour. Its own test, step by step.
bool DrawnAsRectangle(const std::vector<SDL_Vertex>& v, const Triangle& prev, const Triangle& cur) {
    int shared = 0;
    for (int p : prev) shared += (p == cur[0] || p == cur[1] || p == cur[2]) ? 1 : 0;
    if (shared != 2) return false;
    auto x = [&](int k) { return v[static_cast<std::size_t>(k)].position.x; };
    auto y = [&](int k) { return v[static_cast<std::size_t>(k)].position.y; };
    const int k0 = cur[0], k1 = cur[1], k2 = cur[2];
    int a, b;
    if (x(k0) <= x(k1) && y(k0) <= y(k1)) a = (x(k0) <= x(k2) && y(k0) <= y(k2)) ? k0 : k2;
    else a = (x(k1) <= x(k2) && y(k1) <= y(k2)) ? k1 : k2;
    if (x(k0) >= x(k1) && y(k0) >= y(k1)) b = (x(k0) >= x(k2) && y(k0) >= y(k2)) ? k0 : k2;
    else b = (x(k1) >= x(k2) && y(k1) >= y(k2)) ? k1 : k2;
    const int c = (k0 != a && k0 != b) ? k0 : (k1 != a && k1 != b) ? k1 : k2;
    const int c2 = (prev[0] != a && prev[0] != b) ? prev[0] : (prev[1] != a && prev[1] != b) ? prev[1] : prev[2];
    auto corner = [&](int k) { return (x(a) == x(k) && y(b) == y(k)) || (y(a) == y(k) && x(b) == x(k)); };
    if (!corner(c) || !corner(c2)) return false;
    const SDL_Color& colour = v[static_cast<std::size_t>(a)].color;
    return SameColour(colour, v[static_cast<std::size_t>(b)].color) && SameColour(colour, v[static_cast<std::size_t>(c)].color) &&
           SameColour(colour, v[static_cast<std::size_t>(c2)].color);
}

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto mid = [](float p, float q) { return (p + q) * 0.5f; };
    auto midByte = [](Uint8 p, Uint8 q) { return static_cast<Uint8>((p + q + 1) / 2); };
    SDL_Vertex m;
    m.position = {mid(a.position.x, b.position.x), mid(a.position.y, b.position.y)};
    m.color = {midByte(a.color.r, b.color.r), midByte(a.color.g, b.color.g), midByte(a.color.b, b.color.b),
               midByte(a.color.a, b.color.a)};
    m.tex_coord = {mid(a.tex_coord.x, b.tex_coord.x), mid(a.tex_coord.y, b.tex_coord.y)};
    return m;
}

float SquaredLength(const SDL_Vertex& a, const SDL_Vertex& b) {
    float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

/// Halves the triangle along its longest edge until each piece fits. The pieces get corners of
/// their own, so the renderer never takes two of them for a rectangle.
void Cut(std::vector<SDL_Vertex>& vertices, std::vector<int>& out, std::array<SDL_Vertex, 3> t, int width, int height, int depth) {
    if (depth >= kDeepestCut || SoftwareGeometry::Fits(t[0], t[1], t[2], width, height)) {
        for (const SDL_Vertex& corner : t) {
            out.push_back(static_cast<int>(vertices.size()));
            vertices.push_back(corner);
        }
        return;
    }
    // Rotated so the longest edge runs from the first corner to the second (the winding stays).
    int longest = 0;
    for (int k = 1; k < 3; ++k)
        if (SquaredLength(t[static_cast<std::size_t>(k)], t[static_cast<std::size_t>((k + 1) % 3)]) >
            SquaredLength(t[static_cast<std::size_t>(longest)], t[static_cast<std::size_t>((longest + 1) % 3)]))
            longest = k;
    std::rotate(t.begin(), t.begin() + longest, t.end());
    const SDL_Vertex m = Midpoint(t[0], t[1]);
    Cut(vertices, out, {t[0], m, t[2]}, width, height, depth + 1);
    Cut(vertices, out, {m, t[1], t[2]}, width, height, depth + 1);
}
}  // namespace

bool SoftwareGeometry::Fits(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth, int textureHeight) {
    const Corner p = AsDrawn(a, textureWidth, textureHeight), q = AsDrawn(b, textureWidth, textureHeight),
                 r = AsDrawn(c, textureWidth, textureHeight);
    const std::int64_t area = std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
    // Any corner may be the one the renderer multiplies, so the largest texel counts.
    std::int64_t texel = 0;
    for (const Corner& k : {p, q, r}) texel = std::max({texel, std::abs(k.s), std::abs(k.t)});
    return texel == 0 || area <= kLargestProduct / texel;
}

void SoftwareGeometry::Split(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int textureWidth, int textureHeight) {
    const int count = static_cast<int>(vertices.size());
    // An index outside the list: the renderer refuses the whole call, so it is left as it is.
    for (int index : indices)
        if (index < 0 || index >= count) return;
    const std::size_t triangles = indices.size() / 3;
    auto triangle = [&](std::size_t i) { return Triangle{indices[3 * i], indices[3 * i + 1], indices[3 * i + 2]}; };
    // The renderer's own walk: a triangle waits for the next; the two make a rectangle copy, or
    // the waiting one is drawn as a triangle (the only kind that can overflow).
    std::vector<bool> asTriangle(triangles, false);
    bool waiting = false;
    for (std::size_t i = 0; i < triangles; ++i) {
        if (!waiting) {
            waiting = true;
            continue;
        }
        if (DrawnAsRectangle(vertices, triangle(i - 1), triangle(i))) {
            waiting = false;
            continue;
        }
        asTriangle[i - 1] = true;
    }
    if (waiting && triangles > 0) asTriangle[triangles - 1] = true;

    auto fits = [&](std::size_t i) {
        const Triangle t = triangle(i);
        return Fits(vertices[static_cast<std::size_t>(t[0])], vertices[static_cast<std::size_t>(t[1])],
                    vertices[static_cast<std::size_t>(t[2])], textureWidth, textureHeight);
    };
    std::size_t first = 0;  // the first triangle that would be drawn wrong
    while (first < triangles && (!asTriangle[first] || fits(first))) ++first;
    if (first == triangles) return;
    std::vector<int> out(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(3 * first));
    for (std::size_t i = first; i < triangles; ++i) {
        const Triangle t = triangle(i);
        if (!asTriangle[i] || fits(i)) {
            out.insert(out.end(), t.begin(), t.end());
            continue;
        }
        Cut(vertices, out, {vertices[static_cast<std::size_t>(t[0])], vertices[static_cast<std::size_t>(t[1])], vertices[static_cast<std::size_t>(t[2])]},
            textureWidth, textureHeight, 0);
    }
    indices = std::move(out);
}
