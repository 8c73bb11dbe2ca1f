/*
 * Turns marked-up text into lines of coloured runs and paints them with alignment, fading and an
 * outline. LayOut cuts the parsed text into words, spaces and line breaks, fills lines up to the
 * wrap width and then measures each run of one colour. Paint derives a pixel size from the canvas
 * scale and takes its lines from a one-entry cache, while the preferred sizes call LayOut afresh.
 * Whatever changes the result of LayOut must drop the cache through Invalidate or be part of the
 * key that CachedLayout compares.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/Utf8.h"

namespace ui {

namespace {

// [SECTION] Layout

using Part = RichText::Span;

// A stretch of text that wrapping handles as one unit. A word whose colour changes midway has
// several parts but is still kept together; width stays 0 for a newline.
struct Token {
    enum class Kind { Word, Space, Newline } kind = Kind::Word;
    std::vector<Part> parts;
    float width = 0;
};

// Extends the last token while the kind stays the same, so a run of spaces is one token; each
// newline gets its own, which preserves blank lines. A colour change only opens a new part inside
// the token.
void AddToToken(std::vector<Token>& tokens, Token::Kind kind, char c, const std::optional<Color>& color) {
    if (kind == Token::Kind::Newline || tokens.empty() || tokens.back().kind != kind) tokens.push_back({kind, {}, 0});
    if (kind == Token::Kind::Newline) return;
    auto& parts = tokens.back().parts;
    if (parts.empty() || parts.back().color != color) parts.push_back({"", color});
    parts.back().text += c;
}

std::vector<Token> Tokenize(const std::vector<Part>& spans) {
    std::vector<Token> tokens;
    for (const Part& span : spans)
        for (char c : span.text) {
            if (c == '\r') continue;
            // Bytes of multi-byte UTF-8 characters never equal these, so a byte-wise cut is safe.
            Token::Kind kind = c == '\n' ? Token::Kind::Newline : (c == ' ' || c == '\t') ? Token::Kind::Space : Token::Kind::Word;
            AddToToken(tokens, kind, c == '\t' ? ' ' : c, span.color);
        }
    return tokens;
}

float Measure(const std::vector<Part>& parts, TextMetrics& metrics, const std::string& font, int size) {
    float w = 0;
    for (const Part& p : parts) w += metrics.Width(p.text, font, size);
    return w;
}

/// The longest start of a word that fits in `width` (at least one character), and the rest.
std::pair<std::vector<Part>, std::vector<Part>> SplitWord(const std::vector<Part>& parts, float width, TextMetrics& metrics,
                                                          const std::string& font, int size) {
    // The word is cut by code point, not by byte, so no UTF-8 sequence is split; each code point
    // keeps its colour so that build can regroup them into parts.
    std::vector<std::pair<char32_t, std::optional<Color>>> chars;
    for (const Part& p : parts)
        for (char32_t cp : Utf8::Decode(p.text)) chars.push_back({cp, p.color});
    auto build = [&](std::size_t from, std::size_t to) {
        std::vector<Part> out;
        for (std::size_t i = from; i < to; ++i) {
            if (out.empty() || out.back().color != chars[i].second) out.push_back({"", chars[i].second});
            Utf8::Append(out.back().text, chars[i].first);
        }
        return out;
    };
    // Starts at one so that each cut takes something off the word even when the width is 0;
    // otherwise the wrapping loop in LayOut would not end. With characters 10 pixels wide and a
    // width of 25, fit stops at 2.
    std::size_t fit = 1;
    while (fit < chars.size() && Measure(build(0, fit + 1), metrics, font, size) <= width) ++fit;
    return {build(0, fit), build(fit, chars.size())};
}

}  // namespace

Text::Layout Text::LayOut(int pixelSize, float wrapWidth) const {
    Layout layout;
    layout.pixelSize = pixelSize;
    TextMetrics& metrics = TextMetrics::Current();
    layout.lineHeight = metrics.LineHeight(_font, pixelSize);
    std::vector<Token> tokens = Tokenize(RichText::Parse(_text, _richText));
    for (Token& t : tokens)
        if (t.kind != Token::Kind::Newline) t.width = Measure(t.parts, metrics, _font, pixelSize);

    // Lines of parts. Trailing spaces never wrap a line: a line breaks only before a word.
    std::vector<std::vector<Part>> lines(1);
    float width = 0;
    bool hasWord = false, wrapped = false;
    auto newLine = [&](bool byWrap) {
        lines.emplace_back();
        width = 0;
        hasWord = false;
        wrapped = byWrap;
    };
    auto append = [&](const std::vector<Part>& parts, float w) {
        for (const Part& p : parts) lines.back().push_back(p);
        width += w;
    };
    for (Token& t : tokens) {
        switch (t.kind) {
            case Token::Kind::Newline: newLine(false); break;
            case Token::Kind::Space:
                if (!(wrapped && !hasWord)) append(t.parts, t.width);  // a wrapped line starts at its word
                break;
            case Token::Kind::Word: {
                std::vector<Part> parts = t.parts;
                float w = t.width;
                // With characters 10 pixels wide and a wrap width of 50, "ab " fills 30 pixels and
                // "cde" needs 30 more, so the line breaks and the next test finds that the word
                // fits.
                while (wrapWidth > 0 && width + w > wrapWidth) {
                    if (hasWord) {
                        newLine(true);
                        continue;
                    }
                    // A word wider than a whole line is cut where it must be.
                    auto [head, rest] = SplitWord(parts, std::max(wrapWidth - width, 0.0f), metrics, _font, pixelSize);
                    // A lone character wider than the line cannot be cut further, so it is placed
                    // as it is and sticks out.
                    if (rest.empty()) break;
                    append(head, Measure(head, metrics, _font, pixelSize));
                    parts = std::move(rest);
                    w = Measure(parts, metrics, _font, pixelSize);
                    newLine(true);
                }
                append(parts, w);
                hasWord = true;
                break;
            }
        }
    }

    // Runs of one colour, measured whole (kerning inside a run), placed side by side.
    for (auto& parts : lines) {
        Line line;
        for (Part& p : parts) {
            if (!line.pieces.empty() && line.pieces.back().color == p.color) line.pieces.back().text += p.text;
            else line.pieces.push_back({std::move(p.text), p.color, 0, 0});
        }
        // Trailing spaces do not count for alignment.
        while (!line.pieces.empty()) {
            auto& last = line.pieces.back().text;
            last.erase(last.find_last_not_of(' ') == std::string::npos ? 0 : last.find_last_not_of(' ') + 1);
            if (!last.empty()) break;
            // This run was all spaces, so the one before it now ends the line and is trimmed in
            // turn; a line of nothing but spaces is left with no pieces and a width of 0.
            line.pieces.pop_back();
        }
        float x = 0;
        for (Piece& piece : line.pieces) {
            piece.x = x;
            piece.width = metrics.Width(piece.text, _font, pixelSize);
            x += piece.width;
        }
        line.width = x;
        layout.width = std::max(layout.width, x);
        layout.lines.push_back(std::move(line));
    }
    // An empty string would otherwise keep the one line the list starts with. Text made of markup
    // alone does keep that line and so still has a height.
    if (_text.empty()) layout.lines.clear();
    return layout;
}

// [SECTION] Text

Text::Text() { _raycastTarget = false; }

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Invalidate();
}

void Text::SetFont(std::string font) {
    _font = std::move(font);
    Invalidate();
}

void Text::SetFontSize(int size) {
    _fontSize = std::max(1, size);
    Invalidate();
}

void Text::SetWrap(bool wrap) {
    _wrap = wrap;
    Invalidate();
}

void Text::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
    Invalidate();
}

void Text::SetSupportRichText(bool rich) {
    _richText = rich;
    Invalidate();
}

// The font size serves as the pixel size, so one pixel stands for one canvas unit here.
float Text::PreferredWidth() { return LayOut(_fontSize, 0).width; }

float Text::PreferredHeight() {
    Layout layout = LayOut(_fontSize, _wrap ? GetRectTransform().Size().x : 0);
    if (layout.lines.empty()) return 0;
    // Line spacing counts only between lines: three lines of height 50 at a spacing of 1.2 take 2
    // × 60 + 50 = 170.
    return layout.lineHeight * _lineSpacing * static_cast<float>(layout.lines.size() - 1) + layout.lineHeight;
}

// The returned reference points into the cache and holds only until the layout is next rebuilt or
// invalidated. The metrics generation is part of the key because installing other metrics changes
// widths without a setter of this class being called.
const Text::Layout& Text::CachedLayout(int pixelSize, float wrapWidth) {
    int generation = TextMetrics::Generation();
    if (!_cache || _cache->pixelSize != pixelSize || _cacheWrap != wrapWidth || _cacheGeneration != generation) {
        _cache = LayOut(pixelSize, wrapWidth);
        _cacheWrap = wrapWidth;
        _cacheGeneration = generation;
    }
    return *_cache;
}

void Text::Paint(UiPainter& painter, const PaintContext& ctx) {
    if (_text.empty()) return;
    float overall = FadeAlpha() * ctx.alpha;  // the colours' own alphas come on top
    if (overall <= 0) return;
    float ppu = ctx.PixelsPerUnit();
    if (ppu <= 0) return;
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(_fontSize) * ppu)));

    Rect r = GetRectTransform().LocalRect();
    Vector2 topLeft = ctx.ToTarget({r.x, r.y + r.height});
    Vector2 topRight = ctx.ToTarget({r.x + r.width, r.y + r.height});
    Vector2 bottomLeft = ctx.ToTarget({r.x, r.y});
    // Target y grows downwards, so the bottom corner has the greater y and line i starts i steps
    // below the first.
    float boxWidth = topRight.x - topLeft.x, boxHeight = bottomLeft.y - topLeft.y;
    // Whole pixels for the wrap width, so a rectangle moving by fractions does not re-lay its text.
    float wrapWidth = _wrap ? std::floor(boxWidth + 0.5f) : 0;
    const Layout& layout = CachedLayout(pixelSize, wrapWidth);
    if (layout.lines.empty()) return;

    float step = layout.lineHeight * _lineSpacing;
    float blockHeight = step * static_cast<float>(layout.lines.size() - 1) + layout.lineHeight;
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, which gives
    // column 2 and row 1. In the middle row a block taller than the box sticks out equally above
    // and below.
    int column = static_cast<int>(_alignment) % 3, row = static_cast<int>(_alignment) / 3;
    float y0 = topLeft.y + (row == 0 ? 0 : row == 1 ? (boxHeight - blockHeight) / 2 : boxHeight - blockHeight);

    Color base{_color.r, _color.g, _color.b, _color.a * overall};
    int outlinePixels = _outline ? std::max(1, static_cast<int>(std::lround(_outline->distance * ppu))) : 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const Line& line = layout.lines[i];
        float x0 = topLeft.x + (column == 0 ? 0 : column == 1 ? (boxWidth - line.width) / 2 : boxWidth - line.width);
        Vector2 origin{std::round(x0), std::round(y0 + step * static_cast<float>(i))};
        for (const Piece& piece : line.pieces) {
            if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
            // A colour from markup replaces the widget's own, alpha included, while the overall
            // fade applies to both.
            Color c = piece.color ? Color{piece.color->r, piece.color->g, piece.color->b, piece.color->a * overall} : base;
            if (c.a <= 0) continue;
            Vector2 at{origin.x + piece.x, origin.y};
            if (_outline && _outline->color.a > 0) {
                Color oc = _outline->color;
                // The outline fades with its piece: an outline alpha of 1 with a piece alpha of
                // 0.5 and an overall of 0.5 becomes 0.25.
                oc.a *= overall * (piece.color ? piece.color->a : _color.a);
                float d = static_cast<float>(outlinePixels);
                // The four diagonal copies are handed to the painter before the text itself, which
                // then covers their middle.
                for (Vector2 o : {Vector2{d, d}, Vector2{d, -d}, Vector2{-d, d}, Vector2{-d, -d}})
                    painter.Text({piece.text, _font, pixelSize, oc, at + o});
            }
            painter.Text({piece.text, _font, pixelSize, c, at});
        }
    }
}

void Text::Configure(const nlohmann::json& values) {
    ConfigureGraphic(values, {"text", "font", "fontSize", "alignment", "wrap", "lineSpacing", "richText", "outline", "alignByGeometry"});
    _text = TemplateValues::GetString(values, "text", _text);
    _font = TemplateValues::GetString(values, "font", _font);
    int size = TemplateValues::GetInt(values, "fontSize", _fontSize);
    if (size < 1 || size > 1000) throw std::invalid_argument("field 'fontSize': must be from 1 to 1000");
    _fontSize = size;
    if (TemplateValues::Has(values, "alignment")) {
        // Must stay in the order of TextAnchor, because the index found is cast to it.
        static const char* NAMES[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
        std::string name = TemplateValues::GetString(values, "alignment", "");
        bool found = false;
        for (int i = 0; i < 9; ++i)
            if (name == NAMES[i]) {
                _alignment = static_cast<TextAnchor>(i);
                found = true;
            }
        if (!found) throw std::invalid_argument("field 'alignment': \"" + name + "\" is not one of UpperLeft … LowerRight");
    }
    _wrap = TemplateValues::GetBool(values, "wrap", _wrap);
    _lineSpacing = TemplateValues::GetFloat(values, "lineSpacing", _lineSpacing);
    if (_lineSpacing <= 0 || _lineSpacing > 10) throw std::invalid_argument("field 'lineSpacing': must be above 0 and at most 10");
    _richText = TemplateValues::GetBool(values, "richText", _richText);
    _alignByGeometry = TemplateValues::GetBool(values, "alignByGeometry", _alignByGeometry);
    if (auto it = values.find("outline"); it != values.end()) {
        try {
            TemplateValues::CheckFields(*it, {"color", "distance"});
            // Starts from the default outline, not the current one, so fields left out go back to
            // black and 2. It is stored only once its checks have passed.
            Outline o;
            o.color = TemplateValues::GetColor(*it, "color", o.color);
            o.distance = TemplateValues::GetFloat(*it, "distance", o.distance);
            if (o.distance < 0 || o.distance > 100) throw std::invalid_argument("field 'distance': must be from 0 to 100");
            _outline = o;
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(std::string("field 'outline': ") + e.what());
        }
    }
    // The fields above were written without their setters, so the cached layout has to be dropped
    // here.
    Invalidate();
}

}  // namespace ui
