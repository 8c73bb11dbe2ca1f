// Framing the board: where the camera heads and how much it shows after a load, the zoom path as
// tiles leave (re-centre only while the board spans two thirds of the inset view, zoom in below
// that, resize when forced: an undo, a flattened tower), and the inset view it measures against.
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "camera/CameraController.h"
#include "data/DataModel.h"
#include "engine/Camera.h"
#include "engine/Node.h"

namespace {
class BoardCamera : public BoardTest {
protected:
    BoardCamera() {
        SetUpPlay();
        DataModel::Instance().SetUseZoom(true);
    }
    CameraController& Cam() { return CameraController::Instance(); }
    /// Matches a free pair through taps and lets its flight end (the flight's end reframes).
    void MatchAndLand(const BaseCard* a, const BaseCard* b) {
        Tap(*a);
        Tap(*b);
        App().Step(2.4);
    }
};

constexpr float kNear = 1e-3f;
}  // namespace

TEST_F(BoardCamera, ALoadedBoardIsFramedByTheLargerOfItsTwoRatios) {
    // Tiles at columns 1 and 13 of rows 1 and 7 (x 0.57 to 7.41, y −0.76 to −5.32), measured from
    // the origin: 7.41 wide, 5.32 tall. The camera is reset to size 10 first; on a 540 × 960 screen
    // its view inset by 1 and 2 units is 9.25 × 16, so the ratios are 7.41 / 9.25 + 0.02 = 0.8211
    // and 5.32 / 16 + 0.18 = 0.5125: the width decides, size 8.211.
    ASSERT_FLOAT_EQ(Camera::Main()->Aspect(), 0.5625f);
    WriteLevel(1, 9, 15, {{16, 28, 106, 118}}, 2);
    ASSERT_TRUE(Load(1));
    EXPECT_NEAR(Cam().TargetSize(), 8.2111f, kNear);
    EXPECT_NEAR(Cam().TargetPosition().x, 3.705f, kNear);
    EXPECT_NEAR(Cam().TargetPosition().y, -2.66f, kNear);
    EXPECT_FLOAT_EQ(Cam().TargetPosition().z, -50);

    // A small board is shown no larger than the smallest size the camera may reach.
    Board().UnLoadAllCards();
    WriteLevel(2, 9, 15, {{16, 20, 46, 50}}, 2);
    ASSERT_TRUE(Load(2)) << Board().LoadError();
    EXPECT_FLOAT_EQ(Cam().TargetSize(), Cam().cameraSize);
}

TEST_F(BoardCamera, WithZoomOnTheCameraRecentresUntilTheBoardSpansLessThanTwoThirdsThenZoomsIn) {
    // A row of eight free pairs, three columns apart, on rows 1 and 7: 12 wide at first.
    SetUpGrid(9, 25, 1);
    std::vector<BaseCard*> row;
    for (int k = 0; k < 8; ++k) row.push_back(PlaceAt(k, 1, 3 * k));
    for (int k = 0; k < 8; ++k) row.push_back(PlaceAt(k, 7, 3 * k));
    Board().UpdateUseableStatus(false);
    CameraController::Instance().ResetCamera();
    Board().CheckCameraPos(true, true);
    App().Step(4.0);
    const float framed = Cam().TargetSize();
    ASSERT_NEAR(Camera::Main()->OrthographicSize(), framed, 0.01f);

    // The rightmost pair goes: the board still spans more than two thirds of the view's width,
    // so the camera moves over without zooming.
    const Vector3 before = Cam().TargetPosition();
    MatchAndLand(row[7], row[15]);
    EXPECT_FLOAT_EQ(Cam().TargetSize(), framed) << "re-centred only";
    EXPECT_LT(Cam().TargetPosition().x, before.x) << "towards what is left";

    // Down to the two leftmost pairs: 1.71 wide, well under two thirds: the camera zooms in, no
    // further than its smallest size.
    for (int k = 6; k >= 2; --k) MatchAndLand(row[k], row[k + 8]);
    EXPECT_LT(Cam().TargetSize(), framed);
    EXPECT_GE(Cam().TargetSize(), Cam().cameraSize);
}

TEST_F(BoardCamera, AnUndoReframesByForceAndZoomOffLeavesTheCameraAloneUntilThen) {
    SetUpGrid(9, 25, 1);
    BaseCard* far = PlaceAt(1, 1, 21);
    BaseCard* farToo = PlaceAt(1, 7, 21);
    PlaceAt(2, 1, 0);
    PlaceAt(2, 7, 0);
    Board().UpdateUseableStatus(false);
    CameraController::Instance().ResetCamera();
    Board().CheckCameraPos(true, true);
    App().Step(4.0);
    const float framed = Cam().TargetSize();

    DataModel::Instance().SetUseZoom(false);
    MatchAndLand(far, farToo);
    EXPECT_FLOAT_EQ(Cam().TargetSize(), framed) << "zoom off: the camera stays";
    DataModel::Instance().SetUseZoom(true);
    Board().CheckCameraPos(false, false);
    const float shrunk = Cam().TargetSize();
    EXPECT_LT(shrunk, framed) << "zoom on: a narrow board is zoomed in on";
    App().Step(4.0);

    // The pair comes back by undo: its landing forces a reframe, which zooms out again to show
    // it, where a tile merely leaving would only re-centre a board this wide.
    Board().PlayBackStep(2);
    App().Step(1.0);
    EXPECT_GT(Cam().TargetSize(), shrunk);
    App().Step(4.0);
    const Rect view = Camera::Main()->WorldViewRect();
    for (const BaseCard* t : {far, farToo}) {
        const Vector3 p = t->cardObj->Position();
        EXPECT_TRUE(view.Contains({p.x, p.y})) << "the undone tile is in the view";
    }
}

TEST_F(BoardCamera, TheViewMeasuredAgainstIsInsetByOneUnitAcrossAndTwoUpAndDown) {
    Camera* cam = Camera::Main();
    cam->GetNode().SetPosition({3, -2, -100});
    cam->SetOrthographicSize(8);
    const float halfWidth = 8 * cam->Aspect();
    const CameraController::Corners& e = Cam().GetEffectBounds();
    EXPECT_NEAR(e[0].x, 3 - halfWidth + 1, kNear);
    EXPECT_NEAR(e[0].y, -2 + 8 - 2, kNear);
    EXPECT_NEAR(e[1].x, 3 + halfWidth - 1, kNear);
    EXPECT_NEAR(e[1].y, -2 + 8 - 2, kNear);
    EXPECT_NEAR(e[2].x, 3 - halfWidth + 1, kNear);
    EXPECT_NEAR(e[2].y, -2 - 8 + 2, kNear);
    EXPECT_NEAR(e[3].x, 3 + halfWidth - 1, kNear);
    EXPECT_NEAR(e[3].y, -2 - 8 + 2, kNear);
    EXPECT_EQ(&Cam().GetEffectBounds(), &e) << "the same corners every time";
}
