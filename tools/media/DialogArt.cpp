#include "DialogArt.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
// Palette of the dialogs.
const Rgba INK = Rgba::Hex(0x2B2B2B);
const Rgba GOLD = Rgba::Hex(0xF2C14E);
const Rgba GOLD_DARK = Rgba::Hex(0xC9972A);
const Rgba TEAL_DARK = Rgba::Hex(0x2E9C92);
const Rgba JADE = Rgba::Hex(0x2F6E60);
const Rgba VERMILION = Rgba::Hex(0xE2553F);
const Rgba TRACK_OFF = Rgba::Hex(0xC8C2B8);
const Rgba ARROW = Rgba::Hex(0x8C7550);  // the tiles' outline brown: calm on the ivory panel
const Rgba WHITE = Rgba::Hex(0xFFFFFF);
// Blocked tiles are tinted like the board tints them.
constexpr float BLOCKED_R = 200 / 255.0f, BLOCKED_G = 194 / 255.0f, BLOCKED_B = 184 / 255.0f;
constexpr float PI = 3.14159265f;
// A layer of the stack is drawn this far up and to the left of the one below (board pixels).
constexpr float LAYER_DX = -16, LAYER_DY = -28;
constexpr float TILE_STEP = 114;  // centres of two tiles side by side

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float Segment(float x, float y, float ax, float ay, float bx, float by) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - t * dx, py - t * dy);
}

float Box(float x, float y, float cx, float cy, float hw, float hh, float r) {
    float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

/// A convex polygon's signed distance, near enough at the edges for anti-aliasing.
float Convex(float x, float y, const std::vector<std::pair<float, float>>& points) {
    float d = -1e9f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto [ax, ay] = points[i];
        auto [bx, by] = points[(i + 1) % points.size()];
        float ex = bx - ax, ey = by - ay, length = std::hypot(ex, ey);
        // Outward normal of a clockwise (in y-down image space) polygon.
        d = std::max(d, ((x - ax) * ey - (y - ay) * ex) / length);
    }
    return d;
}

/// A band of width `w` along the circle of radius `r`, from angle a0 to a1 (radians, y down).
float Arc(float x, float y, float cx, float cy, float r, float w, float a0, float a1) {
    float angle = std::atan2(y - cy, x - cx);
    float mid = (a0 + a1) / 2, half = (a1 - a0) / 2;
    if (std::fabs(std::remainder(angle - mid, 2 * PI)) <= half) return std::fabs(std::hypot(x - cx, y - cy) - r) - w / 2;
    float d0 = std::hypot(x - (cx + r * std::cos(a0)), y - (cy + r * std::sin(a0)));
    float d1 = std::hypot(x - (cx + r * std::cos(a1)), y - (cy + r * std::sin(a1)));
    return std::min(d0, d1) - w / 2;
}

Rgba Paint(Rgba colour, float distance) { return colour * Coverage(distance); }

/// `picture` scaled by `scale` with its centre at (cx, cy).
void Place(Canvas& page, const Canvas& picture, float cx, float cy, float scale = 1, float opacity = 1) {
    int w = std::max(1, static_cast<int>(std::lround(picture.Width() * scale)));
    int h = std::max(1, static_cast<int>(std::lround(picture.Height() * scale)));
    const Canvas& drawn = (w == picture.Width() && h == picture.Height()) ? picture : picture.Resized(w, h);
    page.Draw(drawn, static_cast<int>(std::lround(cx - w / 2.0f)), static_cast<int>(std::lround(cy - h / 2.0f)), opacity);
}

Canvas Blocked(const Canvas& tile) {
    Canvas tinted = tile;
    for (int y = 0; y < tinted.Height(); ++y)
        for (int x = 0; x < tinted.Width(); ++x) {
            Rgba& p = tinted.At(x, y);
            p.r *= BLOCKED_R;
            p.g *= BLOCKED_G;
            p.b *= BLOCKED_B;
        }
    return tinted;
}

/// A round badge: a tick on jade (free) or a cross on vermilion (blocked).
void Badge(Canvas& page, float cx, float cy, bool free) {
    page.Paint([&](float x, float y) {
        float disc = Circle(x, y, cx, cy, 24);
        Rgba c = Paint(free ? JADE : VERMILION, disc);
        float mark = free ? std::min(Segment(x, y, cx - 11, cy + 1, cx - 3, cy + 10), Segment(x, y, cx - 3, cy + 10, cx + 12, cy - 9)) - 4
                          : std::min(Segment(x, y, cx - 9, cy - 9, cx + 9, cy + 9), Segment(x, y, cx - 9, cy + 9, cx + 9, cy - 9)) - 4;
        c = Paint(WHITE, mark).Over(c);
        // A white rim so the badge stands off the tile it sits on.
        float rim = std::fabs(disc) - 2.5f;
        return Paint(WHITE, rim).Over(c) * std::max(Coverage(disc - 2.5f), 0.0f);
    });
}

