// An orthographic camera looking along +z from its node's world position: it shows
// 2 × orthographicSize world units of height, and aspect × that of width. Converts between screen
// points (pixels, origin bottom-left, y up) and world points, and casts rays for Physics::Raycast.
// The node's rotation is ignored.
#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class Camera : public Component {
public:
    /// Half the visible height, in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    /// Width over height: the one set, else the screen's.
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect.reset(); }
    /// Cameras draw in increasing depth.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }

    Vector3 Position() const;
    /// The world rectangle the camera shows.
    Rect WorldViewRect() const;

    /// screen.z is the distance in front of the camera; it becomes world z = camera z + screen.z.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// The inverse: z of the result is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// From the camera plane under the point, along +z.
    Ray ScreenPointToRay(Vector2 screen) const;

    /// The first active, enabled camera (creation order) whose node is tagged "MainCamera".
    static Camera* Main();
    /// Every active, enabled camera by increasing depth (creation order among equals).
    static std::vector<Camera*> AllCameras();

    /// {"orthographicSize": 5, "aspect": 0.5625, "depth": 0, "backgroundColor": "#000000"}
    void Configure(const nlohmann::json& values) override;

private:
    float _orthographicSize = 5;
    std::optional<float> _aspect;
    float _depth = 0;
    Color _backgroundColor = Color::FromHex(0x314D79);
};
