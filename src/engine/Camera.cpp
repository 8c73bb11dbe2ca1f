/*
 * Maps between screen pixels and world units for an orthographic view, and finds the cameras of
 * the current engine's scene. Both conversions pass through the same half extents: half the height
 * is the orthographic size, and half the width is that times the aspect. Nothing is cached, so a
 * moved node or resized screen counts from the next call.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"

namespace {
// A zero-sized screen (a minimised window) must not divide by zero.
float ScreenWidth() { return static_cast<float>(std::max(1, Screen::Width())); }
float ScreenHeight() { return static_cast<float>(std::max(1, Screen::Height())); }
}  // namespace

// A set aspect changes only how much world width is shown; the conversions still spread that width
// over the full screen width.
float Camera::Aspect() const { return _aspect ? *_aspect : ScreenWidth() / ScreenHeight(); }

Vector3 Camera::Position() const { return GetNode().Position(); }

Rect Camera::WorldViewRect() const {
    Vector3 p = Position();
    float halfHeight = _orthographicSize, halfWidth = _orthographicSize * Aspect();
    return {p.x - halfWidth, p.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 p = Position();
    float halfHeight = _orthographicSize, halfWidth = _orthographicSize * Aspect();
    // Turns each pixel coordinate into -1 to 1 across the view, then scales it by the half extent.
    // On a 1000 × 500 screen with size 5, halfWidth is 10, so x 750 gives 0.5 and lands 5 units
    // right of the camera.
    return {p.x + (screen.x / ScreenWidth() * 2 - 1) * halfWidth, p.y + (screen.y / ScreenHeight() * 2 - 1) * halfHeight, p.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 p = Position();
    float halfHeight = _orthographicSize, halfWidth = _orthographicSize * Aspect();
    // Reverses the step above: offset 5 over half 10 gives 0.75, which is pixel 750 of 1000. A
    // view with no extent would divide by zero, so each point maps to the middle of the screen.
    auto unit = [](float offset, float half) { return half == 0 ? 0.5f : (offset / half + 1) / 2; };
    return {unit(world.x - p.x, halfWidth) * ScreenWidth(), unit(world.y - p.y, halfHeight) * ScreenHeight(), world.z - p.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const { return {ScreenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}}; }

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    for (Camera* camera : Engine::Current().GetScene().FindObjectsOfType<Camera>())
        if (camera->IsActiveAndEnabled() && camera->GetNode().Tag() == "MainCamera") return camera;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    if (!Engine::HasCurrent()) return {};
    auto cameras = Engine::Current().GetScene().FindObjectsOfType<Camera>();
    // Inactive cameras go first, so the sort and the caller see only those in use.
    std::erase_if(cameras, [](Camera* c) { return !c->IsActiveAndEnabled(); });
    // The sort must be stable to keep cameras of equal depth in the order the scene gave them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

void Camera::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"orthographicSize", "aspect", "depth", "backgroundColor"});
    float size = TemplateValues::GetFloat(values, "orthographicSize", _orthographicSize);
    if (!(size > 0)) throw std::invalid_argument("field 'orthographicSize': expected a number above 0");
    _orthographicSize = size;
    // Without the field the aspect stays as it was, possibly unset and following the screen, so
    // the fallback of 1 below is never used.
    if (TemplateValues::Has(values, "aspect")) {
        float aspect = TemplateValues::GetFloat(values, "aspect", 1);
        if (!(aspect > 0)) throw std::invalid_argument("field 'aspect': expected a number above 0");
        _aspect = aspect;
    }
    _depth = TemplateValues::GetFloat(values, "depth", _depth);
    _backgroundColor = TemplateValues::GetColor(values, "backgroundColor", _backgroundColor);
}
