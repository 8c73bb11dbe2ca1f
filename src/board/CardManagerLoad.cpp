// Install, level loading with the face choice and deal, and unloading.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <unordered_set>

#include "board/BoardConstants.h"
#include "board/CardConfig.h"
#include "board/CardManager.h"
#include "board/SpawnManager.h"
#include "camera/CameraController.h"
#include "data/DataModel.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "framework/AssetPathManager.h"
#include "framework/DocumentAccessor.h"
#include "framework/InputControlManager.h"
#include "framework/VantorTool.h"

namespace {
using BoardConstants::kHidden;
using BoardConstants::kHiddenOrder;
const Vector3 kParked{100, 100, 100};  // markers before their first use
}  // namespace

// Ordinary faces are numbered from 0 and flowers directly after them, so a single face number also
// tells the two kinds apart.
CardManager::CardManager() {
    for (int i = 0; i < ALL_COLORS_NUM; ++i) ALL_COLORS[i] = i;
    for (int i = 0; i < ALL_FLOWERS_NUM; ++i) ALL_FLOWERS[i] = ALL_COLORS_NUM + i;
}

// The load routine and the touch callback both use this object, so they are detached before it
// goes. Existing() is asked because the input manager may already be gone.
CardManager::~CardManager() {
    _loading.Stop();
    if (_touchToken && InputControlManager::Existing()) InputControlManager::Existing()->TouchEndCallback.Unsubscribe(_touchToken);
}

CardConfig& CardManager::Config() const { return CardConfig::Instance(); }

// _records owns the tiles; the pool, maps and lists hold plain pointers. Those stay valid when the
// vector grows, because the records themselves do not move.
BaseCard* CardManager::NewRecord() {
    _records.push_back(std::make_unique<BaseCard>(-1, -1, -1));
    return _records.back().get();
}

// The root and the record pool are made when there is no live root, so a later call keeps them.
void CardManager::Install() {
    if (!CardsRoot()) {
        _cardsRootTrans = Engine::Current().GetScene().CreateNode("CardsRoot");
        while (_allBaseCardsQueue.size() < POOL_SIZE) _allBaseCardsQueue.push_back(NewRecord());
    }
    _installed = true;

    auto marker = [](const char* name) {
        Node* obj = SpawnManager::Instance().SpawnObject(SpwanType::BaseCards, name);
        if (auto* sr = obj->GetComponent<SpriteRenderer>()) sr->SetSortingOrder(kHiddenOrder);
        obj->SetPosition(kParked);
        return obj;
    };
    _checkedObj = marker("-2");
    _hintsObj1 = marker("-3");
    _hintsObj2 = marker("-3");
    Node* puff = SpawnManager::Instance().SpawnObject(SpwanType::Effect, "-4");
    puff->SetPosition(kHidden);
    puff->SetActive(false);
    _smog = puff;
    // White, so the marker's picture keeps its own colours and just the alpha comes from the
    // configuration.
    _yellowCard = {1, 1, 1, Config().AlphaStart};
    if (auto* sr = _checkedObj->GetComponent<SpriteRenderer>()) sr->SetColor(_yellowCard);

    // The token is kept for Uninstall and the destructor; without an input manager it stays unset
    // and no taps arrive.
    if (InputControlManager* input = InputControlManager::Existing())
        _touchToken = input->TouchEndCallback.Subscribe([this](Vector2 p) { OnTouchCardsEnd(p); });
}

void CardManager::Uninstall() {
    UnLoadAllCards();
    if (_touchToken && InputControlManager::Existing()) InputControlManager::Existing()->TouchEndCallback.Unsubscribe(_touchToken);
    // Zero marks the subscription as gone, so the destructor does not remove it a second time.
    _touchToken = 0;
    _installed = false;
}

