// Where a person can tap a tile: at its centre, or else on a part of its face that nothing in
// front hides. A free tile can lie wholly under a tile two layers up (the free rule only looks one
// layer up); then it cannot be tapped at all. Used by the bots that play through the input path.
#pragma once

#include <optional>

#include "engine/Math.h"

class BaseCard;
class Camera;

class TileSight {
public:
    /// The number of spots tried on a tile's face, the centre first.
    static constexpr int SPOTS = 9;

    /// The screen point of spot `spot` of the tile's face.
    static Vector2 SpotOnScreen(const Camera& camera, const BaseCard& tile, int spot);
    /// The first spot, from `firstTry` on (then the others in order), where a ray through the
    /// screen hits the tile itself; its point goes to `point`. None when every spot is hidden or
    /// the tile has no display object.
    static std::optional<int> VisibleSpot(const Camera& camera, const BaseCard& tile, Vector2& point, int firstTry = 0);
};
