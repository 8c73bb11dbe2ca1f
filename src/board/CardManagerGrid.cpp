// Occupancy grids, tile maps, display objects and draw orders.
#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "board/CardManager.h"
#include "board/SpawnManager.h"
#include "engine/BoxCollider.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"

// Nine points a tile counts on: its own Index, the left and right points of three rows, and the
// points just after the left ones of rows 0 and 2. Adding and removing counts both walk this list,
// so they balance as long as the record does not change in between.
std::array<int, 9> CardManager::Footprint(const BaseCard& t) {
    return {t.leftIndexs[0], t.rightIndexs[0], t.leftIndexs[1], t.rightIndexs[1], t.leftIndexs[2],
            t.rightIndexs[2], t.Index,         t.leftIndexs[0] + 1, t.leftIndexs[2] + 1};
}

// Relative to the cards root. Columns raise x, rows lower y, and z falls by 0.05 per index and by
// 1 per layer: index 10 on layer 2 lies at -2.5.
Vector3 CardManager::HomePosition(const BaseCard& t) {
    const auto col = static_cast<float>(t.ColIndex), row = static_cast<float>(t.RowIndex);
    const auto layer = static_cast<float>(t.Layer), index = static_cast<float>(t.Index);
    return {CARDS_HALFWIDTH * col - CARDS_XOFFSET * layer, CARDS_YOFFSET * layer - CARDS_HALFHEIGHT * row,
            -0.05f * index - layer};
}

// Seeds a layer through AddOccupyIndex, which gives a point it meets for the first time the count
// 0. A second run on the same grid would leave 1 on points no tile covers, so the grids are
// cleared before a board is set up.
void CardManager::GenerateMapGrid(int layer) {
    for (int r = 0; r < _rowPointsNum; ++r)
        for (int c = 0; c < _colPointsNum; ++c) AddOccupyIndex(r * _colPointsNum + c, layer);
}

void CardManager::AddOccupyIndex(int index, int layerIndex) {
    OccupancyGrid& grid = _currentAllLayerDict[layerIndex];
    // A point the grid lacks (outside it) starts at 0: only later tiles count there.
    if (int* count = grid.Find(index)) ++*count;
    else grid.Add(index, 0);
}

// Negative points are ignored, other unknown points throw. A point outside the grid was registered
// at 0 by its first tile, so taking that tile away would give -1; the clamp holds it at 0.
void CardManager::RemoveOccupyIndex(int index, int layerIndex) {
    if (index < 0) return;
    OccupancyGrid* grid = _currentAllLayerDict.Find(layerIndex);
    int* count = grid ? grid->Find(index) : nullptr;
    if (!count) {
        std::string failure = grid ? "the given key was not present in the grid" : "the layer has no grid";
        throw std::out_of_range(fmt::format("Point Index Error: layerIndex>{0}:index>{1}-{2} ", layerIndex, index, failure));
    }
    *count = std::max(0, *count - 1);
}

// Takes a record from the front of the pool and puts it on the board: display object, occupancy,
// then both tile maps. With the pool empty it throws before anything has changed.
BaseCard* CardManager::AddCards(int id, int layer, int index) {
    if (_allBaseCardsQueue.empty()) throw std::logic_error(fmt::format("the board holds {} tiles already: no record is left", POOL_SIZE));
    BaseCard* tile = _allBaseCardsQueue.front();
    _allBaseCardsQueue.pop_front();
    tile->ID = id;
    tile->Layer = layer;
    tile->Index = index;
    // Needs the new Index, and must precede CreateCardObj and Footprint, which work from the
    // refreshed record.
    tile->UpdateBounds(_colPointsNum, _rowPointsNum);
    CreateCardObj(*tile);
    for (int point : Footprint(*tile)) AddOccupyIndex(point, layer);
    AddToDict(layer, *tile, true);
    return tile;
}

void CardManager::CreateCardObj(BaseCard& tile) {
    if (Node* old = tile.cardObj.Get()) {
        // The tile is appended again at the end; without this it would stand in the list twice.
        std::erase(_currentLevelList, &tile);
        SpawnManager::Instance().DespawnObject(old);
    }
    Node* obj = SpawnManager::Instance().SpawnObject(SpwanType::BaseCards, "-1");
    obj->SetParent(CardsRoot());
    obj->SetName(fmt::format("{0}_{1}", tile.Layer, tile.Index));
    obj->SetLocalPosition(HomePosition(tile));
    obj->SetLocalScale(Vector3::One());
    tile.cardObj = obj;
    tile.sprite = obj->GetComponent<SpriteRenderer>();
    tile.boxColider = obj->GetComponent<BoxCollider>();
    if (SpriteRenderer* sr = tile.sprite.Get()) {
        sr->SetSprite(Resources::LoadSprite(FACE_SPRITE_FOLDER + std::to_string(tile.ID)));
        sr->SetSortingOrder(AssignSortingOrder(tile));
        // The node comes from a pool, so colour, alpha and collider state left by its last use are
        // overwritten. A gang, for one, switches the collider off before its tiles are despawned.
        sr->SetColor(Color::White());
        sr->SetMaterialAlpha(1);
    }
    if (BoxCollider* box = tile.boxColider.Get()) box->SetEnabled(true);
    _currentLevelList.push_back(&tile);
}

