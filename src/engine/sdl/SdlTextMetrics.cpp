#include "engine/sdl/SdlTextMetrics.h"

#include <SDL2/SDL_ttf.h>

#include "engine/sdl/TextRenderer.h"
#include "engine/ui/Utf8.h"

namespace {
constexpr const char* FALLBACK = "DejaVuSans";
std::weak_ptr<SdlTextMetrics> g_shared;
}  // namespace

struct SdlTextMetrics::Fonts {
    TTF_Font* primary = nullptr;
    TTF_Font* fallback = nullptr;
    ~Fonts() {
        if (fallback && fallback != primary) TTF_CloseFont(fallback);
        if (primary) TTF_CloseFont(primary);
    }
};

SdlTextMetrics::SdlTextMetrics() {
    _ttfStarted = TTF_Init() == 0;
    ui::TextMetrics::Install(this);
}

SdlTextMetrics::~SdlTextMetrics() {
    if (ui::TextMetrics::Installed() == this) ui::TextMetrics::Install(nullptr);
    _fonts.clear();
    if (_ttfStarted) TTF_Quit();
}

std::shared_ptr<SdlTextMetrics> SdlTextMetrics::Acquire() {
    if (auto shared = g_shared.lock()) return shared;
    auto made = std::make_shared<SdlTextMetrics>();
    g_shared = made;
    return made;
}

SdlTextMetrics::Fonts* SdlTextMetrics::Open(const std::string& font, int size) {
    auto key = std::make_pair(font, size);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second.get();
    auto fonts = std::make_unique<Fonts>();
    if (_ttfStarted) {
        // The same choice of files as the text renderer, so measured and drawn text agree.
        std::string file = TextRenderer::ResolveFont(font), fallback = TextRenderer::ResolveFont(FALLBACK);
        if (!file.empty()) fonts->primary = TTF_OpenFont(file.c_str(), size);
        if (!fallback.empty() && fallback != file) fonts->fallback = TTF_OpenFont(fallback.c_str(), size);
        if (!fonts->primary) fonts->primary = fonts->fallback;
        if (!fonts->fallback) fonts->fallback = fonts->primary;
    }
    Fonts* raw = fonts.get();
    _fonts.emplace(key, std::move(fonts));
    return raw;
}

float SdlTextMetrics::Width(std::string_view utf8, const std::string& font, int pixelSize) {
    if (utf8.empty() || pixelSize <= 0) return 0;
    Fonts* fonts = Open(font, pixelSize);
    if (!fonts->primary) return 0;
    // Runs by the font that has their glyphs, as the renderer lays them side by side.
    float width = 0;
    std::string run;
    TTF_Font* runFont = nullptr;
    auto flush = [&] {
        int w = 0, h = 0;
        if (!run.empty() && TTF_SizeUTF8(runFont, run.c_str(), &w, &h) == 0) width += static_cast<float>(w);
        run.clear();
    };
    for (char32_t cp : ui::Utf8::Decode(utf8)) {
        TTF_Font* f = fonts->primary;
        if (!TTF_GlyphIsProvided32(f, cp) && TTF_GlyphIsProvided32(fonts->fallback, cp)) f = fonts->fallback;
        if (f != runFont) {
            flush();
            runFont = f;
        }
        ui::Utf8::Append(run, cp);
    }
    flush();
    return width;
}

float SdlTextMetrics::LineHeight(const std::string& font, int pixelSize) {
    if (pixelSize <= 0) return 0;
    Fonts* fonts = Open(font, pixelSize);
    if (!fonts->primary) return 1.25f * static_cast<float>(pixelSize);
    return static_cast<float>(TTF_FontLineSkip(fonts->primary));
}
