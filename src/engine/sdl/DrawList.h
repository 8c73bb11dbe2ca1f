// What one frame draws of the world: every active sprite renderer that has a picture, as a quad in
// target pixels (origin top-left, y down) seen through a camera, in drawing order — by sorting
// order, and by creation order among equal orders. Knows nothing of SDL, so it can be built and
// checked (and timed) without a renderer.
#pragma once

#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

class Camera;
class Scene;
class SpriteRenderer;

struct SpriteQuad {
    const Sprite* sprite = nullptr;
    /// Top-left, top-right, bottom-right, bottom-left of the picture, in target pixels.
    std::array<Vector2, 4> corners;
    /// Tint with the drawn alpha (tint alpha × material alpha).
    Color color;
    bool flipX = false;
    int sortingOrder = 0;
    const SpriteRenderer* renderer = nullptr;  // what drew it
};

class DrawList {
public:
    /// Collects the scene's sprites as `camera` shows them on a target of width × height pixels.
    /// Sprites without a picture file, fully transparent ones and those wholly off the target
    /// are left out.
    void Build(const Scene& scene, const Camera& camera, int width, int height);
    const std::vector<SpriteQuad>& Quads() const { return _quads; }
    void Clear() { _quads.clear(); }

private:
    std::vector<SpriteQuad> _quads;
};
