// Framing: measure the tiles still on the board and ask the camera to re-centre, and zoom when the
// board has shrunk enough (or when forced).
#include <cmath>

#include <fmt/format.h>

#include "board/CardManager.h"
#include "camera/CameraController.h"
#include "data/DataModel.h"
#include "engine/Log.h"
#include "engine/Node.h"

void CardManager::CheckCameraPos(bool force, bool isStart) {
    if (!isStart && !DataModel::Instance().UseZoom()) return;
    CameraController& camera = CameraController::Instance();
    const auto& e = camera.GetEffectBounds();

    // Starting from the origin, so the measured extent always includes it.
    _nowBound.fill(Vector3::Zero());
    for (auto& [layer, tiles] : _currentAllLevelsCards)
        for (auto& [index, tile] : tiles) {
            Node* obj = tile->cardObj.Get();
            if (!obj) continue;
            Vector3 p = obj->Position();
            if (p.x < _nowBound[0].x) _nowBound[0] = p;
            else if (p.x > _nowBound[1].x) _nowBound[1] = p;
            if (p.y > _nowBound[2].y) _nowBound[2] = p;
            else if (p.y < _nowBound[3].y) _nowBound[3] = p;
        }

    float viewWidth = std::fabs(e[1].x - e[0].x);
    float viewHeight = std::fabs(e[2].y - e[1].y);
    // A view inset to nothing (a tiny camera) cannot be measured against; treat it as full.
    float widthRatio = (viewWidth > 0 ? std::fabs(_nowBound[1].x - _nowBound[0].x) / viewWidth : 1) + camera.xOffset;
    float heightRatio = (viewHeight > 0 ? std::fabs(_nowBound[3].y - _nowBound[2].y) / viewHeight : 1) + camera.yOffset;
    Vector3 pos{_nowBound[1].x + _nowBound[0].x, _nowBound[3].y + _nowBound[2].y, -100};

    if (!force && (widthRatio >= 0.66f || heightRatio >= 0.66f)) {
        camera.MoveCamera(pos);
    } else {
        Log::Info(fmt::format("widthRatio >> {}  heightRatio >> {}", widthRatio, heightRatio));
        camera.MoveCamera(pos, std::max(widthRatio, heightRatio));
    }
}
