#include "MenuArt.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// [SECTION] Palette and shapes

const Rgba IVORY = Rgba::Hex(0xFBF6E9);
const Rgba IVORY_TOP = Rgba::Hex(0xFFFBF2);
const Rgba SIDE = Rgba::Hex(0xE3D5B3);
const Rgba BOTTOM = Rgba::Hex(0xBFA477);
const Rgba OUTLINE = Rgba::Hex(0x8C7550);
const Rgba GOLD = Rgba::Hex(0xF2C14E);
const Rgba GOLD_LIGHT = Rgba::Hex(0xFFE7A0);
const Rgba GOLD_DEEP = Rgba::Hex(0xD99A22);
const Rgba VERMILION = Rgba::Hex(0xE2553F);
const Rgba VERMILION_DEEP = Rgba::Hex(0xC2412D);
const Rgba JADE_DEEP = Rgba::Hex(0x173D36);
const Rgba BLOCKED = Rgba::Hex(0xC8C2B8);

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

Rgba WithAlpha(Rgba c, float coverage) { return c * coverage; }

float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    float qx = std::fabs(x - cx) - (halfW - radius);
    float qy = std::fabs(y - cy) - (halfH - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

/// Distance from the segment (ax, ay)–(bx, by), minus half its thickness: a capsule.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float halfThickness) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * h, py - dy * h) - halfThickness;
}

/// A soft shadow of `shape` (its alpha), blurred and offset.
Canvas ShadowOf(const Canvas& shape, float radius, int dx, int dy, float strength) {
    Canvas black(shape.Width(), shape.Height());
    for (int y = 0; y < shape.Height(); ++y)
        for (int x = 0; x < shape.Width(); ++x) black.At(x, y) = Rgba{0, 0, 0, shape.At(x, y).a * strength};
    Canvas blurred = black.Blurred(radius);
    Canvas out(shape.Width(), shape.Height());
    out.Draw(blurred, dx, dy);
    return out;
}

void Save(const Canvas& canvas, const fs::path& file) {
    std::string error;
    if (!canvas.SavePng(file.string(), error)) throw std::runtime_error(error);
}

// [SECTION] Tiles

struct TileShape {
    int width, height;          // the picture
    float faceW, faceH;         // the face, its top-left at (pad, pad)
    float depthX, depthY;       // how far the edges show to the right and below
    float radius;
    float pad;
};

/// An ivory tile like the board's: the face, side and bottom edges swept behind it, a thin
/// outline and a soft shadow. `dim` gives the blocked tint.
Canvas TileBody(const TileShape& s, bool dim) {
    const float cx = s.pad + s.faceW / 2, cy = s.pad + s.faceH / 2;
    auto face = [&](float x, float y) { return RoundedBox(x, y, cx, cy, s.faceW / 2, s.faceH / 2, s.radius); };
    const int steps = 24;
    auto body = [&](float x, float y, float& along) {
        float best = 1e9f;
        along = 0;
        for (int i = 0; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            float d = face(x - t * s.depthX, y - t * s.depthY);
            if (d < best) {
                best = d;
                along = t;
            }
        }
        return best;
    };
    Canvas shape(s.width, s.height);
    shape.Paint([&](float x, float y) {
        float along;
        float d = body(x, y, along);
        return Rgba{0, 0, 0, Coverage(d)};
    });
    Canvas tile = ShadowOf(shape, 7, 5, 8, 0.35f);
    Rgba top = dim ? Rgba::Lerp(IVORY_TOP, BLOCKED, 0.85f) : IVORY_TOP;
    Rgba bottom = dim ? BLOCKED : Rgba::Hex(0xF6EFDD);
    Rgba side = dim ? Rgba::Lerp(SIDE, BLOCKED, 0.6f) : SIDE;
    Rgba under = dim ? Rgba::Lerp(BOTTOM, BLOCKED, 0.5f) : BOTTOM;
    tile.Paint([&](float x, float y) {
        float along;
        float db = body(x, y, along);
        float df = face(x, y);
        if (db > 1) return Rgba{};
        // The edges: lighter at the side, darker towards the far bottom edge.
        Rgba edge = Rgba::Lerp(side, under, std::clamp(along * 1.2f, 0.0f, 1.0f));
        Rgba faceColour = Rgba::Lerp(top, bottom, std::clamp((y - s.pad) / s.faceH, 0.0f, 1.0f));
        Rgba c = Rgba::Lerp(edge, faceColour, Coverage(df));
        // A thin darker outline around the whole body and around the face.
        float outline = std::max(Coverage(std::fabs(db + 1.2f) - 1.2f), 0.55f * Coverage(std::fabs(df) - 0.8f));
        c = Rgba::Lerp(c, OUTLINE, outline * 0.8f);
        return WithAlpha(c, Coverage(db));
    });
    return tile;
}

