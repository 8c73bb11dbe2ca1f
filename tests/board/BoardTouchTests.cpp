// Which tile a tap is on: the one drawn on top at the point, anywhere on its face or its edges,
// whatever the grid's width; played through the real input (mouse clicks at screen points).
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "board/TileOutline.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"

namespace {
class BoardTouch : public BoardTest {
protected:
    BoardTouch() { SetUpPlay(); }
    /// Clicks at a point given in a tile's own space (world units from the centre of its face).
    void TapOn(const BaseCard& tile, Vector2 local) {
        Vector3 world = tile.cardObj->Position() + Vector3{local.x, local.y, 0};
        Vector3 screen = Camera::Main()->WorldToScreenPoint(world);
        App().Click({screen.x, screen.y});
    }
    /// Which tile a tap at a point of `tile`'s space lands on: the free tile it selects or the
    /// blocked one it shakes (nullptr: neither). The selection is cleared and any shake ends.
    BaseCard* TappedAt(const BaseCard& tile, Vector2 local) {
        TapOn(tile, local);
        BaseCard* hit = Board().SelectedCard();
        for (BaseCard* t : Board().CurrentLevelList())
            if (t->IsVib) hit = t;
        Board().StopEffect();
        if (hit && hit->IsVib) Frames(60);
        return hit;
    }
};
}  // namespace

TEST_F(BoardTouch, TheTileDrawnOnTopWinsTheOverlapOnEveryGridWidth) {
    // A tile one layer up, one row up and one column left of a free tile below covers its upper
    // left corner. On 19 columns the two stand at the same depth, wider grids put the upper one
    // farther back: depth must not decide.
    for (int cols = 5; cols <= 41; ++cols) {
        SCOPED_TRACE(testing::Message() << cols << " columns");
        SetUpGrid(9, cols, 2);
        BaseCard* lower = PlaceAt(1, 3, 3);
        BaseCard* upper = PlaceAt(2, 2, 2, 1);
        Board().UpdateUseableStatus(false);
        ASSERT_EQ(upper->Status, CardStatus::CanUse);
        ASSERT_EQ(lower->Status, CardStatus::Fixed);
        ASSERT_GT(upper->sprite->SortingOrder(), lower->sprite->SortingOrder());
        // The upper tile's lower right corner, where it lies over the lower tile's face.
        for (Vector2 local : {Vector2{0.45f, -0.6f}, Vector2{0.3f, -0.5f}, Vector2{0.5f, -0.7f}}) EXPECT_EQ(TappedAt(*upper, local), upper);
        EXPECT_EQ(TappedAt(*lower, {0.3f, -0.3f}), lower) << "the lower tile where it shows";
    }
}

TEST_F(BoardTouch, ATapOnATilesEdgesIsATapOnThatTile) {
    // A raised tile over the middle of a lower one: its bottom and right edges are drawn over the
    // lower tile's face, its corners are rounded, and beside its outline the lower tile shows.
    SetUpGrid(9, 9, 2);
    BaseCard* lower = PlaceAt(1, 4, 4);
    BaseCard* raised = PlaceAt(2, 3, 3, 1);  // up-left by a layer's shift of the point above-left
    Board().UpdateUseableStatus(false);
    struct Case {
        const char* where;
        Vector2 local;
        bool raisedTile;
    };
    const Case cases[] = {
        {"the face's centre", {0, 0}, true},
        {"the bottom edge", {0.35f, -0.90f}, true},
        {"the right edge", {0.65f, -0.50f}, true},
        {"the lower right corner of the edges", {0.68f, -0.95f}, true},
        {"just inside the face's lower right", {0.5f, -0.7f}, true},
        {"past the right edge", {0.76f, -0.3f}, false},
        {"below the bottom edge", {0.2f, -1.07f}, false},
        {"the empty corner above the side edge", {0.68f, 0.72f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        BaseCard* hit = TappedAt(*raised, c.local);
        if (c.raisedTile) EXPECT_EQ(hit, raised);
        else EXPECT_NE(hit, raised);
    }
    EXPECT_EQ(TappedAt(*raised, {0.76f, -0.3f}), lower) << "beside the raised tile, the lower one shows";
}

TEST_F(BoardTouch, ATileCoversWhatItsOutlineCoversAndNoMore) {
    // The shipped tile's box holds the whole outline (edges and all), so no part of it is out of
    // reach of a tap.
    auto pool = Resources::LoadTemplate("Prefabs/Board/-1");
    ASSERT_TRUE(pool);
    Node* tile = Instantiate(*pool);
    auto* box = tile->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    const Vector2 centre = TileOutline::BoxCentre(), size = TileOutline::BoxSize();
    EXPECT_NEAR(box->Center().x, centre.x, 1e-4);
    EXPECT_NEAR(box->Center().y, centre.y, 1e-4);
    EXPECT_NEAR(box->Size().x, size.x, 1e-4);
    EXPECT_NEAR(box->Size().y, size.y, 1e-4);
    for (float x = -0.8f; x <= 0.9f; x += 0.01f)
        for (float y = -1.1f; y <= 0.9f; y += 0.01f)
            if (TileOutline::Contains({x, y})) {
                ASSERT_LE(std::abs(x - centre.x), size.x / 2 + 1e-4f) << x << ", " << y;
                ASSERT_LE(std::abs(y - centre.y), size.y / 2 + 1e-4f) << x << ", " << y;
            }
    EXPECT_TRUE(TileOutline::Contains({0.57f + 0.16f - 0.01f, -0.76f - 0.28f + 0.14f})) << "the far corner of the edges";
    EXPECT_FALSE(TileOutline::Contains({0.57f - 0.01f, 0.76f - 0.01f})) << "the face's corners are round";
    EXPECT_FALSE(TileOutline::Contains({-0.56f, -0.9f})) << "nothing below the face's left side";
}
