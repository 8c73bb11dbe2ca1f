/*
 * Holds the one program-wide choice of font metrics and a count of its changes. Current falls back
 * to the fixed rule while nothing is installed, so its callers need no null check.
 */
#include "engine/ui/TextMetrics.h"

#include "engine/ui/Utf8.h"

namespace ui {

namespace {
class FixedMetrics final : public TextMetrics {
public:
    float Width(std::string_view utf8, const std::string&, int pixelSize) override {
        return static_cast<float>(Utf8::Decode(utf8).size()) * 0.5f * static_cast<float>(pixelSize);
    }
    float LineHeight(const std::string&, int pixelSize) override { return 1.25f * static_cast<float>(pixelSize); }
};

FixedMetrics g_fixed;
TextMetrics* g_installed = nullptr;
int g_generation = 0;
}  // namespace

TextMetrics& TextMetrics::Current() { return g_installed ? *g_installed : g_fixed; }

void TextMetrics::Install(TextMetrics* metrics) {
    // Installing the same metrics again leaves the count alone, so cached layouts stay valid.
    if (metrics == g_installed) return;
    g_installed = metrics;
    ++g_generation;
}

TextMetrics* TextMetrics::Installed() { return g_installed; }

int TextMetrics::Generation() { return g_generation; }

}  // namespace ui
