// The recycling list: only the rows in view have cells, cells scrolled out are reused for the items
// coming in (and told their new item), refill and refresh, gliding to an item at a speed, dragging
// with inertia, a drag taking over a press on a cell's button, the notice when it is activated, and
// clipping for drawing and taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "WidgetTest.h"
#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IScrollCell.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"

namespace {

/// A cell that remembers which item it was told to show, and tells the test.
class CellRecorder : public Component, public ui::IScrollCell {
public:
    static std::vector<int>& Told() {
        static std::vector<int> told;
        return told;
    }
    int item = -1;
    void ScrollCellIndex(int idx) override {
        item = idx;
        Told().push_back(idx);
    }
};

class ScrollListTest : public WidgetTest {
protected:
    ScrollListTest() {
        CellRecorder::Told().clear();
        ComponentRegistry::Register<CellRecorder>("CellRecorder");
        std::filesystem::create_directories(TempDir() + "/Prefabs/UI");
        std::ofstream(TempDir() + "/Prefabs/UI/Cell_Row.json") << R"({"name": "Cell_Row", "components": [
            {"type": "RectTransform", "size": [600, 100]}, {"type": "Image", "color": "#FBF6E9"},
            {"type": "Button"}, {"type": "CellRecorder"}]})";
        Resources::AddRoot(TempDir());
        Canvas();
        // 600 × 500 canvas units in the middle of the screen: five rows of 100 in view.
        Build(R"({"name": "List", "components": [{"type": "RectTransform", "size": [600, 500]}, {"type": "Image"},
            {"type": "ScrollList", "totalCount": 100, "refs": {"cell": {"template": "Prefabs/UI/Cell_Row"}}}],
          "children": [{"name": "Content", "components": [{"type": "RectTransform"},
            {"type": "GridLayout", "cellSize": [600, 100], "constraint": "FixedColumnCount", "constraintCount": 1}]}]})");
        App().Frame();
    }
    ui::ScrollList& List() { return *GetScene().Find("List")->GetComponent<ui::ScrollList>(); }
    std::vector<int> Items() {
        std::vector<int> items;
        for (auto& [item, cell] : List().VisibleCells()) items.push_back(item);
        return items;
    }
    std::vector<int> TakeTold() {
        auto told = std::move(CellRecorder::Told());
        CellRecorder::Told().clear();
        return told;
    }
    std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i <= to; ++i) r.push_back(i);
        return r;
    }
};

TEST_F(ScrollListTest, OnlyTheRowsInViewHaveCellsEachToldItsItem) {
    EXPECT_EQ(Items(), Range(0, 5));
    EXPECT_EQ(TakeTold(), Range(0, 5));
    EXPECT_EQ(List().CellsMade(), 6);
    for (auto& [item, cell] : List().VisibleCells()) EXPECT_EQ(cell->GetComponent<CellRecorder>()->item, item);
    EXPECT_FLOAT_EQ(List().MaxScrollOffset(), 100 * 100 - 500);
    // Item 2's cell: the third row from the top of the list (top at canvas y 250).
    Node* cell = List().VisibleCells()[2].second;
    EXPECT_NEAR(cell->GetComponent<ui::RectTransform>()->ScreenCenter().y, 480 + (250 - 250) / 2.0f, 0.01f);
}

TEST_F(ScrollListTest, ScrollingReusesCellsForTheItemsComingIn) {
    TakeTold();
    List().SetScrollOffset(250);
    EXPECT_EQ(Items(), Range(2, 7));
    EXPECT_EQ(TakeTold(), (std::vector<int>{6, 7})) << "only the new items are told";
    EXPECT_EQ(List().CellsMade(), 6) << "the cells of items 0 and 1 were reused";
    List().SetScrollOffset(1e9f);
    EXPECT_FLOAT_EQ(List().ScrollOffset(), 9500);
    EXPECT_EQ(Items(), Range(95, 99));
    EXPECT_LE(List().CellsMade(), 7);
}

TEST_F(ScrollListTest, RefillStartsAgainFromTheTopAndRefreshTellsTheVisibleCellsAgain) {
    List().SetScrollOffset(4000);
    TakeTold();
    List().RefreshCells();
    EXPECT_EQ(TakeTold(), Range(40, 45));
    List().RefillCells();
    EXPECT_FLOAT_EQ(List().ScrollOffset(), 0);
    EXPECT_EQ(TakeTold(), Range(0, 5));
    List().RefillCells(20);
    EXPECT_FLOAT_EQ(List().ScrollOffset(), 2000);
    EXPECT_EQ(TakeTold(), Range(20, 25));
}

