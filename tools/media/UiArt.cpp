#include "UiArt.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

// [SECTION] Palette and distances

const Rgba IVORY = Rgba::Hex(0xFBF6E9);
const Rgba IVORY_SHADE = Rgba::Hex(0xE9DFC6);
const Rgba EDGE = Rgba::Hex(0xBFA477);
const Rgba VERMILION = Rgba::Hex(0xE2553F);
const Rgba VERMILION_LIGHT = Rgba::Hex(0xEE7560);
const Rgba VERMILION_DARK = Rgba::Hex(0xB23A28);
const Rgba GOLD = Rgba::Hex(0xF2C14E);
const Rgba GOLD_LIGHT = Rgba::Hex(0xFFE08A);
const Rgba GOLD_DARK = Rgba::Hex(0xC98F2A);
const Rgba JADE_DARK = Rgba::Hex(0x143831);
const Rgba WHITE = Rgba::Hex(0xFFFFFF);
constexpr float PI = 3.14159265f;

struct P {
    float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Length(P a) { return std::sqrt(Dot(a, a)); }

/// Coverage of "distance ≤ 0" for a signed distance in pixels: a one-pixel soft edge.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

using Shape = std::function<float(P)>;

float Box(P p, P centre, P half, float radius) {
    float qx = std::fabs(p.x - centre.x) - (half.x - radius), qy = std::fabs(p.y - centre.y) - (half.y - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}
float Circle(P p, P centre, float radius) { return Length(p - centre) - radius; }
/// A stroke from a to b with round caps.
float Segment(P p, P a, P b, float halfWidth) {
    P pa = p - a, ba = b - a;
    float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Length(pa - ba * h) - halfWidth;
}
/// A round-capped arc stroke from angle a0 to a1 (radians, y down, clockwise as seen).
float Arc(P p, P centre, float radius, float a0, float a1, float halfWidth) {
    P d = p - centre;
    float a = std::atan2(d.y, d.x);
    // The angle measured from a0 in the arc's direction, in [0, 2π).
    float t = std::fmod(a - a0 + 4 * PI, 2 * PI), span = a1 - a0;
    if (t <= span) return std::fabs(Length(d) - radius) - halfWidth;
    P e0 = centre + P{std::cos(a0), std::sin(a0)} * radius, e1 = centre + P{std::cos(a1), std::sin(a1)} * radius;
    return std::min(Length(p - e0), Length(p - e1)) - halfWidth;
}
/// A closed polygon (signed: negative inside).
float Polygon(P p, const std::vector<P>& v) {
    float d = Dot(p - v[0], p - v[0]), s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        P e = v[j] - v[i], w = p - v[i];
        P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

std::vector<P> StarPoints(P centre, float outer, float inner) {
    std::vector<P> points;
    for (int i = 0; i < 10; ++i) {
        float a = -PI / 2 + static_cast<float>(i) * PI / 5;
        float r = i % 2 ? inner : outer;
        points.push_back(centre + P{std::cos(a), std::sin(a)} * r);
    }
    return points;
}

/// A filled shape in one colour.
void Fill(Canvas& c, const Shape& shape, Rgba colour) {
    c.Paint([&](float x, float y) { return colour * Coverage(shape({x, y})); });
}
/// A filled shape whose colour runs from `top` to `bottom` over its height [y0, y1].
void FillGradient(Canvas& c, const Shape& shape, Rgba top, Rgba bottom, float y0, float y1) {
    c.Paint([&](float x, float y) { return Rgba::Lerp(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)) * Coverage(shape({x, y})); });
}
/// A soft shadow of a shape, offset and blurred, under what is drawn next.
void Shadow(Canvas& c, const Shape& shape, P offset, float blur, float alpha) {
    Canvas s(c.Width(), c.Height());
    Fill(s, [&](P p) { return shape(p - offset); }, Rgba::Straight(0, 0, 0, alpha));
    c.Draw(s.Blurred(blur), 0, 0);
}

// [SECTION] Panels and buttons

/// The pop-up panel: ivory, corners of 36 px, a faint warm rim. Its shadow is the widget's own.
Canvas Panel() {
    const float s = UiArt::PANEL_SIZE, r = UiArt::PANEL_RADIUS;
    Canvas c(UiArt::PANEL_SIZE, UiArt::PANEL_SIZE);
    Shape body = [&](P p) { return Box(p, {s / 2, s / 2}, {s / 2, s / 2}, r); };
    Fill(c, body, IVORY_SHADE);
    // The face sits a little above the rim, lighter at the top.
    Shape face = [&](P p) { return Box(p, {s / 2, s / 2 - 2}, {s / 2 - 1, s / 2 - 3}, r - 1); };
    FillGradient(c, face, Rgba::Hex(0xFFFDF6), IVORY, 0, s);
    return c;
}

/// A raised button: a darker lip under the face, a gradient face and a soft gloss at the top.
Canvas Button(Rgba light, Rgba face, Rgba lip, int size, float radius, bool round) {
    const float s = static_cast<float>(size), lipDepth = round ? 8 : 7;
    Canvas c(size, size);
    auto shape = [&](P centre, P half, float rad) -> Shape {
        // A round face is as tall as the room above the lip, not as wide as the picture.
        if (round) return [=](P p) { return Circle(p, centre, std::min(half.x, half.y)); };
        return [=](P p) { return Box(p, centre, half, rad); };
    };
    P centre{s / 2, s / 2};
    Shape lipShape = shape(centre, {s / 2 - 1, s / 2 - 1}, radius);
    Fill(c, lipShape, lip);
    Shape faceShape = shape(centre - P{0, lipDepth / 2}, {s / 2 - 1, s / 2 - 1 - lipDepth / 2}, radius - lipDepth / 2);
    FillGradient(c, faceShape, light, face, 0, s - lipDepth);
    // Gloss: a faint light band inside the top of the face.
    Shape gloss = [&](P p) {
        return std::max(faceShape(p) + 5, -(faceShape(p - P{0, -10}) + 4));
    };
    Fill(c, gloss, Rgba::Straight(1, 1, 1, 0.18f));
    return c;
}

// [SECTION] Stars

Canvas Star(bool full) {
    const float s = 128;
    Canvas c(128, 128);
    P centre{s / 2, s / 2 + 5};
    auto outline = StarPoints(centre, 58, 27);
    Shape star = [&](P p) { return Polygon(p, outline) - 5; };  // rounded points
    if (full) {
        Shadow(c, star, {0, 4}, 3, 0.25f);
        Fill(c, star, GOLD_DARK);
        auto innerPoints = StarPoints(centre - P{0, 1}, 50, 23);
        Shape inner = [&](P p) { return Polygon(p, innerPoints) - 4; };
        FillGradient(c, inner, GOLD_LIGHT, GOLD, 10, 110);
        // A highlight on the upper-left arm.
        Fill(c, [&](P p) { return std::max(inner(p) + 6, Circle(p, {44, 42}, 22)); }, Rgba::Straight(1, 1, 1, 0.35f));
    } else {
        Fill(c, star, Rgba::Straight(0.55f, 0.46f, 0.31f, 0.55f));
        auto innerPoints = StarPoints(centre - P{0, 1}, 50, 23);
        Fill(c, [&](P p) { return Polygon(p, innerPoints) - 4; }, Rgba::Straight(0.85f, 0.80f, 0.68f, 0.9f));
    }
    return c;
}

// [SECTION] Icons: white shapes on a 128 px square, tinted where they are shown

Canvas Icon(const Shape& shape) {
    Canvas c(UiArt::ICON_SIZE, UiArt::ICON_SIZE);
    Fill(c, shape, WHITE);
    return c;
}

float Pause(P p) { return Union(Box(p, {46, 64}, {10, 34}, 6), Box(p, {82, 64}, {10, 34}, 6)); }
float Play(P p) { return Polygon(p, {{46, 34}, {46, 94}, {98, 64}}) - 7; }
float Close(P p) { return Union(Segment(p, {38, 38}, {90, 90}, 9), Segment(p, {90, 38}, {38, 90}, 9)); }
float Back(P p) {
    return Union(Union(Segment(p, {36, 64}, {66, 34}, 9), Segment(p, {36, 64}, {66, 94}, 9)), Segment(p, {38, 64}, {96, 64}, 9));
}
float List(P p) {
    float d = 1e9f;
    for (float y : {36.0f, 64.0f, 92.0f}) d = Union(d, Union(Circle(p, {30, y}, 8), Segment(p, {50, y}, {100, y}, 7)));
    return d;
}
float Lock(P p) {
    float body = Box(p, {64, 82}, {36, 28}, 9);
    float shackle = Union(Arc(p, {64, 50}, 22, PI, 2 * PI, 7), Union(Segment(p, {42, 50}, {42, 60}, 7), Segment(p, {86, 50}, {86, 60}, 7)));
    float keyhole = Union(Circle(p, {64, 78}, 7), Segment(p, {64, 80}, {64, 94}, 3.5f));
    return Cut(Union(body, shackle), keyhole);
}
float Hint(P p) {
    float bulb = Union(Circle(p, {64, 52}, 32), Box(p, {64, 84}, {16, 10}, 4));
    float base = Union(Segment(p, {50, 100}, {78, 100}, 5), Segment(p, {54, 112}, {74, 112}, 5));
    // A spark of light inside the glass.
    float shine = Arc(p, {64, 52}, 20, PI * 1.1f, PI * 1.45f, 4);
    return Union(Cut(bulb, shine), base);
}
float Shuffle(P p) {
    auto path = [&](P a, P b, P c, P d) { return Union(Union(Segment(p, a, b, 7), Segment(p, b, c, 7)), Segment(p, c, d, 7)); };
    float upper = path({24, 88}, {46, 88}, {78, 40}, {94, 40});
    float lower = path({24, 40}, {46, 40}, {78, 88}, {94, 88});
    float heads = Union(Polygon(p, {{92, 24}, {112, 40}, {92, 56}}) - 2, Polygon(p, {{92, 72}, {112, 88}, {92, 104}}) - 2);
    return Union(Union(upper, lower), heads);
}
float Undo(P p) {
    float arc = Arc(p, {68, 72}, 30, -PI / 2, PI * 0.75f, 8);
    float head = Polygon(p, {{32, 42}, {62, 18}, {62, 66}}) - 3;
    return Union(Cut(arc, Box(p, {56, 42}, {10, 12}, 0)), head);
}
float Replay(P p) {
    float arc = Arc(p, {64, 68}, 34, -PI * 0.3f, PI * 1.45f, 8);
    P tip = P{64, 68} + P{std::cos(-PI * 0.3f), std::sin(-PI * 0.3f)} * 34;
    float head = Polygon(p, {tip + P{-4, -22}, tip + P{22, 6}, tip + P{-14, 14}}) - 3;
    return Union(arc, head);
}
float Missions(P p) {
    float board = Cut(Box(p, {64, 70}, {36, 44}, 10), Box(p, {64, 72}, {26, 34}, 4));
    float clip = Box(p, {64, 28}, {18, 10}, 5);
    float check = Union(Segment(p, {46, 72}, {58, 84}, 7), Segment(p, {58, 84}, {82, 58}, 7));
    return Union(Union(board, clip), check);
}
float Settings(P p) {
    P c{64, 64};
    float d = Circle(p, c, 32);
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * PI / 4;
        P dir{std::cos(a), std::sin(a)};
        d = Union(d, Segment(p, c + dir * 30, c + dir * 42, 9));
    }
    return Cut(d, Circle(p, c, 14));
}
float Plus(P p) { return Union(Segment(p, {64, 30}, {64, 98}, 12), Segment(p, {30, 64}, {98, 64}, 12)); }

// [SECTION] The stuck screen and the videos

/// The video icon: a screen with a play mark cut out of it.
float Video(P p) {
    float screen = Box(p, {64, 64}, {50, 38}, 12);
    float play = Polygon(p, {{54, 46}, {54, 82}, {84, 64}}) - 3;
    return Cut(screen, play);
}

/// The spinner: three quarters of a ring with round ends.
float Spinner(P p) { return Arc(p, {64, 64}, 44, -PI / 2, PI, 10); }

/// The stuck picture: a little pagoda of tiles in which no two free ones match — three tiles at
/// the foot, two over them, one on top, each face a different mark — and a gold question mark.
Canvas Stuck() {
    Canvas c(440, 440);
    const Rgba FACE_INK[] = {VERMILION, Rgba::Hex(0x2F6E60), Rgba::Hex(0x3E6FB0), GOLD_DARK, Rgba::Hex(0x8C4A9E), VERMILION_DARK};
    struct TileAt {
        P centre;
        int mark;
    };
    const TileAt tiles[] = {{{110, 330}, 0}, {{220, 330}, 1}, {{330, 330}, 2}, {{165, 225}, 3}, {{275, 225}, 4}, {{220, 120}, 5}};
    const P half{50, 66};
    for (const TileAt& t : tiles) {
        P c0 = t.centre;
        Fill(c, [&](P p) { return Box(p, c0 + P{8, 10}, half, 14); }, Rgba::Straight(0, 0, 0, 0.28f));  // shadow
        Fill(c, [&](P p) { return Box(p, c0 + P{5, 7}, half, 14); }, EDGE);                            // side and bottom
        Fill(c, [&](P p) { return Box(p, c0, half, 14); }, Rgba::Hex(0x8C7550));                        // outline
        FillGradient(c, [&](P p) { return Box(p, c0, half - P{3, 3}, 11); }, Rgba::Hex(0xFFFDF6), IVORY_SHADE, c0.y - half.y, c0.y + half.y);
        // Each face its own simple mark, so none pairs with another.
        Rgba ink = FACE_INK[t.mark];
        switch (t.mark % 3) {
            case 0: Fill(c, [&](P p) { return Circle(p, c0, 24); }, ink); break;
            case 1: Fill(c, [&](P p) { return Box(p, c0, {21, 21}, 5); }, ink); break;
            default: Fill(c, [&](P p) { return Polygon(p, {c0 + P{0, -27}, c0 + P{25, 18}, c0 + P{-25, 18}}) - 2; }, ink); break;
        }
        if (t.mark >= 3) Fill(c, [&](P p) { return Circle(p, c0, 8); }, IVORY);
    }
    // The question mark on a gold disc, top right.
    P q{360, 92};
    Fill(c, [&](P p) { return Circle(p, q + P{0, 6}, 62); }, Rgba::Straight(0, 0, 0, 0.25f));
    FillGradient(c, [&](P p) { return Circle(p, q, 60); }, GOLD_LIGHT, GOLD, q.y - 60, q.y + 60);
    Fill(c, [&](P p) {
        float hook = Arc(p, q + P{0, -14}, 22, PI, PI * 2.5f, 9);
        float stem = Segment(p, q + P{0, 8}, q + P{0, 18}, 9);
        return Union(Union(hook, stem), Circle(p, q + P{0, 38}, 9));
    }, WHITE);
    return c;
}

// [SECTION] Gauges, badges, banner

/// A gauge track or fill, drawn at its native size: a capsule.
Canvas Capsule(int width, int height, Rgba top, Rgba bottom, float gloss) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Shape shape = [&](P p) { return Box(p, {w / 2, h / 2}, {w / 2 - 1, h / 2 - 1}, h / 2 - 1); };
    FillGradient(c, shape, top, bottom, 0, h);
    if (gloss > 0) Fill(c, [&](P p) { return Box(p, {w / 2, h * 0.32f}, {w / 2 - h / 2, h * 0.12f}, h * 0.12f); }, Rgba::Straight(1, 1, 1, gloss));
    return c;
}

