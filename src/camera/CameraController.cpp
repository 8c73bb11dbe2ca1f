#include "camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "data/DataModel.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace {
// The camera's own axes: it looks along +z with y up.
constexpr Vector3 RIGHT{1, 0, 0};
constexpr Vector3 UP{0, 1, 0};
constexpr Vector3 FORWARD{0, 0, 1};
constexpr float BAR_MARGIN = 1.0f;  // world units between a covered edge and the board's inset
// World units (a tile is 1.14 wide; a pixel is about a fiftieth) within which the glide has landed.
constexpr float SETTLED = 2e-3f;
}  // namespace

void CSExtention::GetCameraBounds(const Camera& cam, CameraController::Corners& corners) {
    float h = cam.OrthographicSize();
    float w = h * cam.Aspect();
    Vector3 p = cam.Position();
    corners[0] = p - RIGHT * w + UP * h;
    corners[1] = p + RIGHT * w + UP * h;
    corners[2] = p - RIGHT * w - UP * h;
    corners[3] = p + RIGHT * w - UP * h;
}

void CameraController::SetCam(Camera* cam) {
    if (_bound || !cam) return;
    _bound = true;
    _mainCam = cam;
    _camTargetPos = _camCurrentPos = cam->Position();
    _targetSize = cam->OrthographicSize();
}

void CameraController::ResetCamera() {
    Camera* cam = GetCam();
    if (!cam) return;
    cam->SetOrthographicSize(10);
    cam->GetNode().SetPosition(Vector3::Zero() - FORWARD * 100);
}

const CameraController::Corners& CameraController::GetEffectBounds() {
    float top = 2, bottom = 2;
    if (Camera* cam = GetCam()) {
        CSExtention::GetCameraBounds(*cam, _camViewBounds);
        const float height = 2 * cam->OrthographicSize();
        // Beyond a bar the board keeps a little more room, so no tile's edge touches it.
        if (_coveredTop > 0) top += _coveredTop * height + BAR_MARGIN;
        if (_coveredBottom > 0) bottom += _coveredBottom * height + BAR_MARGIN;
    }
    _camViewBounds[0] += {1, -top, 0};
    _camViewBounds[1] += {-1, -top, 0};
    _camViewBounds[2] += {1, bottom, 0};
    _camViewBounds[3] += {-1, bottom, 0};
    return _camViewBounds;
}

void CameraController::SetCoveredEdges(float top, float bottom) {
    _coveredTop = Mathf::Clamp01(top);
    _coveredBottom = Mathf::Clamp01(bottom);
}

void CameraController::MoveCamera(Vector3 pos, float sizeRatio) {
    if (Camera* cam = GetCam()) _targetSize = std::max(cameraSize, cam->OrthographicSize() * sizeRatio);
    MoveCamera(pos);
}

void CameraController::MoveCamera(Vector3 pos) {
    // The board's centre goes to the middle of the part the screens leave free: the camera sits
    // that much off it, at the size it is heading for.
    const float freeCentre = (_coveredTop - _coveredBottom) * _targetSize;
    _camTargetPos = pos * 0.5f + RIGHT * horizontalRatio + UP * (verticalRatio + freeCentre);
    if (Camera* cam = GetCam()) CSExtention::GetCameraBounds(*cam, _camViewBounds);
    Application::RequestFrame();  // the glide starts
}

void CameraController::ShakeCameraWithCount() {
    Camera* cam = GetCam();
    if (!cam) return;
    _camCurrentPos = cam->Position();
    _shakeCount = Random::Range(10, 20);
    Application::RequestFrame();
    if (DataModel::Instance().GetUseVibrate()) Application::Vibrate();
}

void CameraController::LateUpdate() {
    Camera* cam = GetCam();
    if (!cam) return;
    // The glide closes a share of the remaining distance each frame; held at 1, so a long frame
    // lands on the target instead of overshooting past it.
    float t = Mathf::Clamp01(Time::DeltaTime() * 3);
    Node& node = cam->GetNode();
    Vector3 position = Vector3::Lerp(node.Position(), _camTargetPos, t);
    float size = Mathf::Lerp(cam->OrthographicSize(), _targetSize, t);
    // The glide closes in for ever: near enough (far below a pixel) it lands, and stops asking
    // for frames, so a still board is drawn no more.
    bool landed = Vector3::Distance(position, _camTargetPos) < SETTLED && std::fabs(size - _targetSize) < SETTLED;
    if (landed) {
        position = _camTargetPos;
        size = _targetSize;
    }
    node.SetPosition(position);
    cam->SetOrthographicSize(size);
    if (_shakeCount > 0) {
        --_shakeCount;
        float d = Random::Range(-camShakeRadio, camShakeRadio);
        node.SetPosition(_shakeCount > 0 ? _camCurrentPos + Vector3{d, d, d} : _camCurrentPos);
    }
    if (!landed || _shakeCount > 0) Application::RequestFrame();
}

void CameraController::Configure(const nlohmann::json& values) {
    using namespace TemplateValues;
    CheckFields(values, {"camShakeRadio", "xOffset", "yOffset", "horizontalRatio", "verticalRatio", "cameraSize"});
    camShakeRadio = GetFloat(values, "camShakeRadio", camShakeRadio);
    xOffset = GetFloat(values, "xOffset", xOffset);
    yOffset = GetFloat(values, "yOffset", yOffset);
    horizontalRatio = GetFloat(values, "horizontalRatio", horizontalRatio);
    verticalRatio = GetFloat(values, "verticalRatio", verticalRatio);
    cameraSize = GetFloat(values, "cameraSize", cameraSize);
}
