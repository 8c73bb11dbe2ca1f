// Finding the tapped tile: a ray from the main camera, and the hit object's name "{layer}_{index}".
#include <charconv>

#include "board/CardManager.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "framework/InputControlManager.h"

namespace {
bool ParseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}
}  // namespace

BaseCard* CardManager::FindTouchedCard(Vector2 screenPoint) const {
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(screenPoint), hit) || !hit.node) return nullptr;
    const std::string& name = hit.node->Name();
    auto sep = name.find('_');
    int layer = 0, index = 0;
    if (sep == std::string::npos || !ParseInt(std::string_view(name).substr(0, sep), layer) ||
        !ParseInt(std::string_view(name).substr(sep + 1), index))
        return nullptr;
    return FindCard(layer, index);
}

void CardManager::OnTouchCardsEnd(Vector2 screenPoint) {
    InputControlManager* input = InputControlManager::Existing();
    if (input && input->CurrentIsOnUI()) return;
    BaseCard* tile = FindTouchedCard(screenPoint);
    // Selecting and matching the tapped tile come with the board's play; for now a tap that finds
    // no tile clears the selection, as it will then.
    if (!tile) _lastTouchedCards = nullptr;
}
