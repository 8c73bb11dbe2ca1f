// The colour markup of texts: "<color=yellow>IN 00:48</color>" and "<color=#F2C14E>…</color>"
// (also #rrggbbaa, and the value in quotes), nested. A tag that is not well formed, names no
// colour we know or closes nothing stays in the text as it is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace ui {

class RichText {
public:
    struct Span {
        std::string text;
        std::optional<Color> color;  // none: the widget's own colour
        bool operator==(const Span&) const = default;
    };

    /// The text cut where its colour changes; with `enabled` false, one span of the raw text.
    static std::vector<Span> Parse(std::string_view text, bool enabled = true);
    /// The text without its colour tags.
    static std::string Strip(std::string_view text);
    /// aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, lightblue, lime, magenta,
    /// maroon, navy, olive, orange, purple, red, silver, teal, white, yellow; or #rrggbb[aa].
    static std::optional<Color> ColorFromName(std::string_view name);
};

}  // namespace ui
