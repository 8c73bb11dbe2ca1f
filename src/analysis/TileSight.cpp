/*
 * Projects fixed points of a tile's face to the screen and casts rays back through them, yielding
 * a spot index that can be projected again later without another raycast.
 */
#include "analysis/TileSight.h"

#include <array>

#include "board/BaseCard.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Physics.h"

namespace {
// World-unit offsets from the node's position, unaffected by its rotation or scale; callers hold
// indices into this order.
constexpr std::array<std::array<float, 2>, TileSight::SPOTS> kSpots = {
    {{0, 0}, {-0.4f, 0}, {0.4f, 0}, {0, 0.55f}, {0, -0.55f}, {-0.4f, 0.55f}, {0.4f, 0.55f}, {-0.4f, -0.55f}, {0.4f, -0.55f}}};
}

Vector2 TileSight::SpotOnScreen(const Camera& camera, const BaseCard& tile, int spot) {
    Node* obj = tile.cardObj.Get();
    Vector3 centre = obj ? obj->Position() : Vector3::Zero();
    Vector3 screen = camera.WorldToScreenPoint(centre + Vector3{kSpots[static_cast<std::size_t>(spot)][0], kSpots[static_cast<std::size_t>(spot)][1], 0});
    return {screen.x, screen.y};
}

std::optional<int> TileSight::VisibleSpot(const Camera& camera, const BaseCard& tile, Vector2& point, int firstTry) {
    Node* obj = tile.cardObj.Get();
    if (!obj) return std::nullopt;
    for (int k = 0; k < SPOTS; ++k) {
        // Wraps round, so firstTry 7 tries 7, 8, 0, 1 up to 6; it must not be negative.
        int spot = (firstTry + k) % SPOTS;
        Vector2 p = SpotOnScreen(camera, tile, spot);
        RaycastHit hit;
        if (Physics::Raycast(camera.ScreenPointToRay(p), hit) && hit.node == obj) {
            point = p;
            return spot;
        }
    }
    return std::nullopt;
}
