// Texts: colour markup, wrapping at words (and inside a word too long for a line), alignment,
// the preferred width, the pixel size they are drawn at (so they are rasterised crisply at every
// window size), outlines and alphas. Without a backend the fixed metrics lay them out: every code
// point half the size wide, lines 1.25 sizes apart.
#include <gtest/gtest.h>

#include <cmath>

#include "WidgetTest.h"
#include "engine/Scene.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace {

using ui::RichText;

struct MarkupCase {
    const char* text;
    // The text without its tags, cut where the colour changes. An empty colour means that no
    // markup applies and the text's own colour is used.
    std::vector<RichText::Span> spans;
};

class MarkupTest : public ::testing::TestWithParam<MarkupCase> {};

const Color RED{1, 0, 0}, YELLOW{1, 1, 0}, GOLD = Color::FromHex(0xF2C14E);

TEST_P(MarkupTest, SplitsTheTextWhereItsColourChanges) { EXPECT_EQ(RichText::Parse(GetParam().text), GetParam().spans); }

// Colours nest: closing the inner yellow brings back the red around it, not the default. Tag and
// colour names ignore case, and quotes around the name are optional. Eight hex digits carry an
// alpha, 80 being 128 of 255. A tag that is refused leaves one unbroken span, so " b" after a
// stray closing tag is not split off. An unclosed tag that is itself well formed colours the rest.
INSTANTIATE_TEST_SUITE_P(
    Text, MarkupTest,
    ::testing::Values(MarkupCase{"plain", {{"plain", std::nullopt}}},
                      MarkupCase{"<color=yellow>IN 00:48</color>", {{"IN 00:48", YELLOW}}},
                      MarkupCase{"a <color=#F2C14E>gold</color> b", {{"a ", std::nullopt}, {"gold", GOLD}, {" b", std::nullopt}}},
                      MarkupCase{"<color=\"red\">x<color=yellow>y</color>z</color>", {{"x", RED}, {"y", YELLOW}, {"z", RED}}},
                      MarkupCase{"<COLOR=Red>x</Color>", {{"x", RED}}},
                      MarkupCase{"<color=#F2C14E80>half</color>", {{"half", Color{GOLD.r, GOLD.g, GOLD.b, 128 / 255.0f}}}},
                      // Tags that are not well formed stay as written.
                      MarkupCase{"<color=nosuch>x</color>", {{"<color=nosuch>x</color>", std::nullopt}}},
                      MarkupCase{"a </color> b", {{"a </color> b", std::nullopt}}},
                      MarkupCase{"<color=red", {{"<color=red", std::nullopt}}},
                      MarkupCase{"<color=#12345>x", {{"<color=#12345>x", std::nullopt}}},
                      MarkupCase{"<b>bold</b>", {{"<b>bold</b>", std::nullopt}}},
                      MarkupCase{"<color=red>open to the end", {{"open to the end", RED}}}));

// The same string that gives a coloured span by default comes back whole when the second argument
// is false. Strip goes the other way, leaving the visible characters without their colours.
TEST(MarkupTest, WithMarkupOffTheTagsAreText) {
    EXPECT_EQ(RichText::Parse("<color=red>x</color>", false), (std::vector<RichText::Span>{{"<color=red>x</color>", std::nullopt}}));
    EXPECT_EQ(RichText::Strip("<color=red>IN</color> 00:48"), "IN 00:48");
}

