// Draws the tile pictures by code: the body (ivory face, side and bottom edges giving the stack its
// depth, outline, soft shadow), a face symbol on it with an optional family ribbon, and the
// selection and hint markers. Every picture has the same canvas with the face centred on it, so a
// marker placed at a tile's position lines up with the tile.
#pragma once

#include "Canvas.h"

class TileArt {
public:
    static constexpr float PIXELS_PER_UNIT = 100;
    // The face is 1.14 × 1.52 world units; each layer of the stack is shifted by (−0.16, +0.28),
    // so the body shows that much edge on the right and at the bottom.
    static constexpr float FACE_WIDTH = 114, FACE_HEIGHT = 152;
    static constexpr float DEPTH_X = 16, DEPTH_Y = 28;  // image pixels, y down
    static constexpr float CORNER_RADIUS = 0.12f * FACE_WIDTH;
    // Room around the face for edges, shadow and glow; the same on both sides keeps the face at
    // the centre of the picture, where the sprite's pivot is.
    static constexpr int PAD_X = 28, PAD_Y = 42;
    static constexpr int WIDTH = static_cast<int>(FACE_WIDTH) + 2 * PAD_X;
    static constexpr int HEIGHT = static_cast<int>(FACE_HEIGHT) + 2 * PAD_Y;

    enum class Ribbon { None, Season, Flower };

    /// The blank tile.
    static Canvas Body();
    /// A tile with `symbol` (any size; it is scaled to about 70 % of the face width) and ribbon.
    static Canvas Face(const Canvas& body, const Canvas& symbol, Ribbon ribbon);
    /// Golden glow around the tile's outline; its inside stays clear so the face shows through.
    static Canvas SelectionGlow();
    /// A teal outline around the tile.
    static Canvas HintOutline();

    /// Signed distance (pixels, negative inside) from the face and from the whole body outline.
    static float FaceDistance(float x, float y);
    static float BodyDistance(float x, float y);
};