/// The red dot telling that a reward waits: red with a white ring.
Canvas Dot() {
    Canvas c(48, 48);
    Fill(c, [](P p) { return Circle(p, {24, 24}, 22); }, WHITE);
    FillGradient(c, [](P p) { return Circle(p, {24, 24}, 17); }, VERMILION_LIGHT, VERMILION, 6, 42);
    return c;
}

/// The small plate a counter sits on.
Canvas Badge(Rgba light, Rgba face) {
    Canvas c(88, 56);
    Shape body = [](P p) { return Box(p, {44, 28}, {43, 27}, 27); };
    Fill(c, body, WHITE);
    FillGradient(c, [](P p) { return Box(p, {44, 28}, {39, 23}, 23); }, light, face, 4, 52);
    return c;
}

/// The sliding banner's plate: dark jade, a gold rim, sliced like the panel.
Canvas BannerPlate() {
    const float s = 96;
    Canvas c(96, 96);
    Fill(c, [&](P p) { return Box(p, {s / 2, s / 2}, {s / 2, s / 2}, 30); }, GOLD);
    FillGradient(c, [&](P p) { return Box(p, {s / 2, s / 2}, {s / 2 - 5, s / 2 - 5}, 25); }, Rgba::Hex(0x24594F), JADE_DARK, 0, s);
    return c;
}

