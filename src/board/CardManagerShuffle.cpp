// The shuffle: deals the faces of the tiles on the board anew. At the end of every load it replaces
// the loader's random deal (nothing moves and every tile keeps a point of the level file); when the
// player asks for it the tiles fly to their new places. The deal goes layer by layer from the top
// in pairs of one pairing key; a layer with an odd number of tiles sends the partner of its odd tile
// to the next layer down, under that tile or apart from it. The pre-simulation then repairs the
// layers that would jam (CardManagerPreSimulation.cpp). A player's shuffle that still leaves no
// free pair deals again, and at last lays the tiles out afresh where every one is free: the rescue
// layout, also taken by a board with at most one free tile, which the camera then frames.
//
// [SECTION] Shuffle
// [SECTION] Tower flattening
// [SECTION] The layered deal
#include <algorithm>
#include <map>

#include "board/CardConfig.h"
#include "board/BoardConstants.h"
#include "board/CardManager.h"
#include "data/ChapterDataModel.h"
#include "data/DataModel.h"
#include "engine/Camera.h"
#include "engine/Random.h"

namespace {
using BoardConstants::kFlightSeconds;
// Deals a player's shuffle may take to leave a free pair before the tiles are laid out afresh.
constexpr int kRedeals = 10;

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

bool SamePoints(std::vector<int> a, std::vector<int> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

template <class Keep>
std::vector<int> Filter(const std::vector<int>& list, Keep keep) {
    std::vector<int> kept;
    for (int i : list)
        if (keep(i)) kept.push_back(i);
    return kept;
}
}  // namespace

// [SECTION] Shuffle

void CardManager::Shuffle(bool isAuto) {
    // The selection stays: the next tap on another free tile is still tested against it.
    Checked(false, 0, Vector3{});
    HideHintsEffect();
    PlaySound(DataModel::Sound::Sound_SHUFFLE);

    const int rowsBefore = _rowPointsNum, colsBefore = _colPointsNum;
    _shuffuleAllCards.clear();
    _shuffleAllLayer.clear();
    _shuffleAllIndex.clear();
    // The status pass of an update, collecting every tile as it goes.
    StatusPass(false, [this](BaseCard& tile, int index) {
        _shuffuleAllCards.push_back(&tile);
        _shuffleAllLayer.push_back(tile.Layer);
        _shuffleAllIndex.push_back(index);
    });

    CheckSinglePerLayer(isAuto);

    // Out of the tile maps while they are dealt; their footprints stay in the occupancy grids until
    // each tile is placed.
    for (BaseCard* tile : _shuffuleAllCards) RemoveFromDict(tile->Layer, *tile, false);

    std::size_t freeTiles = 0;
    for (auto& [layer, indices] : _curCanUseCardIndex) freeTiles += indices.size();
    if (freeTiles > 1) {
        ShuffleStrategy_2(isAuto);
        // A player's shuffle that leaves no free pair would bring the stuck screen straight back,
        // and an endgame can deal so every time: deal again with the next draws, and if that keeps
        // failing, lay the tiles out afresh where every one is free.
        for (int again = 0; !isAuto && !CheckCardsCanContinue() && again < kRedeals; ++again) {
            for (BaseCard* tile : _shuffuleAllCards) RemoveFromDict(tile->Layer, *tile, false);
            ShuffleStrategy_2(isAuto);
        }
        if (!isAuto && !CheckCardsCanContinue()) {
            for (BaseCard* tile : _shuffuleAllCards) RemoveFromDict(tile->Layer, *tile, false);
            LayOutFree(isAuto);
        }
    } else {
        // A board with at most one free tile cannot be dealt into a playable one in place.
        LayOutFree(isAuto);
    }

    // An undo puts a tile back on the point it left. Once tiles stand on points they did not hold
    // before (a flattened tower, the rescue layout), such a point may be covered or taken, so the
    // last match can no longer be taken back; on a grid the rescue has grown, the points it left
    // are not even numbered as they were.
    if (LayoutChangedByShuffle() || _rowPointsNum != rowsBefore || _colPointsNum != colsBefore) ClearHistory();
    _shuffuleAllCards.clear();
    _shuffleAllLayer.clear();
    _shuffleAllIndex.clear();
    EndCombo();
    DropBlockedSelection();
}

bool CardManager::LayoutChangedByShuffle() const {
    std::vector<std::pair<int, int>> before, after;
    for (std::size_t k = 0; k < _shuffuleAllCards.size(); ++k) {
        before.emplace_back(_shuffleAllLayer[k], _shuffleAllIndex[k]);
        after.emplace_back(_shuffuleAllCards[k]->Layer, _shuffuleAllCards[k]->Index);
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    return before != after;
}

void CardManager::LayOutFree(bool isAuto) {
    // Pairs of columns on the bottom layer: the two tiles of a pair side by side, a point between
    // one pair and the next, so every tile has an open side and is free. One pair of columns
    // down the middle of the grid while its rows hold them; else as many pairs side by side as
    // make the block fit the view best. Either way the camera then frames the block, so every
    // tile of it can be reached, zoom or not. A grid too small to hold every tile so on one layer
    // gets layers of the same points stacked; no tile ever stands off the grid. A grid too small
    // to hold a free pair on one layer at all is grown first.
    const bool grown = GrowGridForRescue();
    const std::vector<int> slots = RescueSlots(static_cast<int>(_shuffuleAllCards.size()));
    const std::size_t perLayer = slots.size();
    std::vector<BaseCard*> tiles = _shuffuleAllCards;
    // One layer when it holds them all; else layer upon layer of the same points, each holding
    // whole pairs, so the top layer's tiles, all free, pair among themselves and clearing it frees
    // the next.
    const bool stacked = tiles.size() > perLayer;
    if (stacked) StackOrder(tiles);
    const std::size_t chunk = !stacked ? perLayer : perLayer >= 2 ? perLayer - perLayer % 2 : 1;
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        const int layer = static_cast<int>(k / chunk);
        if (!_currentAllLayerDict.Contains(layer)) GenerateMapGrid(layer);
        BaseCard& tile = *tiles[k];
        MoveCardsLogicalTo(tile, slots[k % chunk], layer, false, !grown);
        EffectMoveTo(tile, kFlightSeconds, !isAuto, false);
    }
    // Framed once the tiles stand at their places: at once, or when the last of them lands.
    if (isAuto) CheckCameraPos(true, true);
    else _frameWhenLanded = true;
}

void CardManager::StackOrder(std::vector<BaseCard*>& tiles) {
    // By pairing key, so the chunks of a layer are whole pairs; a tile without a partner (a board
    // whose faces do not all pair) goes to the bottom, where it cannot split the pairs above.
    std::stable_sort(tiles.begin(), tiles.end(), [](const BaseCard* a, const BaseCard* b) { return PairingKey(a->ID) < PairingKey(b->ID); });
    std::vector<BaseCard*> single, paired;
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        std::size_t end = k;
        while (end < tiles.size() && PairingKey(tiles[end]->ID) == PairingKey(tiles[k]->ID)) ++end;
        if ((end - k) % 2 == 1) single.push_back(tiles[k++]);
        paired.insert(paired.end(), tiles.begin() + static_cast<std::ptrdiff_t>(k), tiles.begin() + static_cast<std::ptrdiff_t>(end));
        k = end - 1;
    }
    tiles = std::move(single);
    tiles.insert(tiles.end(), paired.begin(), paired.end());
}

