/*
 * Measures text by summing the widths of runs that share a font, and gives line heights, from
 * faces opened through FontCache. Acquire hands out one shared instance; its constructor installs
 * it as the UI's metrics and its destructor takes it out again.
 */
#include "engine/sdl/SdlTextMetrics.h"

#include <SDL2/SDL_ttf.h>

#include "engine/sdl/FontCache.h"
#include "engine/ui/Utf8.h"

namespace {
// Weak, so the instance goes when its last user lets go; the next Acquire then makes another.
std::weak_ptr<SdlTextMetrics> g_shared;
}  // namespace

SdlTextMetrics::SdlTextMetrics() : _fonts(FontCache::Acquire()) { ui::TextMetrics::Install(this); }

SdlTextMetrics::~SdlTextMetrics() {
    // Another instance may have been installed since; that one is left in place.
    if (ui::TextMetrics::Installed() == this) ui::TextMetrics::Install(nullptr);
}

std::shared_ptr<SdlTextMetrics> SdlTextMetrics::Acquire() {
    if (auto shared = g_shared.lock()) return shared;
    auto made = std::make_shared<SdlTextMetrics>();
    g_shared = made;
    return made;
}

float SdlTextMetrics::Width(std::string_view utf8, const std::string& font, int pixelSize) {
    if (utf8.empty() || pixelSize <= 0) return 0;
    FontCache::Face& face = _fonts->Open(font, pixelSize);
    if (!face.Primary()) return 0;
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
        TTF_Font* f = face.For(cp);
        if (f != runFont) {
            // The finished run has to be measured with its own font, before runFont changes.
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
    TTF_Font* primary = _fonts->Open(font, pixelSize).Primary();
    if (!primary) return 1.25f * static_cast<float>(pixelSize);
    return static_cast<float>(TTF_FontLineSkip(primary));
}
