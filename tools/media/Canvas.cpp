/*
 * Stores a picture as a row-major array of premultiplied float colours and composites, measures,
 * crops, scales and blurs it. Colours are premultiplied on the way in from an SDL surface and
 * divided by alpha on the way out to PNG, so the steps between can add and average channels
 * directly. Cropping, scaling and blurring return new canvases, while drawing changes the target
 * in place. At checks no range, so the loops here must keep coordinates inside the picture.
 */
#include "Canvas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// Bits above the low 24 are ignored. 0xF2C14E gives a red of 242 / 255, about 0.949, which
// Straight then multiplies by a.
Rgba Rgba::Hex(unsigned rgb, float a) {
    return Straight(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a);
}

Canvas::Canvas(int width, int height) : _width(width), _height(height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("a canvas needs a positive size");
    // The cast makes the product a size_t, so a large picture does not overflow int. Pixels start
    // fully transparent.
    _pixels.assign(static_cast<std::size_t>(width) * height, Rgba{});
}

void Canvas::Draw(const Canvas& picture, int x, int y, float opacity) {
    for (int py = 0; py < picture._height; ++py) {
        int ty = y + py;
        if (ty < 0 || ty >= _height) continue;
        for (int px = 0; px < picture._width; ++px) {
            int tx = x + px;
            if (tx < 0 || tx >= _width) continue;
            // Opacity scales all four channels, as premultiplied colour needs; scaling alpha alone
            // would leave the colour too bright.
            At(tx, ty) = (picture.At(px, py) * opacity).Over(At(tx, ty));
        }
    }
}

PixelBox Canvas::Bounds(float threshold) const {
    // The inverted start values let the first match set all four limits, and maxX stays -1 if
    // nothing matches.
    int minX = _width, minY = _height, maxX = -1, maxY = -1;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            if (At(x, y).a > threshold) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {};
    // The limits are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// The box may reach past the picture, and those pixels stay transparent. An empty box, as Bounds
// returns for a blank picture, makes the constructor throw.
Canvas Canvas::Crop(PixelBox box) const {
    Canvas out(box.width, box.height);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            int sx = box.x + x, sy = box.y + y;
            if (sx >= 0 && sy >= 0 && sx < _width && sy < _height) out.At(x, y) = At(sx, sy);
        }
    return out;
}

Canvas Canvas::Resized(int width, int height) const {
    // Each target pixel covers a rectangle of the source; the source pixels are weighted by how
    // much of them lies inside it. This is the exact box filter, linear in premultiplied colour.
    Canvas out(width, height);
    double sx = static_cast<double>(_width) / width, sy = static_cast<double>(_height) / height;
    for (int y = 0; y < height; ++y) {
        double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            // Shrinking 10 columns to 4 gives sx = 2.5, so target column 1 covers 2.5 to 5: source
            // column 2 weighs 0.5, columns 3 and 4 weigh 1 each.
            double x0 = x * sx, x1 = (x + 1) * sx;
            double r = 0, g = 0, b = 0, a = 0, total = 0;
            for (int py = static_cast<int>(y0); py < std::min<double>(_height, std::ceil(y1)); ++py) {
                double wy = std::min<double>(py + 1, y1) - std::max<double>(py, y0);
                if (wy <= 0) continue;
                for (int px = static_cast<int>(x0); px < std::min<double>(_width, std::ceil(x1)); ++px) {
                    double wx = std::min<double>(px + 1, x1) - std::max<double>(px, x0);
                    if (wx <= 0) continue;
                    double w = wx * wy;
                    const Rgba& p = At(px, py);
                    r += p.r * w;
                    g += p.g * w;
                    b += p.b * w;
                    a += p.a * w;
                    total += w;
                }
            }
            if (total > 0)
                out.At(x, y) = {static_cast<float>(r / total), static_cast<float>(g / total), static_cast<float>(b / total),
                                static_cast<float>(a / total)};
        }
    }
    return out;
}

Canvas Canvas::Blurred(float radius) const {
    // Three box blurs approximate a Gaussian; each box is about radius wide.
    int box = std::max(1, static_cast<int>(std::lround(radius * 0.75f)));
    Canvas a = *this, b(_width, _height);
    auto pass = [&](const Canvas& src, Canvas& dst, bool horizontal) {
        int n = horizontal ? _width : _height, lines = horizontal ? _height : _width;
        for (int line = 0; line < lines; ++line)
            for (int i = 0; i < n; ++i) {
                Rgba sum;
                int count = 0;
                for (int k = i - box; k <= i + box; ++k) {
                    if (k < 0 || k >= n) {
                        // Counting these keeps the divisor at 2 * box + 1, so the picture fades
                        // out towards its borders.
                        ++count;  // outside counts as transparent
                        continue;
                    }
                    const Rgba& p = horizontal ? src.At(k, line) : src.At(line, k);
                    sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
                    ++count;
                }
                (horizontal ? dst.At(i, line) : dst.At(line, i)) = sum * (1.0f / static_cast<float>(count));
            }
    };
    for (int i = 0; i < 3; ++i) {
        pass(a, b, true);
        // The vertical pass writes back into a, so the result is there after each round.
        pass(b, a, false);
    }
    return a;
}

Canvas Canvas::FromSurface(SDL_Surface* surface) {
    if (!surface) throw std::invalid_argument("no surface to read");
    // RGBA32 puts the bytes in R, G, B, A order in memory on any platform. The result is a new
    // surface, freed below; the caller keeps its own.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) throw std::runtime_error(std::string("cannot convert a surface: ") + SDL_GetError());
    Canvas out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since they may be padded beyond width * 4 bytes.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + x * 4;
            out.At(x, y) = Rgba::Straight(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

bool Canvas::SavePng(const std::string& path, std::string& error) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < _height; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < _width; ++x) {
            const Rgba& p = At(x, y);
            Uint8* out = row + x * 4;
            // Skipping transparent pixels avoids dividing by zero below.
            if (p.a <= 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Undoes the premultiplication: red 0.25 at alpha 0.5 becomes 0.5, stored as 128.
            out[0] = byte(p.r / p.a);
            out[1] = byte(p.g / p.a);
            out[2] = byte(p.b / p.a);
            out[3] = byte(p.a);
        }
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}