bool CardManager::GrowGridForRescue() {
    // Two tiles stand free on one layer a row apart in a column from three rows and three columns
    // on, and side by side in one row from five columns on. Narrower, a tile's block wraps into
    // the row beside it and closes its own sides; lower and narrower than five, two tiles cannot
    // both keep a side open. Such a grid grows to three points where it has fewer.
    const int R = _rowPointsNum, C = _colPointsNum;
    if (C >= 3 && (R >= 3 || C >= 5)) return false;
    // Every tile is being laid out afresh: their blocks leave the old grid, and each layer gets a
    // grid of the new size (without the old one's outside points).
    for (BaseCard* tile : _shuffuleAllCards)
        for (int point : Footprint(*tile)) RemoveOccupyIndex(point, tile->Layer);
    const std::vector<int> layers = _currentAllLayerDict.Keys();
    _currentAllLayerDict.Clear();
    _rowPointsNum = std::max(R, 3);
    _colPointsNum = std::max(C, 3);
    _sortingOrderByIndex.Clear();
    SortingIndex();
    for (int layer : layers) GenerateMapGrid(layer);
    return true;
}

std::vector<int> CardManager::RescueSlots(int tiles) const {
    const int C = _colPointsNum, R = _rowPointsNum;
    const int rowsInGrid = std::max(0, (R - 1) / 2);  // rows 1, 3, … within the grid's border
    auto rowsFor = [&](int perRow) { return (tiles + perRow - 1) / perRow; };
    // Pair p stands on columns 5p and 5p + 2 from the first: all within columns 1 to C − 2. A
    // single pair down the middle takes columns (C − 1) div 2 and two more: from five columns on.
    const int mostPairs = C >= 5 ? std::max(1, (C - 5) / 5 + 1) : 0;
    int pairs = mostPairs == 0 ? 0 : 1;
    if (mostPairs > 1 && rowsFor(2) > rowsInGrid) {
        const Camera* cam = Camera::Main();
        const float aspect = cam && cam->Aspect() > 0 ? cam->Aspect() : 9.0f / 16.0f;
        float best = 0;
        bool bestFits = false;
        for (int p = 1; p <= mostPairs; ++p) {
            const float width = (5.0f * static_cast<float>(p - 1) + 4.0f) * CARDS_HALFWIDTH + CARDS_XOFFSET;
            const float height = static_cast<float>(rowsFor(2 * p)) * 2 * CARDS_HALFHEIGHT + CARDS_YOFFSET;
            const float need = std::max(width / aspect, height);  // the view's height the block needs
            const bool fits = rowsFor(2 * p) <= rowsInGrid;       // no row below the grid's
            // The best fit in the view among those the grid's rows hold; with none, the widest.
            if (p == 1 || (fits && !bestFits) || (fits && need < best) || (!bestFits && !fits)) {
                pairs = p;
                best = need;
                bestFits = fits;
            }
        }
    }

    std::vector<int> columns;
    if (pairs == 0) {
        columns.push_back((C - 1) / 2);  // too narrow for a pair: one column down the middle
    } else {
        const int span = 5 * (pairs - 1) + 2;  // from the first column's centre to the last's
        const int firstCol = pairs == 1 ? (C - 1) / 2 : std::max(1, (C - 1 - span) / 2);
        for (int p = 0; p < pairs; ++p) columns.insert(columns.end(), {firstCol + 5 * p, firstCol + 5 * p + 2});
    }
    const int perRow = static_cast<int>(columns.size());
    std::vector<int> rows;
    if (rowsFor(perRow) <= rowsInGrid) {
        const int used = rowsFor(perRow);
        const int firstRow = pairs <= 1 ? 1 : std::max(1, (R - 1 - 2 * (used - 1)) / 2);
        for (int r = 0; r < used; ++r) rows.push_back(firstRow + 2 * r);
    } else {
        // More tiles than a layer holds within the border: every second row of the whole grid (a
        // block reaching past its top or bottom edge covers only points no free-tile test reads),
        // and the caller stacks layers of them.
        for (int r = 0; r < R; r += 2) rows.push_back(r);
    }
    std::vector<int> slots;
    for (int r : rows)
        for (int c : columns) slots.push_back(r * C + c);
    if (static_cast<int>(slots.size()) > tiles) slots.resize(static_cast<std::size_t>(tiles));
    return slots;
}

