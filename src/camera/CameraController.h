// The board camera: glides the orthographic camera towards a target position and size every
// frame, so every reframing is a smooth pan and zoom, and can shake the view. The board decides
// when to reframe (CardManager::CheckCameraPos).
#pragma once

#include <array>

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/SingletonMono.h"

class CameraController : public VantorFramework::Base::SingletonMono<CameraController> {
public:
    using Corners = std::array<Vector3, 4>;  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right

    float camShakeRadio = 0.2f;  // largest offset of a shake, world units
    float xOffset = 0.02f;       // margin added to the measured width ratio
    float yOffset = 0.18f;       // margin added to the measured height ratio
    float horizontalRatio = 0;   // world units added along the camera's right axis to every target
    float verticalRatio = 0;     // … and along its up axis
    float cameraSize = 6.5f;     // smallest orthographic size zooming may reach

    /// Only the first call binds a camera.
    void SetCam(Camera* cam);
    Camera* GetCam() const { return _mainCam.Live(); }
    void ResetCamera();
    /// The view rectangle inset by 1 unit horizontally and 2 vertically, and further by what the
    /// screens cover at the top and the bottom; the same array every call.
    const Corners& GetEffectBounds();
    /// The shares (0–1) of the view's height that screens cover at its top and bottom edges (the
    /// in-game bars). The framing keeps the board out of them and centres it in the rest; both 0
    /// (the default) frame it on the whole view.
    void SetCoveredEdges(float top, float bottom);
    float CoveredTop() const { return _coveredTop; }
    float CoveredBottom() const { return _coveredBottom; }
    void MoveCamera(Vector3 pos, float sizeRatio);
    void MoveCamera(Vector3 pos);
    void ShakeCameraWithCount();

    Vector3 TargetPosition() const { return _camTargetPos; }
    float TargetSize() const { return _targetSize; }
    int ShakeCount() const { return _shakeCount; }

    void LateUpdate() override;
    void Configure(const nlohmann::json& values) override;

private:
    Ref<Camera> _mainCam;
    bool _bound = false;
    Vector3 _camTargetPos;
    float _targetSize = 0;
    Vector3 _camCurrentPos;
    int _shakeCount = 0;
    Corners _camViewBounds{};
    float _coveredTop = 0, _coveredBottom = 0;
};

namespace CSExtention {
/// The four corners of an orthographic camera's view at its own depth.
void GetCameraBounds(const Camera& cam, CameraController::Corners& corners);
}  // namespace CSExtention