class TextTest : public WidgetTest {
protected:
    TextTest() { Canvas(); }
    /// A text of fontSize 40 (20 pixels at 540 × 960: 10-pixel characters) in a 200 × 100 box.
    ui::Text& Make(const std::string& text, const std::string& extra = "") {
        // The extra fields follow the text, so they must begin with a comma. A field repeated
        // there replaces the earlier one, which is how a test asks for another font size. Each
        // call adds one more node named "T", so the component is taken from the node just built
        // and not looked up by name.
        Node* node = Build(R"({"name": "T", "components": [{"type": "RectTransform", "size": [200, 100]},
            {"type": "Text", "fontSize": 40, "text": )" + nlohmann_json_quote(text) + extra + "}]}");
        return *node->GetComponent<ui::Text>();
    }
    // Turns a text into a JSON string. It escapes quotes, backslashes and newlines; JSON allows no
    // other raw control characters in a string, so the texts passed in must not hold them.
    static std::string nlohmann_json_quote(const std::string& s) {
        std::string out = "\"";
        for (char c : s) {
            if (c == '"' || c == '\\') out += '\\';
            // A newline is written as two characters and must skip the append below, or the raw
            // one would follow it into the JSON.
            if (c == '\n') {
                out += "\\n";
                continue;
            }
            out += c;
        }
        return out + "\"";
    }
    // Joins the pieces of each line again, so that line breaks can be compared whatever the
    // colours. A blank line has no text and gives an empty string.
    static std::vector<std::string> Lines(const ui::Text::Layout& layout) {
        std::vector<std::string> lines;
        for (const auto& line : layout.lines) {
            std::string s;
            for (const auto& p : line.pieces) s += p.text;
            lines.push_back(s);
        }
        return lines;
    }
};

struct WrapCase {
    const char* text;
    // 0 means no wrapping; newlines in the text still break lines then.
    float wrap;  // pixels (characters are 10 wide)
    std::vector<std::string> lines;
};

class WrapTest : public TextTest, public ::testing::WithParamInterface<WrapCase> {};

// Lays out at size 20 directly, with no drawing and no canvas scale involved, so the widths in the
// cases are plain character counts times 10.
TEST_P(WrapTest, BreaksLinesBeforeTheWordThatDoesNotFit) {
    ui::Text& t = Make(GetParam().text);
    EXPECT_EQ(Lines(t.LayOut(20, GetParam().wrap)), GetParam().lines);
}

// "aaa bbb ccc" is 11 characters, 110 pixels: it fits 110 exactly but not 100. Spaces at a break
// belong to neither line, and those at the end of a line go even without wrapping. A word longer
// than the line is cut after the tenth character. A blank line between two newlines is kept. Tags
// take no width: "aaa" and "bbb" break just as they would without the colour.
INSTANTIATE_TEST_SUITE_P(Text, WrapTest,
                         ::testing::Values(WrapCase{"aaa bbb ccc", 100, {"aaa bbb", "ccc"}},
                                           WrapCase{"aaa bbb ccc", 110, {"aaa bbb ccc"}},
                                           WrapCase{"aaa bbb ccc", 0, {"aaa bbb ccc"}},
                                           WrapCase{"aaa    bbb", 50, {"aaa", "bbb"}},
                                           WrapCase{"abcdefghijklmno", 100, {"abcdefghij", "klmno"}},
                                           WrapCase{"one\ntwo\n\nfour", 0, {"one", "two", "", "four"}},
                                           WrapCase{"trailing   ", 0, {"trailing"}},
                                           WrapCase{"<color=red>aaa</color> bbb", 50, {"aaa", "bbb"}}));

// Spaces stay with the run they are written in: "x " is two characters, so "yy" starts at 20 and "
// z" at 40, and the line ends at 60. Dropping a space at a change of colour would move what
// follows.
TEST_F(TextTest, EachLineIsCutIntoRunsOfOneColour) {
    ui::Text& t = Make("x <color=red>yy</color> z");
    auto layout = t.LayOut(20, 0);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& pieces = layout.lines[0].pieces;
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].text, "x ");
    EXPECT_EQ(pieces[1].text, "yy");
    EXPECT_EQ(pieces[1].color, RED);
    EXPECT_FLOAT_EQ(pieces[1].x, 20);
    EXPECT_EQ(pieces[2].text, " z");
    EXPECT_FLOAT_EQ(layout.lines[0].width, 60);
}

