// Where a widget is drawn: its node (whose transform takes local points to screen pixels), the
// alpha of the groups above it, and the mapping from screen pixels (y up) to the painter's target
// pixels (y down), which may be larger or smaller than the screen (screenshots).
#pragma once

#include "engine/Math.h"
#include "engine/Node.h"

namespace ui {

struct PaintContext {
    const Node* node = nullptr;
    float alpha = 1;
    float scaleX = 1, scaleY = 1;  // target pixels per screen pixel
    float targetHeight = 0;

    Vector2 ToTarget(Vector2 local) const {
        Vector3 world = node->TransformPoint({local.x, local.y, 0});
        return {world.x * scaleX, targetHeight - world.y * scaleY};
    }
    /// Target pixels per local unit, vertically (text sizes, edge softening).
    float PixelsPerUnit() const {
        float s = std::fabs(node->LossyScale().y) * scaleY;
        return s > 0 ? s : 0;
    }
};

}  // namespace ui
