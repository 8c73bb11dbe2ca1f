// Helpers for the backend's tests: pictures written to a folder as PNG files, and a small world of
// a main camera and sprites, so a test reads as "a red square over a blue one".
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"

namespace sdltest {

/// A width × height PNG in `dir`, filled with `left` (and with `right` on its right half when
/// given). Returns the sprite for it, 100 pixels to a world unit.
std::shared_ptr<const Sprite> WritePicture(const std::string& dir, const std::string& name, int width, int height, Color left,
                                           std::optional<Color> right = std::nullopt);

/// A main camera at the origin showing 2 × orthographicSize world units of height.
Camera& AddCamera(Scene& scene, float orthographicSize);

/// A sprite renderer on a new root node at `position`.
SpriteRenderer& AddSprite(Scene& scene, std::shared_ptr<const Sprite> sprite, Vector3 position, int sortingOrder,
                          const std::string& name = "Sprite");

/// Channels of a colour as 0–255 integers, for readable comparisons.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }
Rgb ToRgb(Color c);
/// Close to within `tolerance` on every channel.
bool Near(Rgb a, Rgb b, int tolerance = 3);

}  // namespace sdltest