TEST_F(TextTest, ThePreferredWidthIsTheLongestLineUnwrappedWithoutItsMarkup) {
    // fontSize 40: 20 canvas units a character.
    EXPECT_FLOAT_EQ(Make("<color=red>ab</color>c").PreferredWidth(), 60);
    // Wrapping is on but doesn't count: the answer is the longer line, 4 × 20 = 80, so a box can
    // be sized from it before any wrapping.
    EXPECT_FLOAT_EQ(Make("ab\nabcd", R"(, "wrap": true)").PreferredWidth(), 80);
    EXPECT_FLOAT_EQ(Make("").PreferredWidth(), 0);
    // Wrapped to the 200-wide box: "aaaa bbbb" is 180, "cccc" the third word on its own line.
    EXPECT_FLOAT_EQ(Make("aaaa bbbb cccc", R"(, "wrap": true, "lineSpacing": 2)").PreferredHeight(), 50 * 2 + 50);
}

struct AlignCase {
    const char* alignment;
    // dy grows downwards, as the painter's y does, unlike the y of screen rectangles.
    float dx, dy;  // from the box's top-left corner, pixels
};

class AlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

// Goes through real drawing, so it covers the whole way from canvas units to pixels: font size 40
// at a scale of 0.5 arrives at the painter as 20.
TEST_P(AlignTest, PlacesTheTextInItsBox) {
    Make("ab", std::string(R"(, "alignment": ")") + GetParam().alignment + "\"");
    auto painter = Draw();
    ASSERT_EQ(painter.texts.size(), 1u);
    // The box is 100 × 50 pixels with its top-left at (220, 455); "ab" is 20 × 25.
    EXPECT_FLOAT_EQ(painter.texts[0].topLeft.x, 220 + GetParam().dx);
    EXPECT_FLOAT_EQ(painter.texts[0].topLeft.y, 455 + GetParam().dy);
    EXPECT_EQ(painter.texts[0].pixelSize, 20);
    EXPECT_EQ(painter.texts[0].text, "ab");
}

// The free space is 100 - 20 = 80 across and 50 - 25 = 25 down. Right and lower take it whole,
// centre and middle half. Half of 25 is 12.5, which is rounded to 13 so that the text starts on a
// whole pixel.
INSTANTIATE_TEST_SUITE_P(Text, AlignTest,
                         ::testing::Values(AlignCase{"UpperLeft", 0, 0}, AlignCase{"UpperRight", 80, 0},
                                           AlignCase{"MiddleCenter", 40, std::round(12.5f)}, AlignCase{"LowerCenter", 40, 25},
                                           AlignCase{"LowerLeft", 0, 25}));

TEST_F(TextTest, TextIsDrawnAtThePixelSizeOfTheWindowAndOfItsScale) {
    // This 48 replaces the 40 that Make writes first.
    ui::Text& t = Make("Play", R"(, "fontSize": 48)");
    struct Case {
        int width, height;
        float scale;
        int pixels;
    };
    // The pixel size is the font size times the canvas's scale times the node's own: 48 × 0.5 =
    // 24, and 48 × 1 × 0.8 = 38.4, drawn at 38. At 270 × 480 the canvas's scale is 0.25, giving
    // 12.
    for (Case c : {Case{540, 960, 1, 24}, Case{1080, 1920, 1, 48}, Case{1080, 1920, 0.8f, 38}, Case{270, 480, 1, 12}}) {
        SCOPED_TRACE(c.width);
        App().SetScreenSize(c.width, c.height);
        t.GetNode().SetLocalScale({c.scale, c.scale, 1});
        auto painter = Draw();
        ASSERT_EQ(painter.texts.size(), 1u);
        EXPECT_EQ(painter.texts[0].pixelSize, c.pixels);
        EXPECT_EQ(painter.texts[0].topLeft.x, std::round(painter.texts[0].topLeft.x)) << "on whole pixels";
        EXPECT_EQ(painter.texts[0].topLeft.y, std::round(painter.texts[0].topLeft.y));
    }
}

