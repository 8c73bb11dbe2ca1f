// Canvases and layout rectangles: the scaler's fit to the window, anchors, pivots and offsets in
// screen pixels, re-layout when the window changes, node moves read back as anchored positions,
// the grid's cells, and drawing order (hierarchy, sibling moves, sorting order, disabled canvases).
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using ui::RectTransform;

// Gives the tests rectangles by node name. Layout works in canvas units with y upwards, and the
// results are compared in screen pixels from the bottom left corner.
class LayoutTest : public WidgetTest {
protected:
    // Returns the component as it stands, without a layout; the name must exist, as the result of
    // the search is dereferenced.
    RectTransform& Rt(const std::string& name) { return *GetScene().Find(name)->GetComponent<RectTransform>(); }
    // Lays out every canvas first, so changes to the window or to a rectangle show at once without
    // running a frame.
    Rect ScreenRectOf(const std::string& name) {
        ui::Canvas::LayoutAll(GetScene());
        return Rt(name).ScreenRect();
    }
};

struct ScalerCase {
    int width, height;
    // Empty takes the smaller of the width and height ratios to the 1080 × 1920 reference, so the
    // whole reference layout fits. A number chooses between them: 0 takes the width's ratio, 1 the
    // height's.
    std::optional<float> match;
    float scale;
    // The canvas's size in its own units: the window's size divided by the scale.
    Vector2 canvas;
};

class ScalerTest : public LayoutTest, public ::testing::WithParamInterface<ScalerCase> {};

// The same result is checked from several sides: the factor, the size in units, the node's scale
// and the rectangle on the screen. They must agree, since children are placed in units and reach
// the screen through the node's scale.
TEST_P(ScalerTest, TheReferenceLayoutFitsTheWindowKeepingItsAspect) {
    const ScalerCase& c = GetParam();
    App().SetScreenSize(c.width, c.height);
    Node* canvas = Canvas();
    // The match is set after the canvas is made, so the layout on the next line is needed to bring
    // the factor up to date.
    canvas->GetComponent<ui::CanvasScaler>()->SetMatchWidthOrHeight(c.match);
    ui::Canvas::LayoutAll(GetScene());
    auto* root = canvas->GetComponent<ui::Canvas>();
    EXPECT_FLOAT_EQ(root->ScaleFactor(), c.scale);
    EXPECT_NEAR(root->CanvasSize().x, c.canvas.x, 0.01f);
    EXPECT_NEAR(root->CanvasSize().y, c.canvas.y, 0.01f);
    // The scale applies to x and y, while z stays at 1.
    EXPECT_EQ(canvas->LocalScale(), (Vector3{c.scale, c.scale, 1}));
    // The canvas covers the window exactly.
    Rect r = canvas->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, 0, 0.01f);
    EXPECT_NEAR(r.y, 0, 0.01f);
    EXPECT_NEAR(r.width, static_cast<float>(c.width), 0.01f);
    EXPECT_NEAR(r.height, static_cast<float>(c.height), 0.01f);
}

// For 1600 × 900 the ratios are 1600 / 1080 = 1.48 and 900 / 1920 = 0.46875. The smaller wins, and
// the canvas becomes 1600 / 0.46875 = 3413.333 units wide and 1920 tall. With no match set, the
// canvas is never smaller than the reference on either axis. For 540 × 1920, matching the width
// gives 0.5 and a canvas 3840 tall, matching the height gives 1 and one just 540 wide.
INSTANTIATE_TEST_SUITE_P(Canvas, ScalerTest,
                         ::testing::Values(ScalerCase{540, 960, std::nullopt, 0.5f, {1080, 1920}},
                                           ScalerCase{1080, 1920, std::nullopt, 1, {1080, 1920}},
                                           ScalerCase{1080, 1080, std::nullopt, 0.5625f, {1920, 1920}},
                                           ScalerCase{1600, 900, std::nullopt, 0.46875f, {3413.333f, 1920}},
                                           ScalerCase{540, 1920, 0.0f, 0.5f, {1080, 3840}},
                                           ScalerCase{540, 1920, 1.0f, 1, {540, 1920}}));

struct AnchorCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters,
    // digits and underscores.
    const char* name;
    const char* rect;  // the RectTransform's values
    Rect screen;       // at 540 × 960 (canvas units are two screen pixels)
};