// [SECTION] Tower flattening

void CardManager::CheckSinglePerLayer(bool isAuto) {
    // The loading shuffle keeps the level's layout exactly.
    if (isAuto) return;

    std::map<int, std::vector<BaseCard*>> byLayer;
    for (BaseCard* tile : _shuffuleAllCards) byLayer[tile->Layer].push_back(tile);

    // A tower: layers of one tile each, one right under the other, walked from the top. A lone
    // single-tile layer between wide ones is passed over; a wide layer under a tower, or a wide
    // layer with nothing single above it, ends the walk.
    std::vector<int> run;
    int remembered = -1;  // none
    for (auto it = byLayer.rbegin(); it != byLayer.rend(); ++it) {
        const int layer = it->first;
        if (it->second.size() == 1) {
            if (run.empty() || remembered == layer + 1) {
                run.push_back(layer);
                remembered = layer;
            }
            continue;
        }
        if (run.size() >= 2 || (run.empty() && remembered < 0)) break;
        run.clear();
        remembered = -1;
    }
    if (run.empty()) return;

    const int bottom = run.back();
    if (run.size() >= 2) {
        for (std::size_t k = 0; k + 1 < run.size(); ++k) {
            BaseCard& tile = *byLayer.at(run[k]).front();
            // An interior point of the tower's lowest layer that no tile of it covers, chosen after
            // the tile before has been placed.
            std::vector<int> points;
            if (const OccupancyGrid* grid = _currentAllLayerDict.Find(bottom))
                for (auto& [index, count] : *grid) {
                    if (count != 0 || index < 0 || index >= _rowPointsNum * _colPointsNum) continue;
                    const int row = index / _colPointsNum, col = index % _colPointsNum;
                    if (row >= 1 && row <= _rowPointsNum - 2 && col >= 1 && col <= _colPointsNum - 2) points.push_back(index);
                }
            // A grid too small to hold another tile on that layer leaves the tile where it stands.
            if (points.empty()) continue;
            const int point = points[Random::Range(0, static_cast<int>(points.size()))];
            MoveCardsLogicalTo(tile, point, bottom, true, true);
            EffectMoveTo(tile, kFlightSeconds, true, true);
        }
    }
    UpdateUseableStatus(true);
}

