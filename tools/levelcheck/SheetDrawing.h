// The drawing kit of the checker's pictures (the contact sheets and the curve plot): the palette,
// SDL surfaces and fonts owned by handles, an anti-aliased painter on an opaque ARGB surface, and
// text labels. Internal to the checker; the pictures' own headers show no SDL type.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace LevelTools::SheetDrawing {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0 to 255

    static constexpr Rgb Hex(unsigned rgb) {
        return {static_cast<double>((rgb >> 16) & 0xFF), static_cast<double>((rgb >> 8) & 0xFF),
                static_cast<double>(rgb & 0xFF)};
    }
    Rgb Mix(const Rgb& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t};
    }
    SDL_Color Sdl() const {
        auto c = [](double v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); };
        return SDL_Color{c(r), c(g), c(b), 255};
    }
};

// [SECTION] Palette and type --------------------------------------------------------------------------

constexpr Rgb JADE = Rgb::Hex(0x1E4D45);
constexpr Rgb PANEL = Rgb::Hex(0x255A51);
constexpr Rgb IVORY = Rgb::Hex(0xFBF6E9);
// Lower layers sink toward this warm tan, so the stack reads without faces on the tiles.
constexpr Rgb DEEP = Rgb::Hex(0xC29A5C);
constexpr Rgb OUTLINE = Rgb::Hex(0x8C7550);
constexpr Rgb WHITE = Rgb::Hex(0xFFFFFF);
constexpr Rgb PALE = Rgb::Hex(0xCFE3DC);
constexpr Rgb GOLD = Rgb::Hex(0xF2C14E);
constexpr Rgb VERMILION = Rgb::Hex(0xE2553F);

constexpr int TITLE_SIZE = 30, NUMBER_SIZE = 19, SMALL_SIZE = 13;

inline constexpr const char* QUICKSAND = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
inline constexpr const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// [SECTION] SDL ownership ----------------------------------------------------------------------------

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct FontClose {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontClose>;

// SDL_ttf counts its initialisations, so nested sessions are fine.
class TtfSession {
public:
    TtfSession() {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    ~TtfSession() { TTF_Quit(); }
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
};

// The three label fonts of a sheet. The session is declared first so it outlives the fonts.
class Fonts {
public:
    explicit Fonts(const std::string& wanted) {
        const std::string path = Choose(wanted);
        title = Open(path, TITLE_SIZE);
        number = Open(path, NUMBER_SIZE);
        small = Open(path, SMALL_SIZE);
    }

    TtfSession session;
    Font title, number, small;

private:
    static std::string Choose(const std::string& wanted) {
        if (!wanted.empty()) return wanted;
        std::error_code error;
        for (const char* path : {QUICKSAND, DEJAVU})
            if (std::filesystem::is_regular_file(path, error)) return path;
        throw std::runtime_error(std::string("no font for the contact sheet labels: neither ") + QUICKSAND + " nor " +
                                 DEJAVU + " is installed");
    }
    static Font Open(const std::string& path, int size) {
        Font font(TTF_OpenFont(path.c_str(), size));
        if (!font) throw std::runtime_error("cannot open the font " + path + ": " + TTF_GetError());
        return font;
    }
};

// [SECTION] Painting ---------------------------------------------------------------------------------

struct Box {
    double x0, y0, x1, y1;  // pixels, x1 and y1 exclusive
};

class Painter {
public:
    explicit Painter(SDL_Surface* surface) : _surface(surface) {}

    void Fill(Rgb colour) {
        for (int y = 0; y < _surface->h; ++y)
            for (int x = 0; x < _surface->w; ++x) Put(x, y, colour, 1.0);
    }

    /// An anti-aliased rounded rectangle, drawn only inside `clip`.
    void RoundedRect(const Box& box, double radius, Rgb colour, double alpha, const Box& clip) {
        const double w = box.x1 - box.x0, h = box.y1 - box.y0;
        if (!(w > 0 && h > 0)) return;
        radius = std::clamp(radius, 0.0, std::min(w, h) / 2);
        const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
        const double hx = w / 2 - radius, hy = h / 2 - radius;
        // Clamp before converting, so a board thrown far off by its offsets cannot overflow an int.
        const int x0 = Clamped(std::floor(std::max(box.x0, clip.x0)), _surface->w);
        const int x1 = Clamped(std::ceil(std::min(box.x1, clip.x1)), _surface->w);
        const int y0 = Clamped(std::floor(std::max(box.y0, clip.y0)), _surface->h);
        const int y1 = Clamped(std::ceil(std::min(box.y1, clip.y1)), _surface->h);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Signed distance from the pixel's centre to the rounded outline.
                const double qx = std::abs(x + 0.5 - cx) - hx, qy = std::abs(y + 0.5 - cy) - hy;
                const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
                const double d = outside + std::min(std::max(qx, qy), 0.0) - radius;
                const double coverage = std::clamp(0.5 - d, 0.0, 1.0);
                if (coverage > 0) Put(x, y, colour, coverage * alpha);
            }
        }
    }

    /// A one-pixel dashed rectangle.
    void DashedFrame(const Box& box, Rgb colour, double alpha, const Box& clip) {
        constexpr int DASH = 6, PERIOD = 10;
        const int x0 = static_cast<int>(std::lround(box.x0)), x1 = static_cast<int>(std::lround(box.x1)) - 1;
        const int y0 = static_cast<int>(std::lround(box.y0)), y1 = static_cast<int>(std::lround(box.y1)) - 1;
        auto dot = [&](int x, int y) {
            if (x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1) PutChecked(x, y, colour, alpha);
        };
        for (int x = x0; x <= x1; ++x)
            if ((x - x0) % PERIOD < DASH) {
                dot(x, y0);
                dot(x, y1);
            }
        for (int y = y0; y <= y1; ++y)
            if ((y - y0) % PERIOD < DASH) {
                dot(x0, y);
                dot(x1, y);
            }
    }

private:
    static int Clamped(double v, int limit) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit))); }

    void PutChecked(int x, int y, Rgb colour, double alpha) {
        if (x >= 0 && y >= 0 && x < _surface->w && y < _surface->h) Put(x, y, colour, alpha);
    }
    // The sheet is ARGB8888 and opaque, so blending is plain "over" on the colour channels.
    void Put(int x, int y, Rgb colour, double alpha) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(_surface->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * _surface->pitch);
        const std::uint32_t old = row[x];
        auto channel = [&](int shift, double value) {
            const double under = static_cast<double>((old >> shift) & 0xFF);
            return static_cast<std::uint32_t>(std::clamp(std::lround(under + (value - under) * alpha), 0L, 255L))
                   << shift;
        };
        row[x] = 0xFF000000u | channel(16, colour.r) | channel(8, colour.g) | channel(0, colour.b);
    }

    SDL_Surface* _surface;
};

enum class Align { Left, Centre };

/// Draws a line (or a wrapped paragraph when `wrap` > 0) of text; returns its height in pixels.
int Text(SDL_Surface* sheet, TTF_Font* font, const std::string& text, Rgb colour, int x, int y, Align align, int wrap = 0);

}  // namespace LevelTools::SheetDrawing
