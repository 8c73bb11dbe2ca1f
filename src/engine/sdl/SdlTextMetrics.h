// Font metrics from SDL_ttf for laying text out, so wrapping and alignment match what the text
// renderer draws: widths of runs in the font (and in the fallback font for glyphs it lacks, as
// the renderer does) and the font's line skip, from the fonts the renderer draws with. One instance is shared by every UI renderer and is
// installed as the UI's metrics while any of them lives.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/TextMetrics.h"

class FontCache;

class SdlTextMetrics final : public ui::TextMetrics {
public:
    SdlTextMetrics();
    ~SdlTextMetrics() override;
    SdlTextMetrics(const SdlTextMetrics&) = delete;
    SdlTextMetrics& operator=(const SdlTextMetrics&) = delete;

    /// The shared instance, made (and installed) when none lives.
    static std::shared_ptr<SdlTextMetrics> Acquire();

    float Width(std::string_view utf8, const std::string& font, int pixelSize) override;
    float LineHeight(const std::string& font, int pixelSize) override;

private:
    std::shared_ptr<FontCache> _fonts;
};
