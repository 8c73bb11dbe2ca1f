// The free-tile rule, the tints it shows, whether a move is left, and the end of a level.
#include <unordered_map>

#include "board/CardConfig.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"

namespace {
// A point with no entry in the grid counts as 0, just like an empty one, so callers need not tell
// the two apart.
int CountAt(const CardManager::OccupancyGrid& grid, int index) {
    const int* count = grid.Find(index);
    return count ? *count : 0;
}
}  // namespace

// One open side is enough: counts of 2 and 1 at index - 1 and index + 1 leave the tile free, 2 and
// 2 block it. A layer without a grid skips this side test.
bool CardManager::CenterIndexCanUse(int index, int layer) const {
    const OccupancyGrid* own = _currentAllLayerDict.Find(layer);
    // Each side point counts the tile itself once; more means a neighbour of the layer reaches in.
    if (own && CountAt(*own, index - 1) > 1 && CountAt(*own, index + 1) > 1) return false;
    // An open side does not help a tile whose centre point is counted in the next layer up.
    // Without a grid there, nothing covers it.
    const OccupancyGrid* above = _currentAllLayerDict.Find(layer + 1);
    return !above || CountAt(*above, index) == 0;
}

// The side test alone, on a grid the caller may pass in place of the board's own; cover from the
// layer above is not considered.
bool CardManager::CenterIndexCanUsePerLayer(int index, int layer, const OccupancyGrid* map) const {
    if (!map) map = _currentAllLayerDict.Find(layer);
    if (!map) return true;
    return CountAt(*map, index - 1) < 2 || CountAt(*map, index + 1) < 2;
}

void CardManager::UpdateUseableStatus(bool terminate) { StatusPass(terminate, nullptr); }

void CardManager::StatusPass(bool terminate, const std::function<void(BaseCard&, int index)>& visit) {
    // CheckCardsCanContinue reads this list, so it must be rebuilt after tiles move. An index left
    // over from the last pass would be listed twice, and one tile would then pass for a pair.
    _curCanUseCardIndex.Clear();
    for (auto& [layer, tiles] : _currentAllLevelsCards)
        for (auto& [index, tile] : tiles) {
            if (CenterIndexCanUse(index, tile->Layer)) {
                tile->Status = CardStatus::CanUse;
                _curCanUseCardIndex[tile->Layer].push_back(index);
            } else {
                tile->Status = CardStatus::Fixed;
            }
            EffectUpdateCardsStatus(*tile, terminate);
            if (visit) visit(*tile, index);
        }
}

void CardManager::EffectUpdateCardsStatus(BaseCard& tile, bool /*terminate*/) {
    SpriteRenderer* sr = tile.sprite.Live();
    if (!sr) return;
    Color to = tile.Status == CardStatus::Fixed ? Config().GetComboMask(5) : Color::White();
    Tweens::To([sr] { return sr->GetColor(); }, [sr](Color c) { sr->SetColor(c); }, to, Config().colorTransTime)->SetTarget(sr);
}

bool CardManager::CheckCardsCanContinue() const {
    std::unordered_map<int, int> seen;  // face → free tiles of it
    std::vector<int> faces;
    for (auto& [layer, indices] : _curCanUseCardIndex)
        for (int index : indices) {
            BaseCard* tile = FindCard(layer, index);
            if (!tile) continue;
            // Free faces 3, 7, 3 end the search at the third tile.
            if (++seen[tile->ID] == 2) return true;
            faces.push_back(tile->ID);
        }
    int seasons = 0, flowers = 0;
    for (int face : faces) {
        seasons += IsSeason(face);
        flowers += IsFlower(face);
    }
    // No face repeats by now, so these counts find different seasons, or different flowers, that
    // still pair with each other.
    return seasons > 1 || flowers > 1;
}

void CardManager::CheckVictory() {
    Log::Info(">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>CheckVictory");
    DataModel& record = DataModel::Instance();
    ResultStatus result = ResultStatus::Continue;
    if (CardsOnBoard() > 0) {
        // A stuck board keeps the result Continue; Success is set only once no tiles remain.
        if (!CheckCardsCanContinue()) {
            record.CurrentStuckType = DataModel::StuckType::GameStuck;
            record.LevelOver();
            ShowScreenOrLog(DataModel::UI::UI_STUCK);
        }
    } else {
        result = ResultStatus::Success;
    }
    record.ResultStatus = result;
}

void CardManager::ShowScreenOrLog(const char* path) {
    if (ShowScreen) ShowScreen(path);
    else Log::Info(std::string("the board asks for the screen ") + path);
}
