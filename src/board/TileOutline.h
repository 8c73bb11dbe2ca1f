// The outline a tile is drawn with, in its own space (world units at scale 1, y up, the centre of
// the face at the origin): the face, a rounded rectangle, swept down and to the right by one
// layer's shift, which shows as the tile's side and bottom edges. A tap anywhere inside it is a
// tap on the tile, edges included.
#pragma once

#include "engine/Math.h"

class TileOutline {
public:
    /// The face's corners are rounded by 12 % of its width.
    static constexpr float CORNER_SHARE = 0.12f;

    /// Signed distance from the outline (negative inside).
    static float Distance(Vector2 local);
    static bool Contains(Vector2 local) { return Distance(local) <= 0; }
    /// The box around the outline: what a tile's collider must cover.
    static Vector2 BoxCentre();
    static Vector2 BoxSize();
};