/// The bars of the in-game screen: translucent dark jade with a faint light rim.
Canvas HudPlate() {
    const float s = 96;
    Canvas c(96, 96);
    Fill(c, [&](P p) { return Box(p, {s / 2, s / 2}, {s / 2, s / 2}, 40); }, Rgba::Straight(1, 1, 1, 0.10f));
    Fill(c, [&](P p) { return Box(p, {s / 2, s / 2}, {s / 2 - 3, s / 2 - 3}, 37); }, Rgba::Straight(0.05f, 0.17f, 0.15f, 0.62f));
    return c;
}

// [SECTION] Lettering: combo pictures and titles

/// A font of the UI at one size, for words drawn into pictures.
class Lettering {
public:
    Lettering(const std::string& path, int size) : _font(TTF_OpenFont(path.c_str(), size)) {
        if (!_font) throw std::runtime_error("cannot open the UI font " + path + ": " + TTF_GetError());
    }
    ~Lettering() { TTF_CloseFont(_font); }
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    /// The words as coverage (white), `outline` pixels fatter when asked.
    Canvas Render(const std::string& text, int outline = 0) const {
        TTF_SetFontOutline(_font, outline);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(_font, text.c_str(), SDL_Color{255, 255, 255, 255});
        TTF_SetFontOutline(_font, 0);
        if (!surface) throw std::runtime_error("cannot letter \"" + text + "\": " + TTF_GetError());
        Canvas c = Canvas::FromSurface(surface);
        SDL_FreeSurface(surface);
        return c;
    }

private:
    TTF_Font* _font;
};

