/*
 * Works out an axis-aligned box in world space from the node's position and scale on each call, so
 * nothing has to be refreshed when the node moves.
 */
#include "engine/BoxCollider.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"

Vector3 BoxCollider::WorldCenter() const {
    const Node& node = GetNode();
    return node.Position() + Vector3::Scale(_center, node.LossyScale());
}

Vector3 BoxCollider::WorldSize() const {
    Vector3 s = GetNode().LossyScale();
    // Mirroring must not give a negative extent: size 1 at scale -2 is 2.
    return {_size.x * std::fabs(s.x), _size.y * std::fabs(s.y), _size.z * std::fabs(s.z)};
}

void BoxCollider::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"center", "size", "enabled"});
    _center = TemplateValues::GetVector3(values, "center", _center);
    // A two-number size keeps the present z, 0.2 by default.
    Vector3 size = TemplateValues::GetVector3(values, "size", _size);
    if (size.x < 0 || size.y < 0 || size.z < 0) throw std::invalid_argument("field 'size': a size cannot be negative");
    _size = size;
    SetEnabled(TemplateValues::GetBool(values, "enabled", Enabled()));
}