TEST_F(ScrollListTest, AShorterListLetsGoOfTheCellsBeyondIt) {
    List().SetScrollOffset(4000);
    List().SetTotalCount(3);
    EXPECT_FLOAT_EQ(List().ScrollOffset(), 0);
    EXPECT_EQ(Items(), Range(0, 2));
    List().SetTotalCount(0);
    EXPECT_EQ(Items(), std::vector<int>{});
}

TEST_F(ScrollListTest, GlidesToAnItemAtTheSpeedAskedFor) {
    List().ScrollToCell(50, 6000);
    EXPECT_TRUE(List().IsGliding());
    App().Step(0.5);
    EXPECT_NEAR(List().ScrollOffset(), 3000, 61) << "6000 a second";
    App().Step(0.5);
    EXPECT_FLOAT_EQ(List().ScrollOffset(), 5000);
    EXPECT_FALSE(List().IsGliding());
    EXPECT_EQ(Items().front(), 50);
    List().ScrollToCell(99, 100000);  // as far as the list goes
    App().Step(0.2);
    EXPECT_FLOAT_EQ(List().ScrollOffset(), 9500);
}

TEST_F(ScrollListTest, ADragScrollsTheListTakesTheCellsPressOverAndCarriesOnAfterRelease) {
    int clicks = 0;
    for (auto& [item, cell] : List().VisibleCells()) cell->GetComponent<ui::Button>()->AddListener([&] { ++clicks; });
    Vector2 p{270, 480};
    App().Push(InputEvent::TouchDown(p));
    App().Frame();
    Node* pressed = List().VisibleCells()[2].second;
    EXPECT_TRUE(pressed->GetComponent<ui::Button>()->IsPressed());
    for (int i = 1; i <= 10; ++i) {
        App().Push(InputEvent::TouchMove({p.x, p.y + 20.0f * static_cast<float>(i)}));
        App().Frame();
        if (i == 1) {
            ASSERT_TRUE(pressed->ActiveInHierarchy());
            EXPECT_FALSE(pressed->GetComponent<ui::Button>()->IsPressed()) << "the drag took the press over";
        }
    }
    // 200 screen pixels up is 400 canvas units down the list.
    EXPECT_FLOAT_EQ(List().ScrollOffset(), 400);
    App().Push(InputEvent::TouchUp({p.x, p.y + 200}));
    App().Frame();
    EXPECT_EQ(clicks, 0);
    float released = List().ScrollOffset();
    EXPECT_GT(List().Velocity(), 0);
    App().Step(0.5);
    EXPECT_GT(List().ScrollOffset(), released) << "inertia";
    App().Step(5);
    float settled = List().ScrollOffset();
    App().Step(0.5);
    EXPECT_FLOAT_EQ(List().ScrollOffset(), settled) << "and it comes to rest";
}

TEST_F(ScrollListTest, AShortTapOnACellClicksItsButton) {
    int clicked = -1;
    for (auto& [item, cell] : List().VisibleCells()) {
        int i = item;
        cell->GetComponent<ui::Button>()->AddListener([&clicked, i] { clicked = i; });
    }
    App().Tap({270, 480 + 95});  // the first row: canvas y 200 to 250 above the centre
    EXPECT_EQ(clicked, 0);
}

TEST_F(ScrollListTest, WhatLiesOutsideTheListIsClippedForDrawingAndTaps) {
    // Row 5 exists but lies below the list's rectangle (screen y 355 … 405; the list starts at 355).
    Node* row5 = List().VisibleCells()[5].second;
    EXPECT_TRUE(row5->GetComponent<ui::RectTransform>()->ContainsScreenPoint({270, 340}));
    EXPECT_EQ(ui::EventSystem::Raycast({270, 340}), nullptr);
    auto painter = Draw();
    ASSERT_FALSE(painter.clips.empty());
    ASSERT_TRUE(painter.clips.front());
    EXPECT_EQ(*painter.clips.front(), (ui::ClipRect{120, 355, 300, 250}));
    EXPECT_FALSE(painter.clips.back()) << "the clip ends with the list";
}

TEST_F(ScrollListTest, TheMouseWheelGlidesTheListUnderThePointer) {
    auto wheel = [&](float notches, Vector2 at) {
        App().Push(InputEvent::MouseMove(at));
        InputEvent e;
        e.type = InputEvent::Type::Scroll;
        e.position = {0, notches};
        App().Push(e);
        App().Frame();
    };
    wheel(-2, {270, 480});
    EXPECT_TRUE(List().IsMoving());
    App().Step(0.05);
    float partway = List().ScrollOffset();
    EXPECT_GT(partway, 0) << "it glides";
    EXPECT_LT(partway, 240) << "rather than jumping";
    App().Step(ui::ScrollList::SCROLL_BY_SECONDS);
    EXPECT_FLOAT_EQ(List().ScrollOffset(), 240) << "two notches down";
    EXPECT_FALSE(List().IsMoving());
    wheel(1, {270, 480});
    wheel(-3, {270, 480});  // a notch back, then three more before the glide ends: they add up
    App().Step(0.5);
    EXPECT_FLOAT_EQ(List().ScrollOffset(), 480);
    wheel(-2, {20, 20});  // not over the list
    App().Step(0.5);
    EXPECT_FLOAT_EQ(List().ScrollOffset(), 480);
}