// With all false the tile enters just the map of tiles now in play; a tile that merely moves keeps
// its entry in _currentAllCardsConfig.
void CardManager::AddToDict(int layer, BaseCard& tile, bool all) {
    if (all) _currentAllCardsConfig[layer].Add(tile.Index, &tile);
    _currentAllLevelsCards[layer].Add(tile.Index, &tile);
}

void CardManager::RemoveFromDict(int layer, BaseCard& tile, bool all) {
    if (LayerTiles* tiles = _currentAllLevelsCards.Find(layer)) tiles->Remove(tile.Index);
    if (all)
        if (LayerTiles* tiles = _currentAllCardsConfig.Find(layer)) tiles->Remove(tile.Index);
}

// Takes the record off the board but leaves its display object, which DestroyCardsObj returns
// separately, for instance after a flight. The record joins the back of the queue, behind those
// already waiting, so AddCards reuses it after them.
void CardManager::RemoveCardsOnlyData(BaseCard& tile, bool all, bool justPoint) {
    for (int point : Footprint(tile)) RemoveOccupyIndex(point, tile.Layer);
    RemoveFromDict(tile.Layer, tile, all);
    if (!justPoint) {
        tile.Status = CardStatus::UnUseable;
        _allBaseCardsQueue.push_back(&tile);
    }
}

// A repeated call finds no object and returns. The tile stays in _currentLevelList, so code
// walking that list must expect empty references.
void CardManager::DestroyCardsObj(BaseCard& tile) {
    Node* obj = tile.cardObj.Get();
    if (!obj) return;
    tile.sprite.Reset();
    SpawnManager::Instance().DespawnObject(obj);
    tile.cardObj.Reset();
}

// Changes the bookkeeping and the node's name, not its position on screen. A negative index takes
// the tile off the board, with its old place recorded in the history.
void CardManager::MoveCardsLogicalTo(BaseCard& tile, int index, int layer, bool needRemoveDict, bool needClearOri) {
    if (index < 0 || layer < 0) {
        CardsEvent entry;
        entry.Add(&tile, tile.Index, tile.Layer);
        _cardMoveHistory.push_back(std::move(entry));
    }
    // Must run while the record still holds the old place; after the update below, Footprint would
    // release the wrong points.
    if (needClearOri)
        for (int point : Footprint(tile)) RemoveOccupyIndex(point, tile.Layer);
    if (needRemoveDict) RemoveFromDict(tile.Layer, tile, false);
    if (index < 0) return;  // off the board: Layer and Index stay for the undo
    tile.Layer = layer;
    tile.Index = index;
    tile.UpdateBounds(_colPointsNum, _rowPointsNum);
    if (Node* obj = tile.cardObj.Get()) obj->SetName(fmt::format("{0}_{1}", layer, index));
    for (int point : Footprint(tile)) AddOccupyIndex(point, layer);
    AddToDict(layer, tile, false);
}

// Fills the table row by row so that a point gets 2 * row + 4 * column: row 3, column 5 gives 26.
// Tiles further down or to the right are drawn later.
void CardManager::SortingIndex() {
    const int R = _rowPointsNum, C = _colPointsNum;
    auto at = [C](int r, int c) { return r * C + c; };
    _sortingOrderByIndex.Set(0, 0);
    for (int r = 1; r < R; ++r)
        for (int c = 0; c <= C - 2; ++c) {
            int above = _sortingOrderByIndex.At(at(r - 1, c));
            _sortingOrderByIndex.Set(at(r - 1, c + 1), above + 4);
            _sortingOrderByIndex.Set(at(r, c), above + 2);
        }
    // The loop reaches the last column just through the row below, so the bottom right corner is
    // still open here.
    _sortingOrderByIndex.Set(at(R - 1, C - 1), _sortingOrderByIndex.At(at(R - 1, C - 2)) + 4);
}

// Layers are 1000 apart, so a higher layer covers a lower one while the table values stay below
// 1000: 26 on layer 2 gives 2026. An index without a table entry counts as 0.
int CardManager::AssignSortingOrder(const BaseCard& tile) const {
    const int* base = _sortingOrderByIndex.Find(tile.Index);
    return (base ? *base : 0) + 1000 * tile.Layer;
}

BaseCard* CardManager::FindCard(int layer, int index) const {
    const LayerTiles* tiles = _currentAllLevelsCards.Find(layer);
    BaseCard* const* tile = tiles ? tiles->Find(index) : nullptr;
    return tile ? *tile : nullptr;
}

// Counts tiles in play; LoadRoutine reads 0 as a failed set-up.
int CardManager::CardsOnBoard() const {
    int n = 0;
    for (auto& [layer, tiles] : _currentAllLevelsCards) n += static_cast<int>(tiles.Count());
    return n;
}

Node* CardManager::CardsRoot() const { return _cardsRootTrans.Live(); }