/// A golden glow hugging a tile's outline, its inside clear.
Canvas TileGlow(const TileShape& s) {
    const float cx = s.pad + (s.faceW + s.depthX) / 2, cy = s.pad + (s.faceH + s.depthY) / 2;
    Canvas glow(s.width, s.height);
    glow.Paint([&](float x, float y) {
        float d = RoundedBox(x, y, cx, cy, (s.faceW + s.depthX) / 2 + 3, (s.faceH + s.depthY) / 2 + 3, s.radius + 3);
        float ring = Coverage(std::fabs(d) - 3.5f);
        float halo = d > 0 ? std::exp(-(d / 7) * (d / 7)) * 0.8f : 0.0f;
        return WithAlpha(Rgba::Lerp(GOLD, GOLD_LIGHT, ring * 0.5f), std::max(ring, halo));
    });
    return glow;
}

/// The white silhouette of a tile (face and edges), for the menu's drifting backdrop.
Canvas GhostTile() {
    const int w = 240, h = 310;
    Canvas ghost(w, h);
    ghost.Paint([&](float x, float y) {
        float body = 1e9f;
        for (int i = 0; i <= 16; ++i) {
            float t = static_cast<float>(i) / 16;
            body = std::min(body, RoundedBox(x - t * 22, y - t * 36, 105, 132, 95, 122, 24));
        }
        float face = RoundedBox(x, y, 105, 132, 95, 122, 24);
        // The face lighter than its edges, so the silhouette still reads as a tile.
        float a = Coverage(body) * 0.55f + Coverage(face) * 0.45f;
        return Rgba::Straight(1, 1, 1, a);
    });
    return ghost;
}

// [SECTION] Small pictures


Canvas Lock() {
    const int w = 96, h = 112;
    Canvas lock(w, h);
    Canvas shape(w, h);
    auto bodyD = [](float x, float y) { return RoundedBox(x, y, 48, 74, 36, 28, 10); };
    auto shackleD = [](float x, float y) {
        float arc = std::fabs(std::hypot(x - 48, y - 42) - 22) - 7;
        if (y > 42) arc = std::min(Capsule(x, y, 26, 42, 26, 54, 7), Capsule(x, y, 70, 42, 70, 54, 7));
        return arc;
    };
    shape.Paint([&](float x, float y) { return Rgba{0, 0, 0, Coverage(std::min(bodyD(x, y), shackleD(x, y)))}; });
    lock.Draw(ShadowOf(shape, 3, 2, 4, 0.35f), 0, 0);
    lock.Paint([&](float x, float y) {
        Rgba metal = Rgba::Lerp(Rgba::Hex(0x9AA3A6), Rgba::Hex(0x6F787C), std::clamp((x - 20) / 60, 0.0f, 1.0f));
        return WithAlpha(metal, Coverage(shackleD(x, y)));
    });
    lock.Paint([&](float x, float y) {
        float d = bodyD(x, y);
        Rgba c = Rgba::Lerp(GOLD_DEEP, GOLD, Coverage(d + 3));
        c = Rgba::Lerp(c, GOLD_LIGHT, std::clamp((70 - y) / 30, 0.0f, 1.0f) * 0.5f * Coverage(d + 3));
        float hole = std::min(Circle(x, y, 48, 70, 7), Capsule(x, y, 48, 72, 48, 86, 3.5f));
        c = Rgba::Lerp(c, Rgba::Hex(0x5B4320), Coverage(hole));
        return WithAlpha(c, Coverage(d));
    });
    return lock;
}