class AnchorTest : public LayoutTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, PlacesTheRectangleInItsParent) {
    Canvas();
    // The case's text is spliced in after the type, so it holds bare fields separated by commas,
    // with no braces and no comma at either end.
    Build(std::string(R"({"name": "W", "components": [{"type": "RectTransform", )") + GetParam().rect + "}]}");
    Rect r = ScreenRectOf("W");
    Rect e = GetParam().screen;
    EXPECT_NEAR(r.x, e.x, 0.01f);
    EXPECT_NEAR(r.y, e.y, 0.01f);
    EXPECT_NEAR(r.width, e.width, 0.01f);
    EXPECT_NEAR(r.height, e.height, 0.01f);
}

// TopRightCorner, traced: the anchor is the screen's corner (540, 960), the offset of (-10, -20)
// units moves the pivot to (535, 950), and 50 × 25 pixels left and down of it start at (485, 925).
// When stretched, the offsets are insets: right edge 540 - 20 = 520, less the left inset of 10, is
// 510 wide. In TopBar the size is added to the span between the anchors, so 0 means the full width
// of 540, while 200 units of height hang down from the top edge.
INSTANTIATE_TEST_SUITE_P(
    Layout, AnchorTest,
    ::testing::Values(
        AnchorCase{"Centre", R"("size": [200, 100])", {220, 455, 100, 50}},
        AnchorCase{"TopRightCorner", R"("anchor": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -20], "size": [100, 50])",
                   {485, 925, 50, 25}},
        AnchorCase{"BottomLeftPivotCentre", R"("anchor": [0, 0], "anchoredPosition": [100, 100], "size": [100, 100])",
                   {25, 25, 50, 50}},
        AnchorCase{"StretchedWithOffsets", R"("stretch": true, "offsetMin": [20, 30], "offsetMax": [-40, -50])",
                   {10, 15, 510, 920}},
        AnchorCase{"TopBar", R"("anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 200])",
                   {0, 860, 540, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rectangle hangs from the top right corner, so a change of either window dimension moves it.
// Its values in canvas units stay the same throughout; the scale and the canvas's size are what
// change.
TEST_F(LayoutTest, AWindowOfAnotherSizePlacesEveryRectangleAgain) {
    Canvas();
    Build(R"({"name": "W", "components": [{"type": "RectTransform", "anchor": [1, 1], "pivot": [1, 1],
              "anchoredPosition": [-10, -20], "size": [100, 50]}]})");
    EXPECT_EQ(ScreenRectOf("W"), (Rect{485, 925, 50, 25}));
    App().SetScreenSize(1080, 1920);
    // At twice the window the scale is 1: the right edge is at 1080 - 10 = 1070 and the top at
    // 1920 - 20 = 1900, less the full 100 × 50.
    EXPECT_EQ(ScreenRectOf("W"), (Rect{970, 1850, 100, 50}));
    App().SetScreenSize(1000, 1920);  // narrower: the width sets the scale, the canvas grows taller
    // The scale is 1000 / 1080 = 0.926. The canvas is still 1080 units wide, so the left edge
    // stays at unit 970, about pixel 898. The bottom edge is 20 + 50 = 70 units below the top,
    // about 65 pixels.
    EXPECT_NEAR(ScreenRectOf("W").x, 970 * 1000 / 1080.0f, 0.01f);
    EXPECT_NEAR(ScreenRectOf("W").y, 1920 - 70 * 1000 / 1080.0f, 0.01f);
}

TEST_F(LayoutTest, MovingTheNodeFromElsewhereIsReadBackAsTheAnchoredPosition) {
    Canvas();
    Node* w = Build(R"({"name": "W", "components": [{"type": "RectTransform", "size": [100, 100]}]})");
    App().Frame();  // the canvas is laid out at the end of every frame
    w->SetPosition({300, 500, 0});  // screen pixels: 30 and 20 right and up of the centre
    // The move of (30, 20) pixels from the centre is divided by the scale of 0.5. No layout runs
    // in between, so the getter itself has to notice that the node was moved.
    EXPECT_EQ(Rt("W").AnchoredPosition(), (Vector2{60, 40}));
    // A layout places nodes from their anchored positions. If the move had not been taken into
    // those, this would put the node back in the centre.
    ui::Canvas::LayoutAll(GetScene());
    EXPECT_EQ(w->Position(), (Vector3{300, 500, 0})) << "the next layout keeps it there";
    // The other direction also works at once: -100 units are 50 pixels left of the centre at 270,
    // and the node's position shows it before the next layout.
    Rt("W").SetAnchoredPosition({-100, 0});
    EXPECT_EQ(w->Position(), (Vector3{220, 480, 0}));
}

