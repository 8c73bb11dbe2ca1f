// The orthographic camera's screen↔world mapping at several screen sizes and aspects, the main
// camera and camera order, and ray casts against box colliders: hits, misses, the nearest box,
// and colliders that must be ignored.
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Physics.h"

namespace {
// Drives cameras and ray casts through the fixture's scene and compares coordinates within 1e-4.
// MakeCamera and MakeBox put a node with one component into that scene; the tests then change its
// parent, depth or enabled state and read the mapping or the hit again. Camera::Main and
// Physics::Raycast take no scene argument, so whatever a test has built so far can take part in
// the answer. The screen size is set before a mapping is read, because the pixel coordinates
// depend on it.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class CameraPhysicsTest : public EngineTest {
protected:
    // The defaults give a camera that Camera::Main can find; pass another tag for one that it must
    // skip. The size is half the visible height in world units, so 5 shows ten units from bottom
    // to top.
    Camera* MakeCamera(Vector3 position, float size, const std::string& tag = "MainCamera", const std::string& name = "Main Camera") {
        Node* node = GetScene().CreateNode(name);
        node->SetTag(tag);
        node->SetLocalPosition(position);
        auto* camera = node->AddComponent<Camera>();
        camera->SetOrthographicSize(size);
        return camera;
    }
    BoxCollider* MakeBox(const std::string& name, Vector3 position, Vector3 size, Node* parent = nullptr) {
        Node* node = GetScene().CreateNode(name, parent);
        node->SetLocalPosition(position);
        auto* box = node->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    /// The node hit by a ray from z = -10 along +z through (x, y), or nullptr.
    Node* HitAt(float x, float y, float maxDistance = 1e9f) {
        RaycastHit hit;
        return Physics::Raycast({{x, y, -10}, {0, 0, 1}}, hit, maxDistance) ? hit.node : nullptr;
    }
};
}  // namespace

TEST_F(CameraPhysicsTest, ScreenAndWorldMapOntoEachOtherAtSeveralSizesAndAspects) {
    struct Case {
        int width, height;
        float size;
        float aspect;  // 0: the screen's
        Vector3 position;
        Vector2 lowerLeft, upperRight;  // world corners of the screen
    };
    // Half the height is the size, and half the width is the size times the aspect. In the second
    // row 9.6 × 1080 / 1920 = 5.4, so x runs from 2 - 5.4 = -3.4 to 7.4 and y from -12.6 to 6.6.
    // The last row replaces a square screen's aspect of 1 with 2: half the width is 9, giving -8
    // to 10 around x = 1.
    const Case cases[] = {
        {540, 960, 5, 0, {0, 0, -10}, {-2.8125f, -5}, {2.8125f, 5}},
        {1080, 1920, 9.6f, 0, {2, -3, -10}, {-3.4f, -12.6f}, {7.4f, 6.6f}},
        {800, 600, 3, 0, {0, 0, -5}, {-4, -3}, {4, 3}},
        {1000, 1000, 4.5f, 2, {1, 1, -10}, {-8, -3.5f}, {10, 5.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " size " + std::to_string(c.size));
        App().SetScreenSize(c.width, c.height);
        Camera* camera = MakeCamera(c.position, c.size);
        if (c.aspect > 0) camera->SetAspect(c.aspect);
        float w = static_cast<float>(c.width), h = static_cast<float>(c.height);

        ExpectNear(camera->ScreenToWorldPoint({0, 0, 0}), {c.lowerLeft.x, c.lowerLeft.y, c.position.z}, "lower left");
        ExpectNear(camera->ScreenToWorldPoint({w, h, 0}), {c.upperRight.x, c.upperRight.y, c.position.z}, "upper right");
        // The z of a screen point is a distance from the camera plane, so 10 lands ten units
        // beyond the camera's own z.
        ExpectNear(camera->ScreenToWorldPoint({w / 2, h / 2, 10}), {c.position.x, c.position.y, c.position.z + 10}, "centre");
        Rect view = camera->WorldViewRect();
        EXPECT_NEAR(view.x, c.lowerLeft.x, 1e-4f);
        EXPECT_NEAR(view.width, c.upperRight.x - c.lowerLeft.x, 1e-4f);

        for (Vector3 world : {Vector3(0, 0, 0), Vector3(1.25f, -2.5f, 3), Vector3(c.upperRight.x, c.lowerLeft.y, 0)}) {
            Vector3 screen = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, world.z - c.position.z, 1e-4f) << "z is the distance in front of the camera";
            ExpectNear(camera->ScreenToWorldPoint(screen), world, "world → screen → world");
        }
        ExpectNear(camera->WorldToScreenPoint({c.upperRight.x, c.upperRight.y, 0}), {w, h, -c.position.z}, "corner to pixels");
        // Removed at once, as the cases share one scene and their cameras would otherwise pile up
        // in it.
        GetScene().DestroyImmediate(&camera->GetNode());
    }
}

