// A one-line label fitted into its rectangle: its own size while it fits, smaller down to the
// floor, then cut short with an ellipsis. Under the fixed metrics a character is half its size wide.
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/ui/Text.h"
#include "framework/TextFit.h"

namespace {

class TextFitTest : public WidgetTest {
protected:
    TextFitTest() { Canvas(); }
    /// A 200-wide label: 184 units of room.
    ui::Text& Label() {
        Node* node = Build(R"({"name": "Text_Name", "components": [{"type": "RectTransform", "size": [200, 40]},
            {"type": "Text", "fontSize": 48, "color": "#FBF6E9"}]})");
        return *node->GetComponent<ui::Text>();
    }
};

struct FitCase {
    const char* content;
    int size;           // the size it is shown at
    const char* shown;  // the text shown
};

class TextFitCaseTest : public TextFitTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(TextFitCaseTest, TheLabelFitsAtTheLargestSizeItCanThenEndsInAnEllipsis) {
    ui::Text& label = Label();
    TextFit::Fit(label, GetParam().content, 30, 22);
    EXPECT_EQ(label.FontSize(), GetParam().size);
    EXPECT_EQ(label.GetText(), GetParam().shown);
    EXPECT_LE(label.LayOut(label.FontSize(), 0).width, 200 * TextFit::WIDTH_SHARE);
}

INSTANTIATE_TEST_SUITE_P(
    TextFit, TextFitCaseTest,
    ::testing::Values(FitCase{"Koi", 30, "Koi"},                                     // 45 wide: as it is
                      FitCase{"Castle on the H", 24, "Castle on the H"},             // 15 characters: 225 at 30, 180 at 24
                      FitCase{"Pavilion of Clouds", 22, "Pavilion of Clo\u2026"},    // 18: 198 even at 22, so cut to 16
                      FitCase{"A Tea House At Night", 22, "A Tea House At\u2026"},    // no space before the ellipsis
                      FitCase{"", 30, ""}));

TEST_F(TextFitTest, ALongerNameAfterAShortOneIsFittedAfresh) {
    ui::Text& label = Label();
    TextFit::Fit(label, "Pavilion of Clouds", 30, 22);
    TextFit::Fit(label, "Koi", 30, 22);
    EXPECT_EQ(label.FontSize(), 30);
    EXPECT_EQ(label.GetText(), "Koi");
}

}  // namespace
