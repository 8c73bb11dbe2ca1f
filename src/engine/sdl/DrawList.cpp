/*
 * Turns sprite renderers into quads in one pass: each renderer goes through a row of tests, its
 * four corners are projected through the camera, and what is left is sorted. The quads hold plain
 * pointers to sprites and renderers, so a list must be rebuilt or cleared before those objects go.
 */
#include "engine/sdl/DrawList.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

void DrawList::Build(const Scene& scene, const Camera& camera, int width, int height) {
    _quads.clear();
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    // Components are kept in creation order, so a stable sort by order alone leaves ties in it.
    for (const SpriteRenderer* renderer : scene.FindObjectsOfType<SpriteRenderer>()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        const Sprite* sprite = renderer->GetSprite().get();
        if (!sprite && renderer->SpriteMissing()) sprite = Resources::MissingSprite().get();
        // A sprite flagged as missing passes even with an empty file path, so a placeholder can be
        // drawn.
        if (!sprite || (sprite->filePath.empty() && !sprite->missing)) continue;
        Color color = renderer->DrawnColor();
        if (color.a <= 0) continue;
        Vector2 size = renderer->Size();
        if (size.x <= 0 || size.y <= 0) continue;

        const Node& node = renderer->GetNode();
        const float hx = size.x / 2, hy = size.y / 2;
        // The picture is centred on the node's origin: a size of 100 by 40 puts its top-left
        // corner at (-50, 20).
        const Vector3 local[4] = {{-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, {-hx, -hy, 0}};
        SpriteQuad quad;
        float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
        for (int i = 0; i < 4; ++i) {
            Vector3 screen = camera.WorldToScreenPoint(node.TransformPoint(local[i]));
            quad.corners[i] = {screen.x, h - screen.y};  // the engine's y is up, the target's down
            minX = std::min(minX, quad.corners[i].x);
            maxX = std::max(maxX, quad.corners[i].x);
            minY = std::min(minY, quad.corners[i].y);
            maxY = std::max(maxY, quad.corners[i].y);
        }
        // This tests the box around the corners, so a rotated sprite may be kept though only its
        // box reaches the target.
        if (maxX < 0 || maxY < 0 || minX > w || minY > h) continue;
        quad.sprite = sprite;
        quad.color = color;
        quad.flipX = renderer->FlipX();
        quad.sortingOrder = renderer->SortingOrder();
        quad.renderer = renderer;
        _quads.push_back(quad);
    }
    std::stable_sort(_quads.begin(), _quads.end(),
                     [](const SpriteQuad& a, const SpriteQuad& b) { return a.sortingOrder < b.sortingOrder; });
}