// [SECTION] The layered deal

BaseCard* CardManager::GetCardFromTotalCardsGroup(int lastSingleCardID, CardGroups& totalCardsGroup) {
    std::vector<BaseCard*>* group = totalCardsGroup.Find(lastSingleCardID);
    if (!group || group->empty()) return nullptr;
    BaseCard* tile = group->front();
    group->erase(group->begin());
    if (group->empty()) totalCardsGroup.Remove(lastSingleCardID);
    return tile;
}

CardManager::CardGroups CardManager::GroupByPairingKey(const std::vector<BaseCard*>& tiles, bool flowersFirst) {
    CardGroups groups;
    std::vector<BaseCard*> seasons, flowers;
    for (BaseCard* tile : tiles) {
        const int key = PairingKey(tile->ID);
        if (key == -1) seasons.push_back(tile);
        else if (key == -2) flowers.push_back(tile);
        else groups[key].push_back(tile);
    }
    auto add = [&](int key, std::vector<BaseCard*>& members) {
        if (!members.empty()) groups.Add(key, std::move(members));
    };
    if (flowersFirst) {
        add(-2, flowers);
        add(-1, seasons);
    } else {
        add(-1, seasons);
        add(-2, flowers);
    }
    return groups;
}

void CardManager::ShuffleStrategy_2(bool isAuto) {
    CardGroups groups = GroupByPairingKey(_shuffuleAllCards, false);
    // Where the collected tiles stand now, per layer.
    SlotMap<int, std::vector<int>> recorded;
    for (BaseCard* tile : _shuffuleAllCards) {
        recorded[tile->Layer].push_back(tile->Index);
        tile->singleFlag = false;
    }
    const float chance = ChapterDataModel::Instance().NeedPrologue() ? 0.0f
                         : isAuto                                    ? Config().cardProbability
                                                                     : Config().cardProbability2;

    LayerDeal deal(groups, chance, isAuto);
    for (int layer : DealLayerOrder(recorded)) {
        const std::vector<int>* here = recorded.Find(layer);
        if (!here) continue;
        deal.layer = layer;
        deal.remaining = DealPositions(layer, *here, isAuto);
        // A layer without a point to fill passes the partner of the odd tile above on downwards.
        if (deal.remaining.empty()) continue;
        deal.freeHere = _curCanUseCardIndex.Find(layer);
        int n = static_cast<int>(deal.remaining.size());
        if (deal.odd) {
            if (DealPartner(deal)) --n;
            deal.odd = nullptr;
        }
        if (n % 2 == 1 && !groups.Empty()) {
            DealOddTile(deal);
            --n;
        }
        DealPairs(deal, n);
    }

    PreSimulationAndFix(isAuto);
    UpdateUseableStatus(true);
}

std::vector<int> CardManager::DealLayerOrder(const SlotMap<int, std::vector<int>>& recorded) const {
    // The level's layers; a layer the loaded level lacks still gets its tiles dealt back.
    std::vector<int> layers = _currentAllCardsConfig.Keys();
    for (auto& [layer, indices] : recorded)
        if (!Contains(layers, layer)) layers.push_back(layer);
    std::sort(layers.begin(), layers.end(), std::greater<>());
    return layers;
}

std::vector<int> CardManager::DealPositions(int layer, const std::vector<int>& standing, bool isAuto) const {
    // The loading deal takes the layer's points in the level file's order. They are the points
    // the tiles stand on, unless the board is not the file's: then the tiles keep their own.
    const auto& fileLayers = _levelData.IndexListPerLayerList;
    if (isAuto && layer < static_cast<int>(fileLayers.size()) && SamePoints(fileLayers[layer].LayerIndexList, standing))
        return fileLayers[layer].LayerIndexList;
    return standing;
}