// Starts the load and returns before the level is ready. _dataLoadDone turns true when LoadRoutine
// has run to its end; after a reported failure it stays false and _loadError holds the reason. The
// tiles of an earlier board are not taken off here, so unload them first.
void CardManager::LoadAllCards(int level) {
    _dataLoadDone = false;
    _loadError.clear();
    _currentAllLayerDict.Clear();
    _loading.Stop();  // a newer load replaces one still under way
    _loading = VantorFramework::VantorTool::VantorTool::Host().StartRoutine(LoadRoutine(level), _lifetime);
}

// Reads the file, lets SetUpLevel build the board in the callback, then frames the camera and
// reshuffles, with a frame between the stages. An early exit skips the rest and leaves
// _dataLoadDone false.
Routine CardManager::LoadRoutine(int level) {
    std::string name = fmt::format("level_{0}.dat", level);
    std::string path = VantorFramework::AssetPathManager::Instance().GetStreamAssetDataPath(name, true);
    // The awaited routine is made before the co_await: this compiler mishandles temporaries (a
    // capturing lambda here) inside a co_await expression.
    Routine read = VantorFramework::DocumentAccessor::Instance().LoadStreamingAsset(path, [this, name](const std::string& text) {
        SetUpLevel(text, name);
    });
    try {
        co_await std::move(read);
    } catch (const std::exception& e) {
        _loadError = e.what();
        Log::Error(std::string("level ") + std::to_string(level) + " could not be loaded: " + _loadError);
        DelLoadFailed.Raise(level, _loadError);
        co_return;
    }
    if (CardsOnBoard() == 0) co_return;  // the set-up failed and said why
    co_await NextFrame{};
    CameraController& camera = CameraController::Instance();
    // The reset comes first, so the framing is measured against the camera's starting state. The
    // two flags make CheckCameraPos run even with zoom switched off, and take its zooming branch.
    camera.ResetCamera();
    CheckCameraPos(true, true);
    co_await NextFrame{};
    // The layered deal replaces the loader's random one: nothing moves, every tile stays on a point
    // of the level file, and the pre-simulation repairs the layers that would jam.
    Shuffle(true);
    _dataLoadDone = true;
}

// Builds the board from the file's text, or leaves none: on a failure it unloads what was placed
// and passes the exception on.
void CardManager::SetUpLevel(const std::string& text, const std::string& fileName) {
    try {
        // Seeded before the first draw, since the choice of faces and the deal below both use
        // Random.
        Random::SeedForLevel();
        LevelData level = ParseLevelData(text, fileName);
        _levelData = level;
        _rowPointsNum = level.RowNum;
        _colPointsNum = level.ColNum;
        _totalLayers = level.LayerNum;
        _colorNum = level.ColorNum;
        _flowerNum = level.FlowerNum;
        if (Node* root = CardsRoot()) root->SetPosition({static_cast<float>(level.GridOffsetX), static_cast<float>(level.GridOffsetY), 0});
        // The deal sizes its shares from this total, so it must be set before
        // PrepairColorList_StepOne.
        _currentTotalCardsNum = level.TotalTiles();

        std::vector<int> dealt;
        PrepairColorList_StepOne(dealt);
        if (RequireFacePictures) CheckFacePictures(dealt, fileName);
        // Must precede AddCards, which reads the draw order from this table; without it the tiles
        // of a layer would share one order.
        SortingIndex();
        std::size_t next = 0;
        for (std::size_t p = 0; p < level.IndexListPerLayerList.size(); ++p) {
            // The layer is seeded before its tiles are counted. The grid is keyed by the list
            // position and the tiles by LayerID, so the two are expected to agree.
            GenerateMapGrid(static_cast<int>(p));
            const LayerData& layer = level.IndexListPerLayerList[p];
            // The deal can be shorter than the board, for example with no ordinary faces and tiles
            // left over beside the flowers. at() then throws and the level is refused.
            for (int index : layer.LayerIndexList) AddCards(dealt.at(next++), layer.LayerID, index);
        }
    } catch (const std::exception& e) {
        // Nothing of a level that cannot be played stays on the board.
        UnLoadAllCards();
        // UnLoadAllCards keeps the occupancy grids, so they are cleared separately.
        _currentAllLayerDict.Clear();
        throw;
    }
    DataModel::Instance().StartGame();
}