/// A straight arrow from (ax, ay) to (bx, by) with a triangular head.
void Arrow(Canvas& page, float ax, float ay, float bx, float by, Rgba colour = ARROW, float width = 12) {
    float dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
    float ux = dx / length, uy = dy / length, nx = -uy, ny = ux;
    float head = width * 2.4f;
    float sx = bx - ux * head, sy = by - uy * head;
    std::vector<std::pair<float, float>> tip = {{bx, by}, {sx - nx * head * 0.7f, sy - ny * head * 0.7f}, {sx + nx * head * 0.7f, sy + ny * head * 0.7f}};
    // Which winding is "inside" depends on the direction: test the head's own middle.
    if (Convex(sx + ux * head * 0.3f, sy + uy * head * 0.3f, tip) > 0) std::swap(tip[1], tip[2]);
    page.Paint([&](float x, float y) {
        float shaft = Segment(x, y, ax, ay, sx + ux * 2, sy + uy * 2) - width / 2;
        return Paint(colour, std::min(shaft, Convex(x, y, tip)));
    });
}

/// A curved arrow along a circle from angle a0 to a1, its head at a1.
void ArcArrow(Canvas& page, float cx, float cy, float r, float a0, float a1, Rgba colour, float width) {
    float dir = a1 > a0 ? 1.0f : -1.0f;
    float headAngle = dir * (width * 2.0f) / r;
    float lo = std::min(a0, a1 - headAngle), hi = std::max(a0, a1 - headAngle);
    float bx = cx + r * std::cos(a1), by = cy + r * std::sin(a1);
    float tx = -std::sin(a1) * dir, ty = std::cos(a1) * dir;  // tangent at the head
    float nx = std::cos(a1), ny = std::sin(a1);
    float head = width * 2.2f;
    float sx = bx - tx * head, sy = by - ty * head;
    std::vector<std::pair<float, float>> tip = {{bx + tx * 2, by + ty * 2}, {sx - nx * head * 0.75f, sy - ny * head * 0.75f}, {sx + nx * head * 0.75f, sy + ny * head * 0.75f}};
    if (Convex(sx + tx * head * 0.3f, sy + ty * head * 0.3f, tip) > 0) std::swap(tip[1], tip[2]);
    page.Paint([&](float x, float y) { return Paint(colour, std::min(Arc(x, y, cx, cy, r, width, lo, hi), Convex(x, y, tip))); });
}

/// Three short streaks behind something moving towards (dx, dy).
void Streaks(Canvas& page, float cx, float cy, float dx, float dy, float opacity) {
    float length = std::hypot(dx, dy), ux = dx / length, uy = dy / length, nx = -uy, ny = ux;
    page.Paint([&](float x, float y) {
        float d = 1e9f;
        for (int i = -1; i <= 1; ++i) {
            float ox = cx + nx * 26.0f * i - ux * 70, oy = cy + ny * 26.0f * i - uy * 70;
            float l = i == 0 ? 60.0f : 40.0f;
            d = std::min(d, Segment(x, y, ox, oy, ox - ux * l, oy - uy * l) - 4);
        }
        return Paint(ARROW, d) * opacity;
    });
}

/// Little gold pips under a combo step: `count` of `total`, the rest hollow.
void Pips(Canvas& page, float cx, float cy, int count, int total) {
    page.Paint([&](float x, float y) {
        Rgba c{};
        for (int i = 0; i < total; ++i) {
            float px = cx + (i - (total - 1) / 2.0f) * 30;
            float disc = Circle(x, y, px, cy, 10);
            c = (i < count ? Paint(GOLD, disc) : Paint(GOLD, std::fabs(disc) - 1.5f)).Over(c);
        }
        return c;
    });
}

const Canvas& Face(const DialogArt::BoardArt& art, int face) {
    if (!art.faces || face < 0 || face >= static_cast<int>(art.faces->size()))
        throw std::invalid_argument("the help pictures need the 50 face pictures");
    return (*art.faces)[static_cast<std::size_t>(face)];
}