void CardManager::DealPlace(LayerDeal& deal, BaseCard& tile, const std::vector<int>& candidates) {
    const int position = candidates[Random::Range(0, static_cast<int>(candidates.size()))];
    MoveCardsLogicalTo(tile, position, deal.layer, false, true);
    EffectMoveTo(tile, kFlightSeconds, !deal.isAuto, false);
    deal.remaining.erase(std::find(deal.remaining.begin(), deal.remaining.end(), position));
}

bool CardManager::DealPartner(LayerDeal& deal) {
    // The partner of the odd tile above, under it or apart from it.
    BaseCard* partner = GetCardFromTotalCardsGroup(deal.oddKey, deal.groups);
    if (!partner) return false;
    const std::vector<int>& remaining = deal.remaining;
    const int layer = deal.layer;
    auto isRemaining = [&](int i) { return Contains(remaining, i); };
    const float r = Random::Value();
    const std::array<int, 9> block = Footprint(*deal.odd);
    auto inBlock = [&](int i) { return std::find(block.begin(), block.end(), i) != block.end(); };
    std::vector<int> candidates;
    if (deal.chance > r) {
        candidates = Filter(remaining, inBlock);
        if (candidates.empty()) {
            if (deal.freeHere) candidates = Filter(*deal.freeHere, isRemaining);
            else candidates = Filter(remaining, [&](int i) { return CenterIndexCanUsePerLayer(i, layer); });
        }
    } else {
        if (deal.freeHere) {
            candidates = Filter(*deal.freeHere, [&](int i) { return !inBlock(i) && isRemaining(i); });
        } else {
            // The points that would have an open side if every position of the layer held a tile.
            OccupancyGrid counts;
            for (int position : remaining) {
                BaseCard probe(-1, layer, position);
                probe.UpdateBounds(_colPointsNum, _rowPointsNum);
                for (int point : Footprint(probe))
                    if (int* count = counts.Find(point)) ++*count;
                    else counts.Add(point, 1);
            }
            candidates = Filter(remaining, [&](int i) { return !inBlock(i) && CenterIndexCanUsePerLayer(i, layer, &counts); });
        }
        // Kept apart from its partner where the layer allows it.
        if (candidates.empty()) candidates = Filter(remaining, [&](int i) { return !inBlock(i); });
        partner->singleFlag = true;
    }
    if (candidates.empty()) candidates = remaining;
    DealPlace(deal, *partner, candidates);
    return true;
}

void CardManager::DealOddTile(LayerDeal& deal) {
    // This layer's own odd tile, from the first group left with an odd count, on a free point.
    std::vector<int> candidates;
    if (deal.freeHere) candidates = Filter(*deal.freeHere, [&](int i) { return Contains(deal.remaining, i); });
    else candidates = Filter(deal.remaining, [&](int i) { return CenterIndexCanUsePerLayer(i, deal.layer); });
    if (candidates.empty()) candidates = deal.remaining;
    int key = deal.groups.begin()->first;
    for (auto& [k, tiles] : deal.groups)
        if (tiles.size() % 2 == 1) {
            key = k;
            break;
        }
    BaseCard* tile = GetCardFromTotalCardsGroup(key, deal.groups);
    DealPlace(deal, *tile, candidates);
    deal.odd = tile;
    deal.oddKey = key;
}

void CardManager::DealPairs(LayerDeal& deal, int n) {
    // Pairs of one key on random remaining positions.
    CardGroups& groups = deal.groups;
    while (n > 0 && !groups.Empty()) {
        bool pairLeft = false;
        for (auto& [key, tiles] : groups) pairLeft = pairLeft || tiles.size() >= 2;
        if (!pairLeft || n == 1) {
            // Only on a board whose faces do not come in whole pairs: single tiles fill the layer.
            DealPlace(deal, *GetCardFromTotalCardsGroup(groups.begin()->first, groups), deal.remaining);
            --n;
            continue;
        }
        const std::vector<int> keys = groups.Keys();
        int key = keys[Random::Range(0, static_cast<int>(keys.size()))];
        while (groups.At(key).size() < 2) key = keys[Random::Range(0, static_cast<int>(keys.size()))];
        BaseCard* first = GetCardFromTotalCardsGroup(key, groups);
        BaseCard* second = GetCardFromTotalCardsGroup(key, groups);
        DealPlace(deal, *first, deal.remaining);
        DealPlace(deal, *second, deal.remaining);
        n -= 2;
    }
}