/// A scalloped round badge; its word is a text laid over it.
Canvas Badge() {
    const int size = 150;
    const float c = size / 2.0f;
    Canvas shape(size, size);
    auto d = [&](float x, float y) {
        float angle = std::atan2(y - c, x - c);
        float r = 58 + 5 * std::cos(12 * angle);
        return std::hypot(x - c, y - c) - r;
    };
    shape.Paint([&](float x, float y) { return Rgba{0, 0, 0, Coverage(d(x, y))}; });
    Canvas badge = ShadowOf(shape, 4, 2, 5, 0.4f);
    badge.Paint([&](float x, float y) {
        float dd = d(x, y);
        Rgba col = Rgba::Lerp(VERMILION_DEEP, VERMILION, Coverage(dd + 4));
        float ring = Coverage(std::fabs(Circle(x, y, c, c, 46)) - 2);
        col = Rgba::Lerp(col, Rgba::Hex(0xFFD9C9), ring * 0.8f);
        return WithAlpha(col, Coverage(dd));
    });
    return badge;
}

/// The frontier mark: a vermilion map pin with a white heart.
Canvas Pin() {
    const int w = 96, h = 120;
    auto d = [](float x, float y) {
        float head = Circle(x, y, 48, 44, 32);
        // The point: a triangle below the head, its tip at the bottom.
        float px = std::fabs(x - 48);
        float point = std::max(0.872f * (px - 27) + 0.490f * (y - 60), 30 - y);
        return std::min(head, point);
    };
    Canvas shape(w, h);
    shape.Paint([&](float x, float y) { return Rgba{0, 0, 0, Coverage(d(x, y))}; });
    Canvas pin = ShadowOf(shape, 3, 2, 4, 0.4f);
    pin.Paint([&](float x, float y) {
        float dd = d(x, y);
        Rgba col = Rgba::Lerp(VERMILION_DEEP, VERMILION, Coverage(dd + 3));
        col = Rgba::Lerp(col, IVORY, Coverage(Circle(x, y, 48, 44, 13)));
        return WithAlpha(col, Coverage(dd));
    });
    return pin;
}




/// A rounded bar of `w` × `h`, lighter at the top: captions, title bands, progress fills.
Canvas Pill(int w, int h, Rgba top, Rgba bottom) {
    Canvas pill(w, h);
    const float r = h / 2.0f;
    pill.Paint([&](float x, float y) {
        float d = RoundedBox(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 0.5f, h / 2.0f - 0.5f, r - 0.5f);
        Rgba c = Rgba::Lerp(top, bottom, std::clamp(y / h, 0.0f, 1.0f));
        // A thin highlight along the upper inside edge.
        float shine = Coverage(std::fabs(d + 3) - 1) * (y < h / 2.0f ? 0.35f : 0.0f);
        c = Rgba::Lerp(c, Rgba::Hex(0xFFFFFF), shine);
        return WithAlpha(c, Coverage(d));
    });
    return pill;
}

// [SECTION] Title

