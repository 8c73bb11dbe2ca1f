// An axis-aligned box that Physics::Raycast can hit: a centre and a size in the node's space. The
// box follows the node's world position and lossy scale; rotation is ignored, the box stays
// aligned with the world axes (the board never turns its tiles).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class BoxCollider : public Component {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { _center = center; }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) { _size = size; }

    /// The box in world space: node position + centre × lossy scale, size × |lossy scale|.
    Vector3 WorldCenter() const;
    Vector3 WorldSize() const;

    /// {"center": [x, y, z], "size": [x, y, z], "enabled": true}
    void Configure(const nlohmann::json& values) override;

private:
    Vector3 _center;
    Vector3 _size{1, 1, 0.2f};
};