TEST_F(LayoutTest, RectangleValuesATemplateGetsWrongAreRefusedNamingTheField) {
    Canvas();
    // Three kinds of mistake: the size given under two names, text where a pair of numbers
    // belongs, and a field that doesn't exist.
    for (const char* bad : {R"("size": [1, 2], "sizeDelta": [1, 2])", R"("pivot": "middle")", R"("colour": [1, 1])"}) {
        SCOPED_TRACE(bad);
        try {
            Build(std::string(R"({"name": "Bad", "components": [{"type": "RectTransform", )") + bad + "}]}");
            // FAIL returns from the test, so once a value is accepted, those after it are not
            // tried.
            FAIL() << "accepted";
        } catch (const std::runtime_error& e) {
            // The message has to lead from the template file to the node and on to the component,
            // so that a mistake can be found in a large template.
            EXPECT_NE(std::string(e.what()).find("test.json: node Bad: component RectTransform"), std::string::npos) << e.what();
        }
    }
}

// [SECTION] Grid

TEST_F(LayoutTest, TheGridPlacesActiveChildrenInRowsOfItsColumns) {
    Canvas();
    // The padding reads left, right, top, bottom. The inactive child stands between C0 and C1 to
    // show that it takes no cell: C1 still gets the second column of the first row.
    Node* grid = Build(R"({"name": "Grid", "components": [{"type": "RectTransform", "size": [400, 400]},
        {"type": "GridLayout", "cellSize": [100, 50], "spacing": [10, 20], "padding": [5, 5, 8, 8],
         "constraint": "FixedColumnCount", "constraintCount": 2}],
      "children": [{"name": "C0", "components": [{"type": "RectTransform"}]},
                   {"name": "Off", "active": false, "components": [{"type": "RectTransform"}]},
                   {"name": "C1", "components": [{"type": "RectTransform"}]},
                   {"name": "C2", "components": [{"type": "RectTransform"}]},
                   {"name": "C3", "components": [{"type": "RectTransform"}]}]})");
    ui::Canvas::LayoutAll(GetScene());
    // Grid's top-left in canvas units is (-200, 200); cell i sits at (5 + 110 × column, 8 + 70 × row).
    struct Expect {
        const char* name;
        float cx, cy;  // centre in canvas units
    };
    // C0's centre is -200 + 5 + 50 = -145 across and 200 - 8 - 25 = 167 up. The next column adds
    // 100 + 10 and the next row takes away 50 + 20, giving C3 at (-35, 97).
    for (Expect e : {Expect{"C0", -145, 167}, Expect{"C1", -35, 167}, Expect{"C2", -145, 97}, Expect{"C3", -35, 97}}) {
        SCOPED_TRACE(e.name);
        Vector2 c = Rt(e.name).ScreenCenter();
        EXPECT_NEAR(c.x, 270 + e.cx / 2, 0.01f);
        EXPECT_NEAR(c.y, 480 + e.cy / 2, 0.01f);
        // The children name no size of their own; the grid gives them its cell's.
        EXPECT_EQ(Rt(e.name).Size(), (Vector2{100, 50}));
    }
    auto* layout = grid->GetComponent<ui::GridLayout>();
    // The space four cells need, padding included: 5 + 100 + 10 + 100 + 5 = 220 wide and 8 + 50 +
    // 20 + 50 + 8 = 136 high.
    EXPECT_EQ(layout->BlockSize(4, 400), (Vector2{220, 136}));
    // The grid is 400 wide and its block 220, which leaves 180. Centring moves every column right
    // by half of that, the 90 below.
    layout->SetChildAlignment(ui::TextAnchor::UpperCenter);
    ui::Canvas::LayoutAll(GetScene());
    EXPECT_NEAR(Rt("C0").ScreenCenter().x, 270 + (-145 + 90) / 2.0f, 0.01f) << "the block centred in the free width";
}

struct ColumnsCase {
    const char* constraint;
    // The number of columns or of rows, whichever the constraint fixes.
    int count;
    int cells;
    float width;
    int columns;
};

class GridColumnsTest : public LayoutTest, public ::testing::WithParamInterface<ColumnsCase> {};

// The number of cells and the width are passed in, so the grid needs no children and no layout
// here.
TEST_P(GridColumnsTest, ColumnsFollowTheConstraint) {
    const ColumnsCase& c = GetParam();
    Canvas();
    Node* grid = Build(std::string(R"({"name": "Grid", "components": [{"type": "RectTransform"}, {"type": "GridLayout",
        "cellSize": [100, 100], "spacing": [20, 0], "padding": [10, 10, 0, 0], "constraint": ")") +
                       c.constraint + R"(", "constraintCount": )" + std::to_string(c.count) + "}]}");
    EXPECT_EQ(grid->GetComponent<ui::GridLayout>()->Columns(c.cells, c.width), c.columns);
}

