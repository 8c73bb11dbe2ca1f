#include "framework/TextFit.h"

#include <algorithm>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

void TextFit::Fit(ui::Text& text, const std::string& content, int fontSize, int minFontSize) {
    const float room = text.GetRectTransform().Size().x * WIDTH_SHARE;
    minFontSize = std::clamp(minFontSize, 1, fontSize);
    // Laid out at a pixel size equal to the font size, a width is in canvas units.
    auto width = [&text](int size) { return text.LayOut(size, 0).width; };
    text.SetWrap(false);
    text.SetText(content);
    int size = fontSize;
    while (size > minFontSize && width(size) > room) --size;
    text.SetFontSize(size);
    if (width(size) <= room) return;
    std::vector<char32_t> chars = ui::Utf8::Decode(content);
    while (!chars.empty()) {
        chars.pop_back();
        while (!chars.empty() && chars.back() == U' ') chars.pop_back();  // no space before the ellipsis
        std::string cut;
        for (char32_t c : chars) ui::Utf8::Append(cut, c);
        cut += "\u2026";
        text.SetText(cut);
        if (width(size) <= room) return;
    }
    text.SetText("\u2026");
}
