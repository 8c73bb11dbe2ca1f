// A text widget: a font and size (canvas units), a colour with <color=…> markup, alignment in its
// rectangle, wrapping at word boundaries, line spacing and an outline. Text is laid out at the
// pixel size it is drawn at (size × the canvas's scale), with the installed font metrics, so it
// is rasterised at that size and stays crisp on every window. The preferred width is the width
// of its longest line unwrapped, in canvas units.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    struct Outline {
        Color color = Color::Black();
        float distance = 2;  // canvas units
    };
    /// One line of laid-out text: runs of one colour each, x from the line's start, in pixels.
    struct Piece {
        std::string text;
        std::optional<Color> color;
        float x = 0;
        float width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int pixelSize = 0;
        float lineHeight = 0;  // of the font, before line spacing
        float width = 0;       // of the longest line
    };

    Text();

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    const std::string& Font() const { return _font; }
    void SetFont(std::string font);
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return _richText; }
    void SetSupportRichText(bool rich);
    const std::optional<Outline>& GetOutline() const { return _outline; }
    void SetOutline(std::optional<Outline> outline) { _outline = outline; }
    /// Kept for layouts that align glyphs by their drawn shapes; the metrics we lay out with are
    /// the shapes' already.
    bool AlignByGeometry() const { return _alignByGeometry; }
    void SetAlignByGeometry(bool align) { _alignByGeometry = align; }

    /// Width of the longest line without wrapping, in canvas units (markup not counted).
    float PreferredWidth();
    /// Height of all lines, wrapped to the rectangle's width when wrapping, in canvas units.
    float PreferredHeight();

    /// Lays the text out at `pixelSize`, wrapped at `wrapWidth` pixels (≤ 0: no wrapping).
    Layout LayOut(int pixelSize, float wrapWidth) const;
    /// The layout of the last frame drawn (for tests); none before the first.
    const std::optional<Layout>& LastLayout() const { return _cache; }

    void Paint(UiPainter& painter, const PaintContext& ctx) override;

    /// {"text": "", "font": "Quicksand-Bold", "fontSize": 48, "color": "#FFFFFF", "alpha": 1,
    ///  "alignment": "MiddleCenter", "wrap": false, "lineSpacing": 1, "richText": true,
    ///  "outline": {"color": "#000000", "distance": 2}, "alignByGeometry": false,
    ///  "raycastTarget": false}
    void Configure(const nlohmann::json& values) override;

private:
    const Layout& CachedLayout(int pixelSize, float wrapWidth);
    void Invalidate() { _cache.reset(); }

    std::string _text;
    std::string _font = "Quicksand-Bold";
    int _fontSize = 48;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _wrap = false;
    float _lineSpacing = 1;
    bool _richText = true;
    std::optional<Outline> _outline;
    bool _alignByGeometry = false;
    std::optional<Layout> _cache;
    float _cacheWrap = 0;
    int _cacheGeneration = -1;
};

}  // namespace ui
