#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"

namespace {
/// Slab test of a ray against an axis-aligned box: the entry distance, or false.
bool Intersect(Vector3 origin, Vector3 direction, Vector3 center, Vector3 size, float& entry) {
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float c[3] = {center.x, center.y, center.z};
    const float h[3] = {size.x / 2, size.y / 2, size.z / 2};
    float tmin = 0, tmax = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        float lo = c[axis] - h[axis], hi = c[axis] + h[axis];
        if (d[axis] == 0) {
            // Parallel to this slab: inside it or never.
            if (o[axis] < lo || o[axis] > hi) return false;
            continue;
        }
        float t1 = (lo - o[axis]) / d[axis], t2 = (hi - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    entry = tmin;
    return true;
}
}  // namespace

namespace Physics {

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!Engine::HasCurrent()) return false;
    float length = ray.direction.Length();
    if (!(length > 0) || !std::isfinite(length)) return false;
    Vector3 direction = ray.direction / length;

    bool found = false;
    RaycastHit best;
    for (BoxCollider* collider : Engine::Current().GetScene().FindObjectsOfType<BoxCollider>()) {
        if (!collider->IsActiveAndEnabled()) continue;
        float entry = 0;
        if (!Intersect(ray.origin, direction, collider->WorldCenter(), collider->WorldSize(), entry)) continue;
        if (entry > maxDistance) continue;
        // Strictly nearer only: on a tie the collider made first keeps the hit.
        if (found && !(entry < best.distance)) continue;
        found = true;
        best = {collider, &collider->GetNode(), ray.origin + direction * entry, entry};
    }
    if (found) hit = best;
    return found;
}

}  // namespace Physics

