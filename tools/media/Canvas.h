// A picture being drawn by the art generator: floating-point RGBA with premultiplied alpha, so
// shapes composite and pictures scale without dark fringes. Converts from and to SDL surfaces and
// writes PNG files through SDL_image.
#pragma once

#include <string>
#include <vector>

struct SDL_Surface;

/// A premultiplied colour: r, g and b already multiplied by a.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;

    /// From straight (not premultiplied) channels.
    static Rgba Straight(float r, float g, float b, float a = 1) { return {r * a, g * a, b * a, a}; }
    /// From 0xRRGGBB and a straight alpha.
    static Rgba Hex(unsigned rgb, float a = 1);
    Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    /// This over `below` (source-over).
    Rgba Over(Rgba below) const { return {r + below.r * (1 - a), g + below.g * (1 - a), b + below.b * (1 - a), a + below.a * (1 - a)}; }
    static Rgba Lerp(Rgba x, Rgba y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

/// Pixel bounds: x, y of the top-left pixel, width and height (empty when width or height is 0).
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    Rgba& At(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    const Rgba& At(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }

    /// Paints over every pixel what `shade(x, y)` returns for its centre (x + 0.5, y + 0.5), image
    /// coordinates with y down.
    template <class Shade>
    void Paint(Shade&& shade) {
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                Rgba& p = At(x, y);
                p = shade(x + 0.5f, y + 0.5f).Over(p);
            }
    }
    /// `picture` over this one with its top-left corner at (x, y); parts outside are dropped.
    void Draw(const Canvas& picture, int x, int y, float opacity = 1);
    /// The smallest box holding every pixel whose alpha is above `threshold`.
    PixelBox Bounds(float threshold = 0.02f) const;
    Canvas Crop(PixelBox box) const;
    /// Scaled to width × height by averaging the source area under each target pixel (a linear
    /// filter on premultiplied colour, which keeps edges clean when shrinking).
    Canvas Resized(int width, int height) const;
    /// A Gaussian-like blur of the given radius (three box passes each way).
    Canvas Blurred(float radius) const;

    /// From a 32-bit surface of any layout (colour emoji come as ARGB8888, straight alpha).
    static Canvas FromSurface(SDL_Surface* surface);
    /// Written as an 8-bit RGBA PNG; false with `error` set when it cannot be written.
    bool SavePng(const std::string& path, std::string& error) const;

private:
    int _width = 0, _height = 0;
    std::vector<Rgba> _pixels;
};