TEST_F(CameraPhysicsTest, TheCameraFollowsItsNodesWorldPosition) {
    App().SetScreenSize(100, 100);
    Node* rig = GetScene().CreateNode("rig");
    rig->SetLocalPosition({10, 0, 0});
    Camera* camera = MakeCamera({0, 5, -10}, 1);
    // Reparenting without a second argument keeps the local position, so the camera moves by the
    // rig's 10 along x.
    camera->GetNode().SetParent(rig);
    ExpectNear(camera->Position(), {10, 5, -10}, "world position");
    ExpectNear(camera->ScreenToWorldPoint({50, 50, 0}), {10, 5, -10}, "screen centre");
}

TEST_F(CameraPhysicsTest, AScreenRayStartsOnTheCameraPlaneAndLooksAlongZ) {
    App().SetScreenSize(540, 960);
    Camera* camera = MakeCamera({0, 0, -10}, 5);
    // Pixel 540 is the right edge and 480 the middle height: x = 5 × 540 / 960 = 2.8125 and y = 0.
    Ray ray = camera->ScreenPointToRay({540, 480});
    ExpectNear(ray.origin, {2.8125f, 0, -10}, "origin");
    ExpectNear(ray.direction, {0, 0, 1}, "direction");

    BoxCollider* box = MakeBox("tile", {1, -2, 0}, {1, 1, 0.2f});
    // The tile spans 0.5 to 1.5 in x and -2.5 to -1.5 in y, so this point is 0.1 inside its upper
    // right corner.
    Vector3 screen = camera->WorldToScreenPoint({1.4f, -1.6f, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(screen.XY()), hit));
    EXPECT_EQ(hit.collider, box) << "a tap on a tile's corner finds the tile";
}

TEST_F(CameraPhysicsTest, MainIsTheFirstActiveEnabledCameraTaggedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* untagged = MakeCamera({0, 0, -10}, 5, "Untagged", "ui");
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({0, 0, -10}, 5);
    Camera* second = MakeCamera({0, 0, -10}, 5);
    EXPECT_EQ(Camera::Main(), first);
    first->GetNode().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);

    second->SetEnabled(true);
    untagged->SetDepth(5);
    second->SetDepth(-1);
    Camera* third = MakeCamera({0, 0, -10}, 5, "Untagged", "overlay");
    third->SetDepth(5);
    // The first camera is still on an inactive node and so is absent from the list, while tags
    // play no part in it. Depth -1 comes before the two cameras at 5.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{second, untagged, third})) << "by depth, then creation";
}

