// Ray casts against the scene's box colliders: the nearest enabled BoxCollider on an active node
// whose world box the ray crosses. Taps on the board find their tile this way.
#pragma once

#include <limits>
#include <vector>

#include "engine/Math.h"

class BoxCollider;
class Node;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Node* node = nullptr;
    Vector3 point;       // where the ray enters the box
    float distance = 0;  // from the ray's origin, in world units
};

namespace Physics {
/// The nearest hit within maxDistance of the current engine's scene; equal distances go to the
/// collider made first. A ray starting inside a box hits it at distance 0. A zero direction hits
/// nothing; any other is normalised.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity());
/// Every hit within maxDistance, in the order the colliders were made (the order sprites of equal
/// sorting order are drawn in), so a caller can choose by what is drawn on top rather than by depth.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity());
}  // namespace Physics