// Page 1: three tiles in a row, the middle one shut in on both sides; and a tile half covered by
// one on the next layer.
void FreeAndBlocked(Canvas& page, const DialogArt::BoardArt& art) {
    const float row = 270, left = 150;
    Place(page, Face(art, 0), left, row);
    Place(page, Blocked(Face(art, 20)), left + TILE_STEP, row);
    Place(page, Face(art, 33), left + 2 * TILE_STEP, row);
    Badge(page, left + 40, row - 58, true);
    Badge(page, left + TILE_STEP + 40, row - 58, false);
    Badge(page, left + 2 * TILE_STEP + 40, row - 58, true);

    const float lowX = 610, lowY = 300;
    Place(page, Blocked(Face(art, 8)), lowX, lowY);
    float topX = lowX + TILE_STEP / 2 + LAYER_DX, topY = lowY + LAYER_DY;
    Place(page, Face(art, 26), topX, topY);
    Badge(page, lowX - 40, lowY + 58, false);
    Badge(page, topX + 40, topY - 58, true);
}

// Page 2: two free tiles with the same face fly together and leave in a puff.
void Match(Canvas& page, const DialogArt::BoardArt& art) {
    const float y = 290;
    Place(page, *art.select, 190, y);
    Place(page, Face(art, 5), 190, y);
    Place(page, Face(art, 5), 650, y);
    Arrow(page, 285, y, 370, y);
    Arrow(page, 555, y, 470, y);
    Place(page, *art.puff, 420, y, 1.1f);
}

// Page 3: three quick matches, each step of the combo bigger, and the gauge that drains between.
void Combo(Canvas& page, const DialogArt::BoardArt& art) {
    const int faces[3] = {2, 14, 29};
    for (int i = 0; i < 3; ++i) {
        float cx = 180 + i * 240.0f, cy = 250;
        Place(page, Face(art, faces[i]), cx - 26, cy + 12, 0.62f);
        Place(page, Face(art, faces[i]), cx + 26, cy + 12, 0.62f);
        Place(page, *art.puff, cx, cy - 72, 0.55f + 0.22f * i);
        Pips(page, cx, cy + 110, i + 1, 3);
    }
    page.Paint([&](float x, float y) {
        float track = Box(x, y, 420, 440, 300, 20, 20);
        float fill = std::max(track + 4, x - (120 + 600 * 0.7f));
        return Paint(GOLD, fill).Over(Paint(TRACK_OFF, track));
    });
}

// Page 4: both pairs of one face matched one after the other; then the board takes more pairs
// away by itself.
void Gang(Canvas& page, const DialogArt::BoardArt& art) {
    const float y = 290;
    for (int i = 0; i < 4; ++i) Place(page, Face(art, 9), 110 + (i % 2) * 96.0f, y - 60 + (i / 2) * 130.0f, 0.8f);
    Arrow(page, 290, y, 380, y, GOLD_DARK, 14);
    const int flying[3] = {17, 31, 40};
    float cx[3], cy[3];
    for (int i = 0; i < 3; ++i) {
        cx[i] = 490 + i * 125.0f;
        cy[i] = y + 85 - i * 100.0f;
        Streaks(page, cx[i], cy[i], 1, -0.8f, 0.5f);  // all streaks first: they trail behind every tile
    }
    for (int i = 0; i < 3; ++i) {
        Place(page, Face(art, flying[i]), cx[i], cy[i], 0.72f, 1.0f - 0.15f * i);
        Place(page, *art.puff, cx[i] + 48, cy[i] - 44, 0.45f, 0.8f);
    }
}

// Page 5: a hint rings a free pair; a shuffle deals the remaining faces anew.
void HintAndShuffle(Canvas& page, const DialogArt::BoardArt& art) {
    const float y = 300;
    Place(page, Face(art, 36), 120, y, 0.85f);
    Place(page, *art.hint, 120, y, 0.85f);
    Place(page, Blocked(Face(art, 12)), 120 + 97, y, 0.85f);
    Place(page, Face(art, 36), 120 + 194, y, 0.85f);
    Place(page, *art.hint, 120 + 194, y, 0.85f);

    const float cx = 640, cy = 290;
    Place(page, Face(art, 22), cx - 48, cy + 8, 0.7f);
    Place(page, Face(art, 3), cx + 48, cy + 8, 0.7f);
    ArcArrow(page, cx, cy, 140, -PI * 0.95f, -PI * 0.15f, TEAL_DARK, 14);
    ArcArrow(page, cx, cy, 140, PI * 0.05f, PI * 0.85f, TEAL_DARK, 14);
}
}  // namespace

