/*
 * Splits marked-up text into runs of one colour in a single left-to-right pass. Parse keeps a
 * stack of open colours and gathers characters until a valid tag, then emits them under the colour
 * on top; with red tags around the b of "abc" it gives three spans, the outer two without a
 * colour. ColorFromName decides whether an opening tag counts, and Strip joins the spans that
 * Parse returns.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <utility>

namespace ui {

namespace {
constexpr std::string_view OPEN = "<color=";
constexpr std::string_view CLOSE = "</color>";

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, which bytes above 127 become where
    // char is signed, hence the casts.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> RichText::ColorFromName(std::string_view name) {
    if (!name.empty() && name.front() == '#') {
        // These lengths mean whole digit pairs, so name[i + 1] below stays in range; alpha stays 1
        // when three pairs are given. In #F2C14E the first pair is 15 * 16 + 2 = 242, a red of
        // about 0.95.
        if (name.size() != 7 && name.size() != 9) return std::nullopt;
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 1, c = 0; i < name.size(); i += 2, ++c) {
            int hi = HexDigit(name[i]), lo = HexDigit(name[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    static constexpr std::array<std::pair<std::string_view, unsigned>, 22> NAMES = {{
        {"aqua", 0x00FFFF}, {"black", 0x000000}, {"blue", 0x0000FF}, {"brown", 0xA52A2A}, {"cyan", 0x00FFFF},
        {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF}, {"green", 0x008000}, {"grey", 0x808080}, {"lightblue", 0xADD8E6},
        {"lime", 0x00FF00}, {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080}, {"olive", 0x808000},
        {"orange", 0xFFA500}, {"purple", 0x800080}, {"red", 0xFF0000}, {"silver", 0xC0C0C0}, {"teal", 0x008080},
        {"white", 0xFFFFFF}, {"yellow", 0xFFFF00},
    }};
    for (auto& [n, rgb] : NAMES)
        if (SameIgnoringCase(n, name)) return Color::FromHex(rgb);
    return std::nullopt;
}

std::vector<RichText::Span> RichText::Parse(std::string_view text, bool enabled) {
    std::vector<Span> spans;
    if (!enabled) {
        if (!text.empty()) spans.push_back({std::string(text), std::nullopt});
        return spans;
    }
    std::vector<Color> stack;
    std::string current;
    // Ends the current run under the innermost open colour. It must run before the stack changes,
    // or the text before a tag would take the colour that follows it. Empty runs are dropped, so
    // adjacent tags make no empty spans.
    auto cut = [&] {
        if (!current.empty())
            spans.push_back({std::move(current), stack.empty() ? std::nullopt : std::optional<Color>(stack.back())});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::string_view rest = text.substr(i);
            if (rest.size() >= OPEN.size() && SameIgnoringCase(rest.substr(0, OPEN.size()), OPEN)) {
                std::size_t end = rest.find('>');
                if (end != std::string_view::npos) {
                    std::string_view value = rest.substr(OPEN.size(), end - OPEN.size());
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
                    if (auto color = ColorFromName(value)) {
                        cut();
                        stack.push_back(*color);
                        // `end` counts from the '<', not from the start of the text. A tag that
                        // fails a test above falls through instead, and its '<' is added as an
                        // ordinary character.
                        i += end + 1;
                        continue;
                    }
                }
            } else if (!stack.empty() && rest.size() >= CLOSE.size() && SameIgnoringCase(rest.substr(0, CLOSE.size()), CLOSE)) {
                cut();
                stack.pop_back();
                i += CLOSE.size();
                continue;
            }
        }
        current += text[i];
        ++i;
    }
    // A colour left open runs to the end of the text.
    cut();
    return spans;
}

std::string RichText::Strip(std::string_view text) {
    std::string plain;
    for (const Span& span : Parse(text)) plain += span.text;
    return plain;
}

}  // namespace ui
