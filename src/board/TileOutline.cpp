#include "board/TileOutline.h"

#include <algorithm>
#include <cmath>

#include "board/CardManager.h"

namespace {
constexpr float kHalfWidth = CardManager::CARDS_HALFWIDTH;
constexpr float kHalfHeight = CardManager::CARDS_HALFHEIGHT;
constexpr float kDepthX = CardManager::CARDS_XOFFSET;  // the edges: one layer's shift, right …
constexpr float kDepthY = CardManager::CARDS_YOFFSET;  // … and down

/// Signed distance from the face, a rounded rectangle centred at the origin.
float FaceDistance(float x, float y) {
    const float r = TileOutline::CORNER_SHARE * 2 * kHalfWidth;
    const float qx = std::fabs(x) - (kHalfWidth - r);
    const float qy = std::fabs(y) - (kHalfHeight - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
}  // namespace

float TileOutline::Distance(Vector2 local) {
    // The distance to the swept face is the least distance to the face at any point of the sweep;
    // along the sweep it is convex, so a narrowing search finds it.
    auto at = [&](float t) { return FaceDistance(local.x - t * kDepthX, local.y + t * kDepthY); };
    float lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const float a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (at(a) <= at(b)) hi = b;
        else lo = a;
    }
    return std::min({at(0), at(1), at((lo + hi) / 2)});
}

Vector2 TileOutline::BoxCentre() { return {kDepthX / 2, -kDepthY / 2}; }

Vector2 TileOutline::BoxSize() { return {2 * kHalfWidth + kDepthX, 2 * kHalfHeight + kDepthY}; }
