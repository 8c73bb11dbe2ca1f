// The screens' reference resolution follows the screen: every phone size keeps the 1080-unit-wide
// design, a wide window widens the canvas instead of shrinking the layout, and a resize is
// followed.
#include <gtest/gtest.h>

#include "UiTest.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/GameViewResolution.h"

namespace {
class GameViewResolutionTest : public UiTest {};
}  // namespace

TEST_F(GameViewResolutionTest, TheReferenceIsTheScreenAtTheDesignScale) {
    struct Case {
        Vector2 screen, reference;
    };
    for (const Case& c : {Case{{540, 960}, {1080, 1920}}, Case{{1080, 1920}, {1080, 1920}}, Case{{1440, 2560}, {1080, 1920}},
                          Case{{1600, 900}, {3413, 1920}}, Case{{1080, 2400}, {1080, 2400}}, Case{{0, 0}, {1080, 1920}}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        EXPECT_EQ(GameViewResolution::ReferenceFor(c.screen), c.reference);
    }
}

TEST_F(GameViewResolutionTest, TheRootCanvasSpansTheScreenInDesignUnitsAndFollowsAResize) {
    Node* root = GetScene().Find("Canvas_Root");
    ASSERT_NE(root, nullptr);
    auto* scaler = root->GetComponent<ui::CanvasScaler>();
    auto* canvas = root->GetComponent<ui::Canvas>();
    App().SetScreenSize(1440, 2560);
    GetScene().CreateNode("View")->AddComponent<GameViewResolution>();
    EXPECT_EQ(scaler->ReferenceResolution(), (Vector2{1080, 1920}));
    Step(0.02);
    EXPECT_NEAR(canvas->ScaleFactor(), 1440.0f / 1080, 1e-4);

    App().SetScreenSize(1600, 900);  // a wide desktop window
    Step(0.02);
    EXPECT_EQ(scaler->ReferenceResolution(), (Vector2{3413, 1920}));
    EXPECT_NEAR(canvas->CanvasSize().y, 1920, 0.5f) << "the layout keeps its design height";
    EXPECT_NEAR(canvas->CanvasSize().x, 3413, 1.0f);
}