// Gathers the missing faces before throwing, so one message names them together, without repeats
// and in ascending order.
void CardManager::CheckFacePictures(const std::vector<int>& faces, const std::string& fileName) const {
    std::set<int> missing;
    for (int face : faces)
        if (!Resources::LoadSprite(FACE_SPRITE_FOLDER + std::to_string(face))) missing.insert(face);
    if (missing.empty()) return;
    throw std::runtime_error(fmt::format("{0} cannot be played: no picture for the faces {1} (in {2})", fileName,
                                         fmt::join(missing, ", "), FACE_SPRITE_FOLDER));
}

// Lays out an empty board without a level file. Unloading comes first because it sets the row and
// column counts to 0.
void CardManager::PrepareGrid(int rows, int cols, int layers) {
    UnLoadAllCards();
    _currentAllLayerDict.Clear();
    _rowPointsNum = rows;
    _colPointsNum = cols;
    _totalLayers = layers;
    while (_allBaseCardsQueue.size() < POOL_SIZE) _allBaseCardsQueue.push_back(NewRecord());
    SortingIndex();
    for (int p = 0; p < layers; ++p) GenerateMapGrid(p);
}

// Chooses the faces of the level, gives them even shares and deals them in random order. Example:
// 50 tiles, 5 colours and 2 flower pairs leave c = 46, so per = 4 and a colour starts with 8
// tiles. The remaining r = 6 gives three colours 2 more: 2 * 8 + 3 * 10 + 4 = 50.
void CardManager::PrepairColorList_StepOne(std::vector<int>& randomResult) {
    randomResult.clear();
    _currentColors.clear();
    _currentFlowers.clear();
    _colorsRespDict.Clear();
    _flowerRespDict.Clear();

    std::array<int, ALL_COLORS_NUM> work = ALL_COLORS;
    for (int j = 0; j < _colorNum; ++j) {
        int k = Random::Range(0, ALL_COLORS_NUM - j);
        _currentColors.push_back(work[k]);
        // Moves the drawn face behind the range of the next draw, so no face is chosen twice.
        std::swap(work[k], work[ALL_COLORS_NUM - 1 - j]);
    }
    for (int i = 0; i < _flowerNum; ++i) {
        int a = Random::Range(0, 8);
        _currentFlowers.push_back(ALL_FLOWERS[a]);
        // The partner comes from the same group of four: a = 5 draws b from 4 to 7. It may be the
        // same flower again, which is why the flowers are counted below instead of set to 1.
        int b = a >= 4 ? Random::Range(4, 8) : Random::Range(0, 4);
        _currentFlowers.push_back(ALL_FLOWERS[b]);
    }

    const int total = _currentTotalCardsNum;
    const int c = total - 2 * _flowerNum;
    const int per = _colorNum >= 1 ? c / (2 * _colorNum) : 0;
    for (int face : _currentColors) _colorsRespDict.Set(face, 2 * per);
    int r = c - 2 * per * _colorNum;
    for (int face : _currentFlowers) ++_flowerRespDict[face];
    // More flower tiles than the level holds. With ordinary faces chosen, a negative c also makes
    // a negative share per face that r alone does not show, so both are refused.
    if (r < 0 || c < 0)
        throw std::runtime_error(fmt::format("Colors/Flowers pairs are too many:{0}/{1}/{2}", _currentColors.size(), _currentFlowers.size(), c));

    std::vector<int> spread = _currentColors;
    while (r > 0 && !spread.empty()) {
        int k = Random::Range(0, static_cast<int>(spread.size()));
        _colorsRespDict.At(spread[k]) += 2;
        // A face leaves after its extra pair, so shares differ by at most one pair.
        spread.erase(spread.begin() + k);
        r -= 2;
    }

    // The count points into the share maps, so the deal uses up the shares themselves, and nothing
    // may be added to those maps while it runs.
    struct Entry {
        int face;
        int* count;
    };
    std::vector<Entry> pool;
    for (int face : _currentColors) pool.push_back({face, &_colorsRespDict.At(face)});
    for (auto& [face, count] : _flowerRespDict) pool.push_back({face, &count});
    for (int i = 0; i < total && !pool.empty(); ++i) {
        // Draws among faces, not tiles: a face with 2 left is as likely as one with 10.
        int k = Random::Range(0, static_cast<int>(pool.size()));
        randomResult.push_back(pool[k].face);
        if (--*pool[k].count <= 0) pool.erase(pool.begin() + k);
    }

    while (_allBaseCardsQueue.size() < POOL_SIZE) _allBaseCardsQueue.push_back(NewRecord());
}

