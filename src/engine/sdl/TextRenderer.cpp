/*
 * Turns strings into textures and hands them to a frame list. Measuring, queueing and adding all
 * go through Get, which finds the text in the cache or renders it, and marks it as used in the
 * current frame. Queued texts point at cache entries until Collect works out their places and
 * empties the queue. EndFrame then closes the frame, moving the frame counter on and dropping
 * entries that have gone unused too long.
 */
#include "engine/sdl/TextRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/FontCache.h"
#include "engine/sdl/FrameList.h"
#include "engine/ui/Utf8.h"

namespace {
// One 0xRRGGBBAA number for the cache key. Channels are clamped and rounded, so 0.5 gives 128
// (0x80), and colours that round to the same bytes share a texture.
std::uint32_t Pack(Color c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : _renderer(renderer), _fonts(FontCache::Acquire()) {}

TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : _cache) SDL_DestroyTexture(entry.texture);
}

void TextRenderer::DeviceReset() {
    // The queue goes first because its items point into the cache. The serial counter is not
    // reset, so textures made afterwards still get new numbers.
    _queue.clear();
    for (auto& [key, entry] : _cache) SDL_DestroyTexture(entry.texture);
    _cache.clear();
}

const TextRenderer::Entry* TextRenderer::Get(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty() || style.size <= 0 || !_fonts->Started()) return nullptr;
    Key key{utf8, style.font, style.size, Pack(style.color)};
    if (auto it = _cache.find(key); it != _cache.end()) {
        it->second.lastUsed = _frame;
        return &it->second;
    }
    FontCache::Face& font = _fonts->Open(style.font, style.size);
    if (!font.Primary()) return nullptr;

    // Runs of code points by the font that has them, rendered one by one and laid side by side
    // on a common baseline.
    struct Run {
        TTF_Font* font;
        std::string text;
    };
    std::vector<Run> runs;
    for (char32_t cp : ui::Utf8::Decode(utf8)) {
        TTF_Font* f = font.For(cp);
        // A new run starts only where the font changes: "AB★C" with the star from another font
        // gives three runs, "AB", "★" and "C".
        if (runs.empty() || runs.back().font != f) runs.push_back({f, {}});
        ui::Utf8::Append(runs.back().text, cp);
    }
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_Color colour{byte(style.color.r), byte(style.color.g), byte(style.color.b), byte(style.color.a)};
    std::vector<SDL_Surface*> pieces;
    int width = 0, ascent = 0, descent = 0;
    for (const Run& run : runs) {
        SDL_Surface* piece = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), colour);
        // A failed piece is stored as null too, so that pieces and runs keep the same indices for
        // the second loop.
        pieces.push_back(piece);
        if (!piece) continue;
        width += piece->w;
        ascent = std::max(ascent, TTF_FontAscent(run.font));
        // What a piece has below its baseline. Tallest ascent and deepest descent are taken
        // separately, as they may come from different runs.
        descent = std::max(descent, piece->h - TTF_FontAscent(run.font));
    }
    SDL_Surface* whole = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    int x = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i]) continue;
        if (whole) {
            // Copies colour and alpha as they are. Blending onto the transparent surface would
            // multiply the colour by alpha here and again when drawn, darkening the glyphs' soft
            // edges.
            SDL_SetSurfaceBlendMode(pieces[i], SDL_BLENDMODE_NONE);
            // Lowers each piece until the baselines meet: with a largest ascent of 40, a run whose
            // ascent is 30 starts at y = 10.
            SDL_Rect at{x, ascent - TTF_FontAscent(runs[i].font), pieces[i]->w, pieces[i]->h};
            SDL_BlitSurface(pieces[i], nullptr, whole, &at);
            x += pieces[i]->w;
        }
        SDL_FreeSurface(pieces[i]);
    }
    if (!whole) return nullptr;
    Entry entry;
    entry.texture = SDL_CreateTextureFromSurface(_renderer, whole);
    entry.width = whole->w;
    entry.height = whole->h;
    entry.lastUsed = _frame;
    entry.serial = ++_made;
    SDL_FreeSurface(whole);
    // A failure is not cached, so the next call for this text tries again.
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    // Map entries stay where they are when others are added, so the queue may hold this pointer
    // while more texts are rendered.
    return &(_cache[key] = entry);
}

Vector2 TextRenderer::Measure(const std::string& utf8, const TextStyle& style) {
    // Measuring renders and caches the text, so drawing it in the same frame costs no second
    // rendering.
    const Entry* entry = Get(utf8, style);
    return entry ? Vector2(static_cast<float>(entry->width), static_cast<float>(entry->height)) : Vector2();
}

void TextRenderer::Draw(const std::string& utf8, const TextStyle& style, Vector2 screenPoint, Vector2 pivot) {
    if (const Entry* entry = Get(utf8, style)) _queue.push_back({entry, screenPoint, pivot, false});
}

void TextRenderer::DrawTopLeft(const std::string& utf8, const TextStyle& style, Vector2 targetTopLeft) {
    if (const Entry* entry = Get(utf8, style)) _queue.push_back({entry, targetTopLeft, {}, true});
}

float TextRenderer::LineHeight(const std::string& font, int size) {
    if (!_fonts->Started() || size <= 0) return 0;
    TTF_Font* f = _fonts->Open(font, size).Primary();
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : 0;
}

void TextRenderer::AddTopLeft(FrameList& frame, const std::string& utf8, const TextStyle& style, Vector2 targetTopLeft) {
    if (const Entry* entry = Get(utf8, style))
        frame.AddCopy(entry->texture, entry->serial, std::round(targetTopLeft.x), std::round(targetTopLeft.y), static_cast<float>(entry->width),
                      static_cast<float>(entry->height));
}

void TextRenderer::Collect(FrameList& frame, int targetHeight) {
    for (const Pending& p : _queue) {
        // Pivot and screen point are y-up; the target is y-down.
        float left = p.topLeft ? p.point.x : p.point.x - p.pivot.x * static_cast<float>(p.entry->width);
        // For a target 1080 tall, a point at y = 100, a pivot of 0.5 and a text 40 tall, the top
        // is 1080 - (100 + 20) = 960.
        float top = p.topLeft ? p.point.y
                              : static_cast<float>(targetHeight) - (p.point.y + (1 - p.pivot.y) * static_cast<float>(p.entry->height));
        // Whole pixels keep the linear filter from blurring a texture drawn at its own size.
        frame.AddCopy(p.entry->texture, p.entry->serial, std::round(left), std::round(top), static_cast<float>(p.entry->width),
                      static_cast<float>(p.entry->height));
    }
    _queue.clear();
}

void TextRenderer::EndFrame() { EndFrame(static_cast<double>(SDL_GetTicks64()) / 1000.0); }

void TextRenderer::EndFrame(double nowSeconds) {
    // Must run before the counter moves on, since it picks the entries by the current frame
    // number.
    for (auto& [key, entry] : _cache)
        if (entry.lastUsed == _frame) entry.lastUsedAt = nowSeconds;
    ++_frame;
    for (auto it = _cache.begin(); it != _cache.end();) {
        const long long undrawn = _frame - it->second.lastUsed;
        // A text used in the frame just ended has a count of 1 here, so it stays however long that
        // frame took. One last used in frame 10 at 5 s is dropped when frame 11 ends at 8 s: the
        // count is 2 and 3 s have passed.
        if (undrawn > KEEP_FRAMES || (undrawn >= 2 && nowSeconds - it->second.lastUsedAt > KEEP_SECONDS)) {
            SDL_DestroyTexture(it->second.texture);
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
}
