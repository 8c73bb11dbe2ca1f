#include "TileArt.h"

#include <algorithm>
#include <cmath>

namespace {
// Palette: ivory face, warm edges, a darker outline.
const Rgba FACE_TOP = Rgba::Hex(0xFFFBF2);
const Rgba FACE_BOTTOM = Rgba::Hex(0xF6EFDD);
const Rgba SIDE = Rgba::Hex(0xE3D5B3);
const Rgba BOTTOM = Rgba::Hex(0xBFA477);
const Rgba OUTLINE = Rgba::Hex(0x8C7550);
const Rgba GOLD = Rgba::Hex(0xF2C14E);
const Rgba GOLD_LIGHT = Rgba::Hex(0xFFE7A0);
const Rgba TEAL = Rgba::Hex(0x4FD1C5);
const Rgba SEASON_RIBBON = Rgba::Hex(0x58A55C);
const Rgba FLOWER_RIBBON = Rgba::Hex(0xEC7AA6);

constexpr float CENTER_X = TileArt::WIDTH / 2.0f, CENTER_Y = TileArt::HEIGHT / 2.0f;
constexpr int SWEEP_STEPS = 56;  // samples along the depth; finer than a pixel

/// Anti-aliased coverage of "distance ≤ 0" for a signed distance in pixels.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float SmoothStep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

/// Rounded rectangle centred on the picture.
float RoundedRect(float x, float y, float halfWidth, float halfHeight, float radius) {
    float qx = std::fabs(x - CENTER_X) - (halfWidth - radius);
    float qy = std::fabs(y - CENTER_Y) - (halfHeight - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

/// The outward normal of the face outline near (x, y).
void FaceNormal(float x, float y, float& nx, float& ny) {
    const float h = 0.25f;
    nx = TileArt::FaceDistance(x + h, y) - TileArt::FaceDistance(x - h, y);
    ny = TileArt::FaceDistance(x, y + h) - TileArt::FaceDistance(x, y - h);
    float length = std::sqrt(nx * nx + ny * ny);
    if (length > 0) {
        nx /= length;
        ny /= length;
    }
}

/// How far along the depth (0 at the face, 1 at the far edge) the body at (x, y) is first reached,
/// which says which part of the edge is seen there, and the distance from the whole body.
void Sweep(float x, float y, float& along, float& distance) {
    distance = 1e9f;
    along = -1;
    float nearest = 0;
    for (int i = 0; i <= SWEEP_STEPS; ++i) {
        float t = static_cast<float>(i) / SWEEP_STEPS;
        float d = TileArt::FaceDistance(x - t * TileArt::DEPTH_X, y - t * TileArt::DEPTH_Y);
        if (d < distance) {
            distance = d;
            nearest = t;
        }
        if (d <= 0 && along < 0) along = t;
    }
    if (along < 0) along = nearest;  // just outside: shade as the nearest part of the edge
}
}  // namespace

float TileArt::FaceDistance(float x, float y) { return RoundedRect(x, y, FACE_WIDTH / 2, FACE_HEIGHT / 2, CORNER_RADIUS); }

float TileArt::BodyDistance(float x, float y) {
    // The body is the face swept along the depth; the distance to a union is the least distance.
    float best = 1e9f;
    for (int i = 0; i <= SWEEP_STEPS; ++i) {
        float t = static_cast<float>(i) / SWEEP_STEPS;
        best = std::min(best, FaceDistance(x - t * DEPTH_X, y - t * DEPTH_Y));
    }
    return best;
}

Canvas TileArt::Body() {
    Canvas tile(WIDTH, HEIGHT);

    // Soft shadow, black at 30 %, a little down and to the right of the body.
    Canvas shadow(WIDTH, HEIGHT);
    shadow.Paint([](float x, float y) { return Rgba::Straight(0, 0, 0, 0.30f * Coverage(BodyDistance(x - 4, y - 6))); });
    tile.Draw(shadow.Blurred(4), 0, 0);

    // The edges: the right side light, the bottom darker, blended round the corners by the
    // direction the outline faces there, and a touch darker towards the far edge.
    tile.Paint([](float x, float y) {
        float along = 0, distance = 0;
        Sweep(x, y, along, distance);
        float cover = Coverage(distance);
        if (cover <= 0) return Rgba{};
        float nx = 0, ny = 0;
        FaceNormal(x - along * DEPTH_X, y - along * DEPTH_Y, nx, ny);
        float toBottom = SmoothStep(-0.35f, 0.35f, std::max(ny, 0.0f) - std::max(nx, 0.0f) * 0.55f);
        Rgba edge = Rgba::Lerp(SIDE, BOTTOM, toBottom);
        float shade = 1.0f - 0.10f * along;
        edge = {edge.r * shade, edge.g * shade, edge.b * shade, edge.a};
        return edge * cover;
    });

    // A thin darker line round the whole silhouette.
    tile.Paint([](float x, float y) {
        float d = BodyDistance(x, y);
        return OUTLINE * (Coverage(d) - Coverage(d + 1.4f));
    });

    // The ivory face, lighter at the top, with a faint bevel light along its upper left and a fine
    // line where it meets the edges.
    tile.Paint([](float x, float y) {
        float d = FaceDistance(x, y);
        float cover = Coverage(d);
        if (cover <= 0) return Rgba{};
        float t = std::clamp((y - (CENTER_Y - FACE_HEIGHT / 2)) / FACE_HEIGHT, 0.0f, 1.0f);
        Rgba face = Rgba::Lerp(FACE_TOP, FACE_BOTTOM, t);
        float nx = 0, ny = 0;
        FaceNormal(x, y, nx, ny);
        float bevel = (Coverage(d + 1.2f) - Coverage(d + 4.0f)) * std::clamp(-(nx + ny) * 0.7f, 0.0f, 1.0f);
        face = Rgba::Straight(1, 1, 1, 0.55f * bevel).Over(face);
        face = (OUTLINE * (0.75f * (cover - Coverage(d + 1.1f)))).Over(face);
        return face * cover;
    });
    return tile;
}

Canvas TileArt::Face(const Canvas& body, const Canvas& symbol, Ribbon ribbon) {
    Canvas tile = body;
    const float left = CENTER_X - FACE_WIDTH / 2, top = CENTER_Y - FACE_HEIGHT / 2;

    if (ribbon != Ribbon::None) {
        // A short band across the top-right corner of the face, clipped to the face.
        Rgba colour = ribbon == Ribbon::Season ? SEASON_RIBBON : FLOWER_RIBBON;
        tile.Paint([&](float x, float y) {
            float s = ((left + FACE_WIDTH - x) + (y - top)) / std::sqrt(2.0f);  // distance from the corner
            float band = Coverage(10.0f - s) * Coverage(s - 23.0f);
            float inside = Coverage(FaceDistance(x, y) + 2.0f);
            float stitch = (Coverage(std::fabs(s - 12.2f) - 0.45f) + Coverage(std::fabs(s - 20.8f) - 0.45f)) * 0.6f;
            Rgba c = Rgba::Straight(1, 1, 1, stitch).Over(colour);
            return c * (band * inside);
        });
    }

    if (symbol.Width() > 0) {
        // About 70 % of the face width, centred a little above the middle, with a faint shadow
        // beneath so the symbol sits on the ivory rather than floating.
        PixelBox box = symbol.Bounds();
        Canvas cropped = symbol.Crop(box);
        float scale = std::min(0.70f * FACE_WIDTH / cropped.Width(), 0.62f * FACE_HEIGHT / cropped.Height());
        int w = std::max(1, static_cast<int>(std::lround(cropped.Width() * scale)));
        int h = std::max(1, static_cast<int>(std::lround(cropped.Height() * scale)));
        Canvas small = cropped.Resized(w, h);
        int x = static_cast<int>(std::lround(CENTER_X - w / 2.0f));
        int y = static_cast<int>(std::lround(CENTER_Y - 3 - h / 2.0f));
        Canvas dark(w + 12, h + 12);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) dark.At(px + 6, py + 6) = Rgba::Straight(0.35f, 0.25f, 0.1f, small.At(px, py).a);
        tile.Draw(dark.Blurred(2.5f), x - 6 + 1, y - 6 + 2, 0.22f);
        tile.Draw(small, x, y);
    }
    return tile;
}

Canvas TileArt::SelectionGlow() {
    Canvas glow(WIDTH, HEIGHT);
    glow.Paint([](float x, float y) {
        float d = BodyDistance(x, y);
        float outside = d > 0 ? std::exp(-d / 5.0f) : 0.0f;
        float rim = Coverage(d - 0.5f) - Coverage(d + 4.5f);  // the last few pixels inside the outline
        float wash = d < 0 ? 0.10f : 0.0f;                   // a faint warmth over the face itself
        float a = std::max({outside, rim * 0.95f, wash});
        Rgba c = Rgba::Lerp(GOLD, GOLD_LIGHT, std::clamp(1.0f - std::fabs(d) / 4.0f, 0.0f, 1.0f));
        return Rgba::Straight(c.r, c.g, c.b, a);  // both golds are opaque, so c is also straight
    });
    return glow;
}

Canvas TileArt::HintOutline() {
    Canvas outline(WIDTH, HEIGHT);
    outline.Paint([](float x, float y) {
        float d = BodyDistance(x, y);
        float ring = Coverage(d - 2.5f) - Coverage(d + 2.5f);
        float halo = d > 2.5f ? 0.45f * std::exp(-(d - 2.5f) / 3.0f) : 0.0f;
        return Rgba::Straight(TEAL.r, TEAL.g, TEAL.b, std::max(ring, halo));
    });
    return outline;
}