namespace {
/// The pill track, jade when on, grey when off, with its knob at that end.
Canvas Switch(bool on) {
    Canvas c(176, 96);
    const float knobX = on ? 128 : 48;
    c.Paint([&](float x, float y) {
        float track = Box(x, y, 88, 48, 84, 44, 44);
        float knob = Circle(x, y, knobX, 48, 36);
        Rgba shade = Rgba::Straight(0, 0, 0, 0.24f * Coverage(Circle(x, y, knobX + 2, 52, 37) - 2));
        return Paint(WHITE, knob).Over(shade.Over(Paint(on ? JADE : TRACK_OFF, track)));
    });
    return c;
}
}  // namespace

Canvas DialogArt::SwitchOn() { return Switch(true); }

Canvas DialogArt::SwitchOff() { return Switch(false); }

Canvas DialogArt::DrawIcon(Icon icon) {
    // Drawn on the 120-unit grid of the shapes below, centred on the 128-pixel square.
    Canvas c(128, 128);
    auto shape = [&](auto distance) { c.Paint([&](float x, float y) { return Paint(WHITE, distance(x - 4, y - 4)); }); };
    switch (icon) {
    case Icon::Sound:
        shape([](float x, float y) {
            float body = std::min(Box(x, y, 30, 60, 12, 16, 3), Convex(x, y, {{36, 44}, {62, 22}, {62, 98}, {36, 76}}));
            float waves = std::min(Arc(x, y, 62, 60, 20, 8, -0.9f, 0.9f), Arc(x, y, 62, 60, 38, 8, -0.9f, 0.9f));
            return std::min(body, waves);
        });
        break;
    case Icon::Music:
        shape([](float x, float y) {
            float heads = std::min(Circle(x, y, 34, 88, 13), Circle(x, y, 84, 78, 13));
            float stems = std::min(Segment(x, y, 44, 86, 44, 28), Segment(x, y, 94, 76, 94, 18)) - 4.5f;
            float beam = Convex(x, y, {{40, 22}, {98, 12}, {98, 28}, {40, 38}});
            return std::min({heads, stems, beam});
        });
        break;
    case Icon::Zoom:
        shape([](float x, float y) {
            float ring = std::fabs(Circle(x, y, 50, 50, 30)) - 5;
            float handle = Segment(x, y, 73, 73, 100, 100) - 8;
            float plus = std::min(Segment(x, y, 36, 50, 64, 50), Segment(x, y, 50, 36, 50, 64)) - 4.5f;
            return std::min({ring, handle, plus});
        });
        break;
    case Icon::Notify:
        shape([](float x, float y) {
            // The bell: a dome over a flared skirt, the clapper below.
            float dome = Circle(x, y, 60, 50, 28);
            float skirt = Convex(x, y, {{32, 50}, {88, 50}, {98, 88}, {22, 88}});
            float rim = Box(x, y, 60, 88, 40, 6, 6);
            float bell = std::min({std::max(dome, y - 56), skirt, rim});
            return std::min({bell, Circle(x, y, 60, 100, 9), Circle(x, y, 60, 20, 6)});
        });
        break;
    }
    return c;
}

Canvas DialogArt::DoneBadge() {
    Canvas c(120, 120);
    c.Paint([](float x, float y) {
        float disc = Circle(x, y, 60, 60, 52);
        float tick = std::min(Segment(x, y, 34, 62, 52, 80), Segment(x, y, 52, 80, 86, 42)) - 8;
        return Paint(WHITE, tick).Over(Paint(JADE, disc));
    });
    return c;
}

Canvas DialogArt::HelpPage(int page, const BoardArt& art) {
    if (!art.select || !art.hint || !art.puff) throw std::invalid_argument("the help pictures need the board markers");
    Canvas canvas(PAGE_WIDTH, PAGE_HEIGHT);
    switch (page) {
    case 1: FreeAndBlocked(canvas, art); break;
    case 2: Match(canvas, art); break;
    case 3: Combo(canvas, art); break;
    case 4: Gang(canvas, art); break;
    case 5: HintAndShuffle(canvas, art); break;
    default: throw std::invalid_argument("there are help pages 1 to 5, not " + std::to_string(page));
    }
    return canvas;
}