/// `mask`'s coverage in one colour.
Canvas Tinted(const Canvas& mask, Rgba colour) {
    Canvas c(mask.Width(), mask.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) c.At(x, y) = colour * mask.At(x, y).a;
    return c;
}

/// Words in `fill` with a dark outline and a soft drop shadow, centred on a picture of that size.
Canvas Word(const Lettering& font, const std::string& text, int outline, Rgba fill, Rgba edge, int width, int height) {
    Canvas thick = font.Render(text, outline), thin = font.Render(text);
    Canvas c(width, height);
    int x = (width - thick.Width()) / 2, y = (height - thick.Height()) / 2;
    Canvas shadow = Tinted(thick, Rgba::Straight(0, 0, 0, 0.35f));
    c.Draw(shadow.Blurred(3), x, y + 5);
    c.Draw(Tinted(thick, edge), x, y);
    c.Draw(Tinted(thin, fill), x + outline, y + outline);
    return c;
}

/// The title ribbon of the result: a band with folded tails.
Canvas Ribbon(Rgba light, Rgba face, Rgba fold) {
    const float w = 820;
    Canvas c(820, 190);
    // Tails behind, lower and darker, with a notch.
    for (float side : {-1.0f, 1.0f}) {
        float cx = w / 2 + side * (w / 2 - 70);
        Shape tail = [=](P p) {
            float box = Box(p, {cx, 112}, {70, 44}, 6);
            P tip{cx + side * 70, 112};
            return Cut(box, Polygon(p, {tip + P{side * 2, -44}, tip + P{-side * 30, 0}, tip + P{side * 2, 44}}));
        };
        Fill(c, tail, fold);
    }
    Shape band = [&](P p) { return Box(p, {w / 2, 84}, {w / 2 - 90, 58}, 14); };
    Shadow(c, band, {0, 6}, 5, 0.3f);
    FillGradient(c, band, light, face, 26, 142);
    Fill(c, [&](P p) { return std::max(band(p) + 6, -(band(p) + 10)); }, Rgba::Straight(1, 1, 1, 0.18f));
    return c;
}

}  // namespace

