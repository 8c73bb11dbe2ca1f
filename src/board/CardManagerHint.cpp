// Hints: two markers on the first two free tiles of a pairing group drawn at random among the
// groups that can pair now. They stay until the next tap on a tile, a shuffle or an unload; a
// marked tile still flying to its place gets its marker when it lands.
#include "board/BoardConstants.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"

namespace {
using BoardConstants::kHidden;
using BoardConstants::kHiddenOrder;
using BoardConstants::kMarkerDepth;
}  // namespace

bool CardManager::ShowHintsEffect() {
    PlaySound(DataModel::Sound::Sound_HINT);
    Checked(false, 0, {});  // the marker goes, the selection stays

    // Free tiles by pairing key, in the order of the last status update.
    SlotMap<int, std::vector<BaseCard*>> groups;
    for (auto& [layer, indices] : _curCanUseCardIndex)
        for (int index : indices)
            if (BaseCard* tile = FindCard(layer, index)) groups[PairingKey(tile->ID)].push_back(tile);
    std::vector<const std::vector<BaseCard*>*> pairable;
    for (auto& [key, tiles] : groups)
        if (tiles.size() >= 2) pairable.push_back(&tiles);
    if (pairable.empty()) return false;

    const std::vector<BaseCard*>& chosen = *pairable[Random::Range(0, static_cast<int>(pairable.size()))];
    _showHints = true;
    for (int k = 0; k < 2; ++k) {
        _hintTiles[k] = chosen[k];
        PlaceHintMarker(*chosen[k]);
    }
    return true;
}

void CardManager::PlaceHintMarker(const BaseCard& tile) {
    if (!_showHints) return;
    for (int k = 0; k < 2; ++k) {
        if (_hintTiles[k] != &tile) continue;
        Node* marker = (k == 0 ? _hintsObj1 : _hintsObj2).Live();
        Node* obj = tile.cardObj.Get();
        if (!marker || !obj) continue;
        auto* sr = marker->GetComponent<SpriteRenderer>();
        // A tile still flying to its place (a shuffle, an undo) is outlined when it lands there.
        if (IsReturning(tile)) {
            marker->SetPosition(kHidden);
            if (sr) sr->SetSortingOrder(kHiddenOrder);
            continue;
        }
        marker->SetPosition(obj->Position() + Vector3{0, 0, kMarkerDepth});
        if (sr) sr->SetSortingOrder(AssignSortingOrder(tile));
    }
}

void CardManager::HideHintsEffect() {
    if (!_showHints) return;
    for (Ref<Node>* ref : {&_hintsObj1, &_hintsObj2})
        if (Node* marker = ref->Live()) {
            marker->SetPosition(kHidden);
            if (auto* sr = marker->GetComponent<SpriteRenderer>()) sr->SetSortingOrder(kHiddenOrder);
        }
    _showHints = false;
    _hintTiles = {};
}
