/*
 * Keeps the canvas scaler's reference in step with the window by comparing the screen size with
 * the last applied one in LateUpdate.
 */
#include "framework/GameViewResolution.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasScaler.h"

Vector2 GameViewResolution::ReferenceFor(Vector2 screen) {
    // A zero side would make the scale zero and the division below meaningless.
    if (screen.x <= 0 || screen.y <= 0) return {DESIGN_WIDTH, DESIGN_HEIGHT};
    // The smaller ratio keeps both sides at or above the design: 1600 × 900 gives min(1.48, 0.47),
    // hence 3413 × 1920.
    float scale = std::min(screen.x / DESIGN_WIDTH, screen.y / DESIGN_HEIGHT);
    return {std::round(screen.x / scale), std::round(screen.y / scale)};
}

void GameViewResolution::Awake() { Apply(); }

void GameViewResolution::LateUpdate() {
    if (Screen::Width() != _width || Screen::Height() != _height) Apply();
}

void GameViewResolution::Apply() {
    _width = Screen::Width();
    _height = Screen::Height();
    Node* root = GetNode().GetScene().Find(ROOT_NAME);
    if (!root) return;
    if (auto* scaler = root->GetComponent<ui::CanvasScaler>())
        scaler->SetReferenceResolution(ReferenceFor({static_cast<float>(_width), static_cast<float>(_height)}));
}