std::vector<UiArt::Picture> UiArt::All(const std::string& uiFont) {
    std::vector<Picture> all;
    all.push_back({"UI/Panel", Panel()});
    all.push_back({"UI/ButtonPrimary", Button(VERMILION_LIGHT, VERMILION, VERMILION_DARK, BUTTON_SIZE, BUTTON_RADIUS, false)});
    all.push_back({"UI/ButtonSecondary", Button(Rgba::Hex(0xFFFDF6), IVORY, EDGE, BUTTON_SIZE, BUTTON_RADIUS, false)});
    all.push_back({"UI/RoundPrimary", Button(VERMILION_LIGHT, VERMILION, VERMILION_DARK, 160, 80, true)});
    all.push_back({"UI/RoundSecondary", Button(Rgba::Hex(0xFFFDF6), IVORY, EDGE, 160, 80, true)});
    all.push_back({"UI/StarFull", Star(true)});
    all.push_back({"UI/StarEmpty", Star(false)});
    const std::array<std::pair<const char*, float (*)(P)>, 15> icons{{{"Pause", Pause},
                                                                      {"Play", Play},
                                                                      {"Close", Close},
                                                                      {"Back", Back},
                                                                      {"List", List},
                                                                      {"Lock", Lock},
                                                                      {"Hint", Hint},
                                                                      {"Shuffle", Shuffle},
                                                                      {"Undo", Undo},
                                                                      {"Replay", Replay},
                                                                      {"Missions", Missions},
                                                                      {"Settings", Settings},
                                                                      {"Plus", Plus},
                                                                      {"Video", Video},
                                                                      {"Spinner", Spinner}}};
    for (auto& [name, shape] : icons) all.push_back({std::string("UI/Icon") + name, Icon(shape)});
    all.push_back({"UI/GaugeTrack", Capsule(360, 28, Rgba::Straight(0, 0, 0, 0.45f), Rgba::Straight(0, 0, 0, 0.30f), 0)});
    all.push_back({"UI/GaugeFill", Capsule(360, 28, GOLD_LIGHT, GOLD, 0.35f)});
    all.push_back({"UI/Dot", Dot()});
    all.push_back({"UI/Badge", Badge(VERMILION_LIGHT, VERMILION)});
    all.push_back({"UI/BadgeGold", Badge(GOLD_LIGHT, GOLD)});
    all.push_back({"UI/Banner", BannerPlate()});
    all.push_back({"UI/HudPlate", HudPlate()});
    all.push_back({"UI/Stuck", Stuck()});

    // Combo pictures, by combo level: 0 is the quiet word, 1 to 5 the running combo.
    Lettering combo(uiFont, 56), title(uiFont, 92);
    all.push_back({"UI/Combo0", Word(combo, "COMBO", 3, Rgba::Straight(1, 1, 1, 0.35f), Rgba::Straight(0, 0, 0, 0.15f), 300, 96)});
    for (int level = 1; level <= 5; ++level) {
        Rgba fill = Rgba::Lerp(GOLD_LIGHT, VERMILION_LIGHT, static_cast<float>(level - 1) / 4);
        all.push_back({"UI/Combo" + std::to_string(level),
                       Word(combo, "COMBO \u00D7" + std::to_string(level), 4, fill, JADE_DARK, 300, 96)});
    }
    all.push_back({"UI/RibbonWin", Ribbon(VERMILION_LIGHT, VERMILION, VERMILION_DARK)});
    all.push_back({"UI/RibbonFail", Ribbon(Rgba::Hex(0x5E8F84), Rgba::Hex(0x3F7367), Rgba::Hex(0x24594F))});
    all.push_back({"UI/TitleWin", Word(title, "Well done!", 5, WHITE, VERMILION_DARK, 620, 130)});
    all.push_back({"UI/TitleFail", Word(title, "So close!", 5, WHITE, Rgba::Hex(0x24594F), 620, 130)});
    return all;
}
