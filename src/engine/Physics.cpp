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
/// Calls `visit` with every enabled collider the ray crosses within maxDistance, in creation order.
template <class Visit>
void ForEachHit(const Ray& ray, float maxDistance, Visit visit) {
    if (!Engine::HasCurrent()) return;
    float length = ray.direction.Length();
    if (!(length > 0) || !std::isfinite(length)) return;
    Vector3 direction = ray.direction / length;
    for (BoxCollider* collider : Engine::Current().GetScene().FindObjectsOfType<BoxCollider>()) {
        if (!collider->IsActiveAndEnabled()) continue;
        float entry = 0;
        if (!Intersect(ray.origin, direction, collider->WorldCenter(), collider->WorldSize(), entry)) continue;
        if (entry > maxDistance) continue;
        visit(RaycastHit{collider, &collider->GetNode(), ray.origin + direction * entry, entry});
    }
}
}  // namespace

namespace Physics {

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    bool found = false;
    RaycastHit best;
    ForEachHit(ray, maxDistance, [&](const RaycastHit& h) {
        // Strictly nearer only: on a tie the collider made first keeps the hit.
        if (found && !(h.distance < best.distance)) return;
        found = true;
        best = h;
    });
    if (found) hit = best;
    return found;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    ForEachHit(ray, maxDistance, [&](const RaycastHit& h) { hits.push_back(h); });
    return hits;
}

}  // namespace Physics