TEST_F(CameraPhysicsTest, ARayHitsABoxItCrossesAndMissesBesideIt) {
    BoxCollider* box = MakeBox("tile", {1, 1, 0}, {1, 1, 0.2f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{1.2f, 0.7f, -10}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.node, &box->GetNode());
    // The box is 0.2 deep around z = 0, so its near face is at -0.1, and -0.1 - (-10) = 9.9.
    EXPECT_NEAR(hit.distance, 9.9f, 1e-4f);
    ExpectNear(hit.point, {1.2f, 0.7f, -0.1f}, "the point where the ray enters");

    EXPECT_EQ(HitAt(1.51f, 1), nullptr);
    EXPECT_EQ(HitAt(1, 0.49f), nullptr);
    EXPECT_EQ(HitAt(1, 1, 9.8f), nullptr) << "beyond the maximum distance";
    EXPECT_FALSE(Physics::Raycast({{1, 1, -10}, {0, 0, -1}}, hit)) << "the box is behind the ray";
    EXPECT_FALSE(Physics::Raycast({{1, 1, -10}, {0, 0, 0}}, hit));

    // The distance is in world units, not in multiples of the direction, which would give 9.9 / 5
    // = 1.98.
    ASSERT_TRUE(Physics::Raycast({{1, 1, -10}, {0, 0, 5}}, hit)) << "any length of direction";
    EXPECT_NEAR(hit.distance, 9.9f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({{-2, 1, 0}, {1, 0, 0}}, hit)) << "along x";
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

TEST_F(CameraPhysicsTest, TheBoxFollowsCentreAndScaleOfItsNode) {
    Node* board = GetScene().CreateNode("board");
    board->SetLocalScale({2, 2, 1});
    board->SetLocalPosition({10, 0, 0});
    BoxCollider* box = MakeBox("tile", {1, 0, 0}, {1, 1, 0.2f}, board);
    // The offset is in the node's own units, so the board's scale doubles it too.
    box->SetCenter({0.5f, 0, 0});
    // World centre 10 + 2 × 1 + 2 × 0.5 = 13, half width 1.
    EXPECT_EQ(HitAt(13.9f, 0), &box->GetNode());
    EXPECT_EQ(HitAt(12.1f, 0), &box->GetNode());
    EXPECT_EQ(HitAt(11.9f, 0), nullptr);
    EXPECT_EQ(HitAt(14.1f, 0), nullptr);
}

TEST_F(CameraPhysicsTest, TheNearestOfStackedBoxesWinsAndTiesGoToTheOlder) {
    BoxCollider* lower = MakeBox("lower", {0, 0, 0}, {1, 1, 0.2f});
    // Spans x from -0.2 to 0.8 with its near face at z = -1.1, so at x = 0 it is hit after 8.9,
    // against 9.9 for the lower box.
    BoxCollider* upper = MakeBox("upper", {0.3f, 0, -1}, {1, 1, 0.2f});
    EXPECT_EQ(HitAt(0, 0), &upper->GetNode()) << "the upper layer is nearer the camera, though made later";
    EXPECT_EQ(HitAt(-0.4f, 0), &lower->GetNode()) << "beside the upper tile the lower one shows";

    BoxCollider* twin = MakeBox("twin", {0.3f, 0, -1}, {1, 1, 0.2f});
    EXPECT_EQ(HitAt(0.5f, 0), &upper->GetNode()) << "equal distance: the one made first";
    upper->SetEnabled(false);
    EXPECT_EQ(HitAt(0.5f, 0), &twin->GetNode());
}

TEST_F(CameraPhysicsTest, DisabledCollidersAndInactiveNodesAreIgnored) {
    BoxCollider* back = MakeBox("back", {0, 0, 1}, {1, 1, 0.2f});
    BoxCollider* front = MakeBox("front", {0, 0, 0}, {1, 1, 0.2f});
    Node* holder = GetScene().CreateNode("holder");
    BoxCollider* nested = MakeBox("nested", {0, 0, -1}, {1, 1, 0.2f}, holder);
    EXPECT_EQ(HitAt(0, 0), &nested->GetNode());

    // Neither the nested node nor its collider is switched off itself; the inactive parent is
    // enough.
    holder->SetActive(false);
    EXPECT_EQ(HitAt(0, 0), &front->GetNode()) << "a collider under an inactive parent";
    front->SetEnabled(false);
    EXPECT_EQ(HitAt(0, 0), &back->GetNode());
    // Destroy marks the node and frees it at the end of a frame. No frame runs here, so the ray
    // must already skip a marked node.
    GetScene().Destroy(&back->GetNode());
    EXPECT_EQ(HitAt(0, 0), nullptr) << "a node on its way out";
}
