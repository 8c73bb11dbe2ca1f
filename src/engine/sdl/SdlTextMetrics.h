// Font metrics from SDL_ttf for laying text out, so wrapping and alignment match what the text
// renderer draws: widths of runs in the font (and in the fallback font for glyphs it lacks, as
// the renderer does) and the font's line skip. One instance is shared by every UI renderer and is
// installed as the UI's metrics while any of them lives.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/ui/TextMetrics.h"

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
    struct Fonts;
    Fonts* Open(const std::string& font, int size);

    std::map<std::pair<std::string, int>, std::unique_ptr<Fonts>> _fonts;
    bool _ttfStarted = false;
};