/// The word in the display type, ivory at the top warming to gold, with a deep jade outline and
/// a soft shadow.
Canvas Title(const std::string& fontFile) {
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 230);
    if (!font) throw std::runtime_error("cannot open the title font " + fontFile + ": " + TTF_GetError());
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, "Pagoda", SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!surface) throw std::runtime_error(std::string("cannot render the title: ") + TTF_GetError());
    Canvas glyphs = Canvas::FromSurface(surface);
    SDL_FreeSurface(surface);
    glyphs = glyphs.Crop(glyphs.Bounds());

    const int margin = 40;
    Canvas mask(glyphs.Width() + 2 * margin, glyphs.Height() + 2 * margin);
    mask.Draw(glyphs, margin, margin);
    // The outline: the letters' alpha spread by a blur, then sharpened back into a band.
    Canvas spread = mask.Blurred(7);
    Canvas title = ShadowOf(mask, 10, 0, 14, 0.55f);
    const float top = margin, height = static_cast<float>(glyphs.Height());
    title.Paint([&](float x, float y) {
        float a = std::clamp(spread.At(static_cast<int>(x), static_cast<int>(y)).a * 6.0f, 0.0f, 1.0f);
        return WithAlpha(JADE_DEEP, a);
    });
    title.Paint([&](float x, float y) {
        float a = mask.At(static_cast<int>(x), static_cast<int>(y)).a;
        float t = std::clamp((y - top) / height, 0.0f, 1.0f);
        Rgba c = t < 0.3f ? Rgba::Lerp(IVORY_TOP, IVORY, t / 0.3f) : Rgba::Lerp(IVORY, GOLD, std::min(1.0f, (t - 0.3f) / 0.45f));
        return WithAlpha(c, a);
    });
    return title;
}

/// A small pagoda of real tiles: four layers, each narrower and raised, drawn bottom first.
Canvas TitleStack(const std::vector<Canvas>& faces) {
    // Lantern, blossom, sun, bell, gem, tulip, leaf, snowflake, key, rocket: warm, readable faces.
    const int picks[] = {41, 46, 43, 32, 40, 49, 44, 45, 35, 47};
    const int tileW = faces.at(0).Width(), tileH = faces.at(0).Height();
    const int faceW = 114, depthX = 16, depthY = 28, rise = 70;
    const int layers = 4;
    Canvas stack(faceW * 4 + 2 * tileW, tileH + rise * layers + 40);
    int pick = 0;
    for (int layer = 0; layer < layers; ++layer) {
        int count = layers - layer;
        int rowWidth = count * faceW;
        int x0 = (stack.Width() - rowWidth) / 2 - (tileW - faceW) / 2 - layer * depthX;
        int y = stack.Height() - tileH - layer * (rise + depthY) - 10;
        for (int i = 0; i < count; ++i) {
            const Canvas& face = faces.at(static_cast<std::size_t>(picks[pick++ % 10]));
            stack.Draw(face, x0 + i * faceW, y);
        }
    }
    return stack.Crop(stack.Bounds());
}

const TileShape LEVEL_TILE{220, 264, 184, 214, 14, 22, 22, 8};

}  // namespace

void MenuArt::DrawAll(const fs::path& out, const std::vector<Canvas>& faces, const EmojiRenderer& emoji,
                      const std::string& titleFont) {
    const fs::path dir = out / "Menu";
    fs::create_directories(dir);
    Save(Title(titleFont), dir / "Title.png");
    Save(TitleStack(faces), dir / "TitleStack.png");
    Save(GhostTile(), dir / "GhostTile.png");
    Save(TileBody(LEVEL_TILE, false), dir / "LevelTile.png");
    Save(TileBody(LEVEL_TILE, true), dir / "LevelTileLocked.png");
    Save(TileGlow(LEVEL_TILE), dir / "LevelGlow.png");
    Save(Lock(), dir / "Lock.png");
    Save(Badge(), dir / "Badge.png");
    Canvas hand = emoji(0x1F446, "pointing hand");
    Save(hand.Crop(hand.Bounds()), dir / "Hand.png");
    Save(Pin(), dir / "Pin.png");
    Save(Pill(150, 44, GOLD_LIGHT, GOLD), dir / "CaptionGold.png");
    Save(Pill(150, 44, Rgba::Hex(0x3E8A78), Rgba::Hex(0x2F6E60)), dir / "CaptionJade.png");
    Save(Pill(620, 96, GOLD_LIGHT, GOLD), dir / "BandGold.png");
    Save(Pill(620, 96, Rgba::Hex(0xF3EBD6), Rgba::Hex(0xE9DDC0)), dir / "BandSand.png");
    Save(Pill(640, 36, GOLD_LIGHT, GOLD_DEEP), dir / "ProgressGold.png");
    Save(Pill(640, 36, Rgba::Hex(0x7FE0D6), Rgba::Hex(0x3BAFA3)), dir / "ProgressTeal.png");
}
