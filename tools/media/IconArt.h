// The game's icon as a list of flat shapes on a 512 × 512 square: a jade tile-shaped ground and a
// small stack of tiles drawn like the board's (ivory face, side and bottom edges, outline, shadow)
// with a vermilion pagoda on the top face. The same shapes are written as a scalable SVG and
// rasterised into PNGs, so every size of the icon is one picture.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

class IconArt {
public:
    static constexpr float VIEW = 512;

    struct Point {
        float x = 0, y = 0;
    };
    struct Shape {
        // A rounded rectangle (x, y, width, height, radius) or, when `points` is not empty, a polygon.
        float x = 0, y = 0, width = 0, height = 0, radius = 0;
        std::vector<Point> points;
        unsigned colour = 0;          // 0xRRGGBB
        unsigned colourBottom = 0;    // with `gradient`, the colour at the shape's bottom edge
        bool gradient = false;
        float opacity = 1;
    };

    /// The icon, back to front.
    static std::vector<Shape> Shapes();
    /// The shapes as an SVG document.
    static std::string Svg(const std::vector<Shape>& shapes);
    /// The shapes drawn on a size × size canvas, anti-aliased by 4 × 4 samples a pixel.
    static Canvas Raster(const std::vector<Shape>& shapes, int size);
};