TEST_F(ScrollListTest, BeingActivatedIsAnnounced) {
    Node* node = GetScene().Find("List");
    node->SetActive(false);
    int heard = 0;
    List().DelOnActivated.Subscribe([&] { ++heard; });
    node->SetActive(true);
    EXPECT_EQ(heard, 1);
}

TEST_F(ScrollListTest, ARowGlidedOrRefilledToTheTopShowsNothingOfTheRowBefore) {
    // Rows of 100 in a view of 400, 20 apart. Padded 10 at the top, a row at the top stands 10
    // below the edge, as the first row does; padded 60, deeper than the gap, it stands 20 below,
    // where the foot of the row before meets the edge.
    for (float padTop : {10.0f, 60.0f}) {
        SCOPED_TRACE(testing::Message() << "padded " << padTop);
        Build(fmt::format(R"({{"name": "Padded{0}", "components": [{{"type": "RectTransform", "size": [600, 400]}},
            {{"type": "ScrollList", "totalCount": 30, "refs": {{"cell": {{"template": "Prefabs/UI/Cell_Row"}}}}}}],
          "children": [{{"name": "PaddedContent{0}", "components": [{{"type": "RectTransform"}},
            {{"type": "GridLayout", "cellSize": [600, 100], "spacing": [0, 20], "padding": [0, 0, {0}, 10], "constraint": "FixedColumnCount",
             "constraintCount": 1}}]}}]}})",
                          padTop));
        auto& list = *GetScene().Find(fmt::format("Padded{}", padTop))->GetComponent<ui::ScrollList>();
        App().Frame();
        const float gap = std::min(padTop, 20.0f);
        list.ScrollToCell(5, 100000);
        App().Step(0.1);
        EXPECT_FLOAT_EQ(list.ScrollOffset(), padTop + 5 * 120 - gap);
        list.RefillCells(8);
        EXPECT_FLOAT_EQ(list.ScrollOffset(), padTop + 8 * 120 - gap);
        ui::Canvas::LayoutAll(GetScene());
        const Rect view = list.GetNode().GetComponent<ui::RectTransform>()->ScreenRect();
        for (auto& [item, cell] : list.VisibleCells()) {
            const Rect r = cell->GetComponent<ui::RectTransform>()->ScreenRect();
            if (item == 7) {
                EXPECT_NEAR(r.y, view.y + view.height + (20 - gap) * 0.5f, 0.01f) << "the row before ends at the edge or above it";
            }
            if (item == 8) {
                EXPECT_NEAR(r.y + r.height, view.y + view.height - gap * 0.5f, 0.01f) << "half a canvas unit a pixel";
            }
        }
        list.RefillCells(0);
        EXPECT_FLOAT_EQ(list.ScrollOffset(), 0) << "the first row stands under the padding";
    }
}

TEST_F(ScrollListTest, AListOfSeveralColumnsFillsRowsAcross) {
    Build(R"({"name": "Grid", "components": [{"type": "RectTransform", "size": [600, 400]},
        {"type": "ScrollList", "totalCount": 40, "refs": {"cell": {"template": "Prefabs/UI/Cell_Row"}}}],
      "children": [{"name": "GridContent", "components": [{"type": "RectTransform"},
        {"type": "GridLayout", "cellSize": [180, 180], "spacing": [30, 20], "constraint": "FixedColumnCount", "constraintCount": 3,
         "childAlignment": "UpperCenter"}]}]})");
    auto& grid = *GetScene().Find("Grid")->GetComponent<ui::ScrollList>();
    App().Frame();
    std::vector<int> items;
    for (auto& [item, cell] : grid.VisibleCells()) items.push_back(item);
    EXPECT_EQ(items, Range(0, 8)) << "rows 0 to 2 of three columns";
    // Item 4: the middle column of the second row; the block of 600 is centred in the 600 width.
    Node* cell = grid.VisibleCells()[4].second;
    ui::Canvas::LayoutAll(GetScene());
    Vector2 c = cell->GetComponent<ui::RectTransform>()->ScreenCenter();
    EXPECT_NEAR(c.x, 270, 0.01f);
    EXPECT_NEAR(c.y, 480 + (200 - 200 - 90) / 2.0f, 0.01f);
}

}  // namespace