// Ten cells in four rows need 10 / 4 rounded up, 3 columns. A fixed count holds even where the
// width of 100 has room for less. No cells, or a width too small for one, still give 1, so the
// result can serve as a divisor. At 480 the sum is exactly 480 / 120 = 4, and an exact fit counts.
INSTANTIATE_TEST_SUITE_P(Layout, GridColumnsTest,
                         ::testing::Values(ColumnsCase{"FixedColumnCount", 3, 10, 100, 3},
                                           ColumnsCase{"FixedRowCount", 4, 10, 100, 3},
                                           ColumnsCase{"FixedRowCount", 4, 0, 100, 1},
                                           // (500 − 20 + 20) / 120 = 4.17: four columns fit
                                           ColumnsCase{"Flexible", 1, 10, 500, 4},
                                           ColumnsCase{"Flexible", 1, 10, 480, 4},
                                           ColumnsCase{"Flexible", 1, 10, 50, 1}));

// [SECTION] Drawing order

TEST_F(LayoutTest, TheTopmostTargetFollowsHierarchyOrderAndSiblingMoves) {
    Canvas();
    // Front is built later and lies wholly inside Back, so at the centre both are hit and the
    // order among siblings decides.
    Build(R"({"name": "Back", "components": [{"type": "RectTransform", "size": [400, 400]}, {"type": "Image"}]})");
    Node* front = Build(R"({"name": "Front", "components": [{"type": "RectTransform", "size": [200, 200]}, {"type": "Image"}]})");
    Vector2 centre{270, 480};
    EXPECT_EQ(&ui::EventSystem::Raycast(centre)->GetNode(), front);
    GetScene().Find("Back")->SetAsLastSibling();
    EXPECT_EQ(ui::EventSystem::Raycast(centre)->GetNode().Name(), "Back");
    // The painter records shapes in the order they are drawn. Front is half as wide as Back, so
    // the widths tell which came first; taps and drawing must agree on the order.
    auto painter = Draw();
    ASSERT_EQ(painter.shapes.size(), 2u);
    EXPECT_LT(RecordingPainter::Bounds(painter.shapes[0]).width, RecordingPainter::Bounds(painter.shapes[1]).width)
        << "Front is drawn first now, Back over it";
}

// Screen is a canvas nested in the root one. Disabling it leaves its node active, yet the panel
// inside is neither drawn nor hit, and the tap falls through to Back. Screen has no image of its
// own, so the count of shapes drops by exactly one.
TEST_F(LayoutTest, ADisabledCanvasHidesItsTreeFromDrawingAndTaps) {
    Canvas();
    Build(R"({"name": "Back", "components": [{"type": "RectTransform", "size": [400, 400]}, {"type": "Image"}]})");
    Node* screen = Build(R"({"name": "Screen", "components": [{"type": "RectTransform", "stretch": true}, {"type": "Canvas"}],
        "children": [{"name": "Panel", "components": [{"type": "RectTransform", "size": [200, 200]}, {"type": "Image"}]}]})");
    EXPECT_EQ(ui::EventSystem::Raycast({270, 480})->GetNode().Name(), "Panel");
    EXPECT_EQ(Draw().shapes.size(), 2u);
    screen->GetComponent<ui::Canvas>()->SetEnabled(false);
    EXPECT_EQ(ui::EventSystem::Raycast({270, 480})->GetNode().Name(), "Back");
    EXPECT_EQ(Draw().shapes.size(), 1u);
}

// Canvas() is not called here, so A and B are themselves the roots. B has no sorting order given
// and comes before A's 5 although it was built later. The list runs from back to front, so its
// last entry is the one a tap meets first.
TEST_F(LayoutTest, RootCanvasesDrawBySortingOrderThenHierarchy) {
    Node* a = Build(R"({"name": "A", "components": [{"type": "Canvas", "sortingOrder": 5}],
        "children": [{"name": "ImgA", "components": [{"type": "RectTransform", "size": [10, 10]}, {"type": "Image"}]}]})");
    Build(R"({"name": "B", "components": [{"type": "Canvas"}],
        "children": [{"name": "ImgB", "components": [{"type": "RectTransform", "size": [20, 20]}, {"type": "Image"}]}]})");
    auto roots = ui::Canvas::RootCanvases(GetScene());
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetNode().Name(), "B");
    EXPECT_EQ(ui::EventSystem::Raycast({270, 480})->GetNode().Name(), "ImgA");
    a->GetComponent<ui::Canvas>()->SetSortingOrder(0);
    EXPECT_EQ(ui::EventSystem::Raycast({270, 480})->GetNode().Name(), "ImgB") << "equal orders: the later root is on top";
}

}  // namespace
