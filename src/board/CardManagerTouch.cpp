// Taps on the board: the tapped tile is found by a ray from the main camera and the hit object's
// name "{layer}_{index}" (of the tiles under the point, the one drawn on top, edges included),
// then selected, paired with the selection or refused.
#include <charconv>

#include "board/CardManager.h"
#include "board/TileOutline.h"
#include "data/DataModel.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/SpriteRenderer.h"
#include "framework/InputControlManager.h"

namespace {
bool ParseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}
}  // namespace

BaseCard* CardManager::FindTouchedCard(Vector2 screenPoint, bool* hitSomething) const {
    if (hitSomething) *hitSomething = false;
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    // Tiles overlap, and their depth does not say which is drawn over which: the draw order does.
    // Of the tiles whose outline holds the point, the one drawn on top is tapped; of two with the
    // same order, the later hit is drawn later, over the other.
    BaseCard* top = nullptr;
    int topOrder = 0;
    bool other = false;
    for (const RaycastHit& hit : Physics::RaycastAll(cam->ScreenPointToRay(screenPoint))) {
        if (!hit.node) continue;
        BaseCard* tile = TileNamed(hit.node->Name());
        if (!tile) {
            other = true;
            continue;
        }
        const Vector3 at = hit.node->Position(), scale = hit.node->LossyScale();
        if (scale.x == 0 || scale.y == 0) continue;
        if (!TileOutline::Contains({(hit.point.x - at.x) / scale.x, (hit.point.y - at.y) / scale.y})) continue;
        const SpriteRenderer* sr = tile->sprite.Get();
        const int order = sr ? sr->SortingOrder() : AssignSortingOrder(*tile);
        if (!top || order >= topOrder) {
            top = tile;
            topOrder = order;
        }
    }
    if (hitSomething) *hitSomething = top || other;
    return top;
}

BaseCard* CardManager::TileNamed(const std::string& name) const {
    auto sep = name.find('_');
    int layer = 0, index = 0;
    if (sep == std::string::npos || !ParseInt(std::string_view(name).substr(0, sep), layer) ||
        !ParseInt(std::string_view(name).substr(sep + 1), index))
        return nullptr;
    return FindCard(layer, index);
}

void CardManager::OnTouchCardsEnd(Vector2 screenPoint) {
    // A touch that ends over a screen widget belongs to the screen.
    InputControlManager* input = InputControlManager::Existing();
    if (input && input->CurrentIsOnUI()) return;
    bool hitSomething = false;
    BaseCard* tile = FindTouchedCard(screenPoint, &hitSomething);
    if (!hitSomething) return;  // beside the board: the selection stays
    if (!tile) {
        Checked(false, 0, {});
        _lastTouchedCards = nullptr;
        return;
    }
    HideHintsEffect();
    if (tile->Status == CardStatus::CanUse && tile != _lastTouchedCards) {
        if (_lastTouchedCards) {
            PickPair(*tile);
        } else {
            _lastTouchedCards = tile;
            Node* obj = tile->cardObj.Get();
            Checked(true, AssignSortingOrder(*tile), obj ? obj->Position() : Vector3{});
        }
        return;
    }
    // A blocked tile, or the selected one tapped again: the selection goes, and a blocked tile
    // shakes its head.
    PlaySound(DataModel::Sound::Sound_NOCHOOSE);
    Checked(false, 0, {});
    _lastTouchedCards = nullptr;
    if (tile->Status != CardStatus::CanUse) EffectShakeCard(*tile);
}