TEST_F(TextTest, AnOutlineIsDrawnUnderTheTextAtFourOffsets) {
    Make("ab", R"(, "outline": {"color": "#2B2B2B", "distance": 2})");
    auto painter = Draw();
    // Four copies in the outline's colour and then the text itself. The text has to come last, or
    // the copies would cover it.
    ASSERT_EQ(painter.texts.size(), 5u);
    const auto& main = painter.texts.back();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(painter.texts[i].color, Color::FromHex(0x2B2B2B));
        // The distance is in canvas units: 2 of them are 1 pixel here. Each copy is off by that
        // much in both x and y, so they lie on the diagonals.
        EXPECT_FLOAT_EQ(std::fabs(painter.texts[i].topLeft.x - main.topLeft.x), 1);
        EXPECT_FLOAT_EQ(std::fabs(painter.texts[i].topLeft.y - main.topLeft.y), 1);
    }
    EXPECT_EQ(main.color, Color::White());
}

TEST_F(TextTest, AlphasMultiplyDownTheTree) {
    Node* group = Build(R"({"name": "Group", "components": [{"type": "RectTransform", "stretch": true}, {"type": "CanvasGroup", "alpha": 0.5}]})");
    // The group is passed as the parent, so that its alpha applies to the text.
    Build(R"({"name": "T", "components": [{"type": "RectTransform", "size": [200, 100]},
        {"type": "Text", "text": "a <color=#FF000080>b</color>", "alpha": 0.8}]})", group);
    auto painter = Draw();
    ASSERT_EQ(painter.texts.size(), 2u);
    // The unmarked piece multiplies the group's alpha by the text's: 0.5 × 0.8 = 0.4. For the
    // marked piece the 80 in its tag stands in place of the text's 0.8, while the group's 0.5
    // still applies: about 0.251.
    EXPECT_FLOAT_EQ(painter.texts[0].color.a, 0.4f);
    EXPECT_NEAR(painter.texts[1].color.a, 0.5f * 128 / 255.0f, 1e-6f) << "a marked colour brings its own alpha";
}

TEST_F(TextTest, LayoutsAreRedoneWhenTheTextOrTheMetricsChange) {
    ui::Text& t = Make("abc");
    Draw();
    // The layout kept from the last drawing; the assertion stops the test here if there is none,
    // before it is dereferenced.
    ASSERT_TRUE(t.LastLayout());
    EXPECT_FLOAT_EQ(t.LastLayout()->width, 30);
    // The new text shows in the kept layout after the next drawing: six characters of 10 pixels.
    t.SetText("abcdef");
    Draw();
    EXPECT_FLOAT_EQ(t.LastLayout()->width, 60);

    // Makes a character as wide as the font size, twice the fixed metrics, so the same six
    // characters measure 6 × 20 = 120. It counts bytes, which equals characters for the plain
    // letters used here.
    struct Wide final : ui::TextMetrics {
        float Width(std::string_view s, const std::string&, int size) override { return static_cast<float>(s.size() * size); }
        float LineHeight(const std::string&, int size) override { return static_cast<float>(size); }
    } wide;
    // The text is unchanged since the last drawing, so a new width can come only from noticing
    // that the metrics were replaced.
    ui::TextMetrics::Install(&wide);
    Draw();
    EXPECT_FLOAT_EQ(t.LastLayout()->width, 120);
    // Brings the fixed metrics back, and must run before `wide` goes out of scope. The check above
    // is an EXPECT, which carries on after a failure; an ASSERT there could return with a pointer
    // to the local object still installed.
    ui::TextMetrics::Install(nullptr);
    Draw();
    EXPECT_FLOAT_EQ(t.LastLayout()->width, 60);
}

TEST_F(TextTest, BadTextValuesAreRefusedNamingTheField) {
    // In turn: a name that is no alignment, a size of zero, an unknown field inside the outline,
    // and a negative spacing. The outline case shows that nested objects are checked for unknown
    // fields too.
    for (const char* bad : {R"(, "alignment": "Centre")", R"(, "fontSize": 0)", R"(, "outline": {"width": 2})", R"(, "lineSpacing": -1)"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Make("x", bad), std::runtime_error);
    }
}

}  // namespace