// Clears the board and the state tied to it, and can be called on an empty one. The record pool,
// the occupancy grids and the root node stay.
void CardManager::UnLoadAllCards() {
    // Flights, return flights, shakes and the gang hold records that are about to go: they stop
    // first, and a gang stopped half-way gives the input back.
    StopBoardMotion();
    // Input is given back just when a gang held it, so a lock set for another reason is left
    // alone.
    if (_gang.IsRunning()) {
        _gang.Stop();
        SetInputEnabled(true);
    }
    _movingQueueLeftNum = 0;
    _canPlayBack = false;
    _playBackedList.clear();
    // Reset directly instead of through EndCombo, which would raise the combo event and update the
    // tiles that are being removed.
    _comboLeftTime = -1;
    DataModel::Instance().ComboLevel = 0;
    _showHints = false;
    _hintTiles = {};
    _frameWhenLanded = false;
    if (Node* puff = _smog.Live()) {
        puff->SetPosition(kHidden);
        puff->SetActive(false);
    }

    _rowPointsNum = 0;
    _colPointsNum = 0;
    for (Ref<Node>* marker : {&_hintsObj1, &_hintsObj2, &_checkedObj}) {
        if (Node* m = marker->Live()) {
            m->SetPosition(kHidden);
            if (auto* sr = m->GetComponent<SpriteRenderer>()) sr->SetSortingOrder(kHiddenOrder);
        }
    }
    // One pass over the tweens for the whole board, not one per tile.
    std::unordered_set<const Object*> targets;
    // Collected while the references still lead to the objects; the loop after the kill empties
    // them.
    for (BaseCard* tile : _currentLevelList) {
        if (Node* obj = tile->cardObj.Get()) targets.insert(obj);
        if (SpriteRenderer* sr = tile->sprite.Get()) targets.insert(sr);
    }
    // Must come before the despawn, or a running tween could go on changing a node that the pool
    // has already handed out again.
    Engine::Current().Tweens().Kill(targets);
    for (BaseCard* tile : _currentLevelList) {
        if (Node* obj = tile->cardObj.Get()) SpawnManager::Instance().DespawnObject(obj);
        tile->cardObj.Reset();
        tile->sprite.Reset();
        tile->boxColider.Reset();
    }
    _currentLevelList.clear();
    _currentAllCardsConfig.Clear();
    _currentAllLevelsCards.Clear();
    _curCanUseCardIndex.Clear();
    _sortingOrderByIndex.Clear();
    _currentColors.clear();
    _currentFlowers.clear();
    _colorsRespDict.Clear();
    _flowerRespDict.Clear();
    // Like the lists and maps above, this holds a plain pointer to a record and must be emptied
    // before the records are freed.
    _lastTouchedCards = nullptr;
    _cardMoveHistory.clear();
    ReleaseUnpooledRecords();
}

void CardManager::ReleaseUnpooledRecords() {
    // The unloaded level's records are not returned to the pool (the next deal tops it up with
    // fresh ones); nothing refers to them any more, so their memory goes now.
    std::vector<BaseCard*> pooled(_allBaseCardsQueue.begin(), _allBaseCardsQueue.end());
    // Sorted so that each record can be looked up by binary search; erasing its owner below frees
    // it.
    std::sort(pooled.begin(), pooled.end());
    std::erase_if(_records, [&](const std::unique_ptr<BaseCard>& r) { return !std::binary_search(pooled.begin(), pooled.end(), r.get()); });
}
