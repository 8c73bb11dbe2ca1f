#include "engine/sdl/TextRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Log.h"
#include "engine/ui/Utf8.h"

namespace {
constexpr const char* FALLBACK = "DejaVuSans";

std::uint32_t Pack(Color c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

}  // namespace

struct TextRenderer::Font {
    TTF_Font* primary = nullptr;
    TTF_Font* fallback = nullptr;
    ~Font() {
        if (fallback && fallback != primary) TTF_CloseFont(fallback);
        if (primary) TTF_CloseFont(primary);
    }
};

TextRenderer::TextRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    _ttfStarted = TTF_Init() == 0;
    if (!_ttfStarted) Log::Warning(std::string("text: SDL_ttf did not start, texts are not drawn: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : _cache) SDL_DestroyTexture(entry.texture);
    _fonts.clear();
    if (_ttfStarted) TTF_Quit();
}

void TextRenderer::DeviceReset() {
    _queue.clear();
    for (auto& [key, entry] : _cache) SDL_DestroyTexture(entry.texture);
    _cache.clear();
}

std::string TextRenderer::ResolveFont(const std::string& font) {
    static const std::map<std::string, std::vector<std::string>> KNOWN = {
        {"Quicksand-Bold", {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"}},
        {"Quicksand-Regular", {"/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf"}},
        {"DejaVuSans", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
        {"DejaVuSans-Bold", {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
    };
    std::error_code ec;
    if (auto it = KNOWN.find(font); it != KNOWN.end()) {
        for (const auto& file : it->second)
            if (std::filesystem::is_regular_file(file, ec)) return file;
        return {};
    }
    return std::filesystem::is_regular_file(font, ec) ? font : std::string{};
}

TextRenderer::Font* TextRenderer::OpenFont(const std::string& font, int size) {
    auto key = std::make_pair(font, size);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second.get();
    auto opened = std::make_unique<Font>();
    std::string file = ResolveFont(font), fallback = ResolveFont(FALLBACK);
    if (!file.empty()) opened->primary = TTF_OpenFont(file.c_str(), size);
    if (!fallback.empty() && fallback != file) opened->fallback = TTF_OpenFont(fallback.c_str(), size);
    if (!opened->primary) {
        // Without its own font a text still shows in the fallback.
        opened->primary = opened->fallback;
        if (!_warned) {
            Log::Warning("text: font '" + font + "' cannot be opened" + (opened->primary ? ", using DejaVu Sans" : ""));
            _warned = true;
        }
    }
    if (!opened->fallback) opened->fallback = opened->primary;
    Font* raw = opened.get();
    _fonts.emplace(key, std::move(opened));
    return raw;
}

const TextRenderer::Entry* TextRenderer::Get(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty() || style.size <= 0 || !_ttfStarted) return nullptr;
    Key key{utf8, style.font, style.size, Pack(style.color)};
    if (auto it = _cache.find(key); it != _cache.end()) {
        it->second.lastUsed = _frame;
        return &it->second;
    }
    Font* font = OpenFont(style.font, style.size);
    if (!font->primary) return nullptr;

    // Runs of code points by the font that has them, rendered one by one and laid side by side
    // on a common baseline.
    struct Run {
        TTF_Font* font;
        std::string text;
    };
    std::vector<Run> runs;
    for (char32_t cp : ui::Utf8::Decode(utf8)) {
        TTF_Font* f = font->primary;
        if (!TTF_GlyphIsProvided32(f, cp) && TTF_GlyphIsProvided32(font->fallback, cp)) f = font->fallback;
        if (runs.empty() || runs.back().font != f) runs.push_back({f, {}});
        ui::Utf8::Append(runs.back().text, cp);
    }
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_Color colour{byte(style.color.r), byte(style.color.g), byte(style.color.b), byte(style.color.a)};
    std::vector<SDL_Surface*> pieces;
    int width = 0, ascent = 0, descent = 0;
    for (const Run& run : runs) {
        SDL_Surface* piece = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), colour);
        pieces.push_back(piece);
        if (!piece) continue;
        width += piece->w;
        ascent = std::max(ascent, TTF_FontAscent(run.font));
        descent = std::max(descent, piece->h - TTF_FontAscent(run.font));
    }
    SDL_Surface* whole = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    int x = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i]) continue;
        if (whole) {
            SDL_SetSurfaceBlendMode(pieces[i], SDL_BLENDMODE_NONE);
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
    SDL_FreeSurface(whole);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    return &(_cache[key] = entry);
}

Vector2 TextRenderer::Measure(const std::string& utf8, const TextStyle& style) {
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
    if (!_ttfStarted || size <= 0) return 0;
    Font* f = OpenFont(font, size);
    return f->primary ? static_cast<float>(TTF_FontLineSkip(f->primary)) : 0;
}

void TextRenderer::Flush(int targetHeight, bool endOfFrame) {
    for (const Pending& p : _queue) {
        // Pivot and screen point are y-up; the target is y-down.
        float left = p.topLeft ? p.point.x : p.point.x - p.pivot.x * static_cast<float>(p.entry->width);
        float top = p.topLeft ? p.point.y
                              : static_cast<float>(targetHeight) - (p.point.y + (1 - p.pivot.y) * static_cast<float>(p.entry->height));
        SDL_FRect to{std::round(left), std::round(top), static_cast<float>(p.entry->width), static_cast<float>(p.entry->height)};
        SDL_RenderCopyF(_renderer, p.entry->texture, nullptr, &to);
    }
    _queue.clear();
    if (!endOfFrame) return;
    ++_frame;
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (_frame - it->second.lastUsed > KEEP_FRAMES) {
            SDL_DestroyTexture(it->second.texture);
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
}
