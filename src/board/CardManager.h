// The board: one level's tiles on a layered half-tile grid. It keeps per-layer occupancy grids (how
// many tiles of the layer cover each grid point), finds tiles by layer and centre index, decides
// which tiles are free, loads a level file and deals its faces, and frames the camera. Every map
// enumerates in stable slot order: hints, gangs, shuffles and the pre-simulation break ties by it.
//
// Sources by concern: CardManagerGrid.cpp (occupancy, tile maps, display objects, draw orders),
// CardManagerStatus.cpp (free-tile rule, stuck and victory), CardManagerLoad.cpp (install, level
// loading, face choice, unload), CardManagerCamera.cpp (framing), CardManagerTouch.cpp (picking),
// CardManagerMatch.cpp (selection, matching, tile motion), CardManagerCombo.cpp (combos, gangs),
// CardManagerHint.cpp, CardManagerUndo.cpp (history and undo), CardManagerShuffle.cpp (the
// layered deal) and CardManagerPreSimulation.cpp (the per-layer test and repair).
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BaseCard.h"
#include "board/CardsEvent.h"
#include "board/LevelData.h"
#include "engine/Event.h"
#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/SlotMap.h"
#include "framework/IManager.h"
#include "framework/Singleton.h"

class CardConfig;
class Node;
class Sequence;
class Tween;

class CardManager : public VantorFramework::Base::Singleton<CardManager>, public VantorFramework::Base::IManager {
public:
    using OccupancyGrid = SlotMap<int, int>;        // grid index → tiles of the layer covering it
    using LayerTiles = SlotMap<int, BaseCard*>;     // centre index → tile
    using Layers = SlotMap<int, LayerTiles>;        // layer → its tiles

    static constexpr float CARDS_HALFWIDTH = 0.57f;   // half a tile's width
    static constexpr float CARDS_HALFHEIGHT = 0.76f;  // half a tile's height
    static constexpr float CARDS_XOFFSET = 0.16f;     // each layer is drawn this much to the left …
    static constexpr float CARDS_YOFFSET = 0.28f;     // … and this much up, which gives the stack its depth
    static constexpr int ALL_COLORS_NUM = 42;
    static constexpr int ALL_FLOWERS_NUM = 8;
    static constexpr int POOL_SIZE = 140;
    /// Where the face pictures are: the picture of face 12 is FACE_SPRITE_FOLDER + "12".
    static constexpr const char* FACE_SPRITE_FOLDER = "Faces/";

    CardManager();
    ~CardManager() override;

    std::array<int, ALL_COLORS_NUM> ALL_COLORS{};
    std::array<int, ALL_FLOWERS_NUM> ALL_FLOWERS{};

    // -- install, loading and unloading
    void Install() override;
    void Uninstall() override;
    /// Starts loading level `level` over the next frames; DataLoadDone turns true when it is done.
    /// A file that cannot be read or played is logged and leaves the board empty.
    void LoadAllCards(int level);
    bool DataLoadDone() const { return _dataLoadDone; }
    /// Why the level last asked for could not be loaded; empty while it loads and once it has.
    const std::string& LoadError() const { return _loadError; }
    /// A level could not be loaded (its number and why); the board stays empty.
    Event<int, std::string> DelLoadFailed;
    void UnLoadAllCards();
    /// Chooses the level's faces and deals them in a random order, one per tile.
    void PrepairColorList_StepOne(std::vector<int>& randomResult);
    const LevelData& GetCurrentLevelData() const { return _levelData; }
    /// An empty board of rows × cols grid points and `layers` occupancy grids, ready for AddCards:
    /// what the set-up of a level does before it places tiles (tools and tests build boards so).
    void PrepareGrid(int rows, int cols, int layers);
    /// The level's set-up once its text has arrived: parse, choose faces, lay the tiles out, and
    /// tell the player record that the level starts. Throws on a file that cannot be played, with
    /// nothing of it left on the board.
    void SetUpLevel(const std::string& text, const std::string& fileName);

    // -- grid and tile maps
    void GenerateMapGrid(int layer);
    void AddOccupyIndex(int index, int layerIndex);
    void RemoveOccupyIndex(int index, int layerIndex);
    BaseCard* AddCards(int id, int layer, int index);
    void CreateCardObj(BaseCard& tile);
    void AddToDict(int layer, BaseCard& tile, bool all);
    void RemoveFromDict(int layer, BaseCard& tile, bool all);
    void RemoveCardsOnlyData(BaseCard& tile, bool all, bool justPoint);
    void DestroyCardsObj(BaseCard& tile);
    void RemoveCartdsOnlyObj(BaseCard& tile) { DestroyCardsObj(tile); }
    void MoveCardsLogicalTo(BaseCard& tile, int index, int layer, bool needRemoveDict, bool needClearOri);
    void SortingIndex();
    int AssignSortingOrder(const BaseCard& tile) const;
    /// A tile's place under the board root, from its row, column, layer and index.
    static Vector3 HomePosition(const BaseCard& tile);
    /// The nine grid points of a tile's block, in footprint order.
    static std::array<int, 9> Footprint(const BaseCard& tile);

    // -- free tiles, stuck and victory
    bool CenterIndexCanUse(int index, int layer) const;
    /// The side test alone, on `map` or, when none is given, on the layer's occupancy grid.
    bool CenterIndexCanUsePerLayer(int index, int layer, const OccupancyGrid* map = nullptr) const;
    void UpdateUseableStatus(bool terminate);
    void EffectUpdateCardsStatus(BaseCard& tile, bool terminate);
    bool CheckCardsCanContinue() const;
    void CheckVictory();

    // -- camera framing
    void CheckCameraPos(bool force, bool isStart);
    const std::array<Vector3, 4>& NowBound() const { return _nowBound; }

    // -- touch, selection and matching
    /// The tile a tap at a screen point is on: of the tiles whose drawn outline (face and edges,
    /// TileOutline) holds the point, the one drawn on top; found by the main camera's ray and the
    /// hit objects' names "{layer}_{index}". nullptr when the ray hits no such tile.
    /// `hitSomething`, when given, tells the two apart: a tap beside the board leaves the
    /// selection alone, a tap on something that is not a tile clears it.
    BaseCard* FindTouchedCard(Vector2 screenPoint, bool* hitSomething = nullptr) const;
    /// The tile on the board whose display object bears this name, or nullptr.
    BaseCard* TileNamed(const std::string& name) const;
    /// Handler of the touch-end event: selects the tapped tile, or pairs it with the selection.
    void OnTouchCardsEnd(Vector2 screenPoint);
    /// Shows the selection marker at pos with sorting order `index` (check set), or hides it.
    void Checked(bool check, int index, Vector3 pos);
    bool CanPickPair(const BaseCard& cur) const;
    void PickPair(BaseCard& cur);
    /// The match flight of two tiles; `action` (may be empty) runs at its end.
    void EffectMoveToMiddlePoint(BaseCard& t1, BaseCard& t2, std::function<void()> action);
    /// Brings a tile to its place on the board in `terminal` seconds.
    void EffectMoveTo(BaseCard& tile, float terminal, bool showEffect, bool useForce);
    void EffectShakeCard(BaseCard& tile);
    void StopEffect();
    /// Lets the selection go, marker and all, when the tile is no longer free (a shuffle moved it
    /// under another, an undo covered it again).
    void DropBlockedSelection();
    BaseCard* SelectedCard() const { return _lastTouchedCards; }
    int MovingQueueLeftNum() const { return _movingQueueLeftNum; }
    bool CanPlayBack() const { return _canPlayBack; }

    // -- combos and gangs
    void StartCombo();
    void EndCombo();
    /// The combo countdown, once per frame through the main update.
    void UpdateEngine();
    void StartGang();
    /// Pairing keys: the face for ordinary faces, −1 for the seasons, −2 for the flowers.
    using GangStacks = SlotMap<int, std::vector<BaseCard*>>;
    Routine IGangEluminate(GangStacks canGangPairs);
    float ComboLeftTime() const { return _comboLeftTime; }
    /// (time left, combo level) whenever a combo starts or ends.
    Event<float, int> DelCallComboInfo;
    /// A gang begins.
    Event<> DelPlayGang;
    /// Whether the level is live (the shell's IsGame): the combo countdown runs only then. Set by
    /// the shell at registration; the board cannot see the application component itself.
    std::function<bool()> IsGameRunning;
    /// A level whose dealt faces have no picture cannot be played (the tiles could not be told
    /// apart): its load fails naming the faces. The game sets this; tests and tools without
    /// art leave it off.
    bool RequireFacePictures = false;

    // -- hints
    bool ShowHintsEffect();
    void HideHintsEffect();
    bool HintsShown() const { return _showHints; }

    // -- history and undo
    void PlayBackStep(int stepNum);
    void ClearHistory();
    const std::deque<CardsEvent>& MoveHistory() const { return _cardMoveHistory; }
    const std::vector<BaseCard*>& PlayBackedList() const { return _playBackedList; }

    // -- shuffle and pre-simulation
    void Shuffle(bool isAuto);
    void CheckSinglePerLayer(bool isAuto);
    /// The rescue layout: every collected tile onto the bottom layer where each is free, framed
    /// by the camera once the tiles stand there. A grid too small to hold them so gets layers of
    /// the same points stacked, each of whole pairs; no tile ever leaves the grid.
    void LayOutFree(bool isAuto);
    /// The centre points of the rescue layout of `tiles` tiles on one layer, in filling order
    /// (as many as the tiles, or all one layer holds when that is fewer), all on the grid.
    std::vector<int> RescueSlots(int tiles) const;
    /// Grows a grid on which no two tiles of one layer can both be free (fewer than three points
    /// on a side, or two rows and fewer than five columns) to three points on each such side, its
    /// occupancy and draw orders with it, before the rescue layout; false when it is large enough.
    bool GrowGridForRescue();
    /// The rescue layout's order for stacked layers: by pairing key, tiles without a partner first.
    static void StackOrder(std::vector<BaseCard*>& tiles);
    void ShuffleStrategy_2(bool isAuto);
    /// Face groups of the deal: ordinary faces by first occurrence, then −1 (seasons), then −2 (flowers).
    using CardGroups = SlotMap<int, std::vector<BaseCard*>>;
    BaseCard* GetCardFromTotalCardsGroup(int lastSingleCardID, CardGroups& totalCardsGroup);
    /// Tiles by pairing key: ordinary faces in order of first occurrence, then the seasons and the
    /// flowers as a group each (the flowers first when asked), every group in the tiles' order.
    static CardGroups GroupByPairingKey(const std::vector<BaseCard*>& tiles, bool flowersFirst);
    void PreSimulationAndFix(bool isAuto);
    void PreUpdateCardStatus(int layer, std::vector<int>& curreneLayerCanUseList, const LayerTiles& currentLayerTargetList,
                             const OccupancyGrid& currentLayerAllDict) const;
    void PreRemoveCardsOnlyData(const BaseCard& tile, OccupancyGrid& currentLayerDict, bool all) const;
    void PreRemoveOccupyIndex(int index, OccupancyGrid& currentLayerDict) const;
    /// The pairing key of a face: itself when ordinary, −1 for a season, −2 for a flower.
    static int PairingKey(int face) { return IsSeason(face) ? -1 : IsFlower(face) ? -2 : face; }

    /// Shows a screen by its path; set by the shell once the screen manager is installed. Until
    /// then the board's requests to show the stuck or result screen are logged only.
    std::function<void(const std::string& path)> ShowScreen;

    // -- read access for screens, tests and tools
    int RowNum() const { return _rowPointsNum; }
    int ColNum() const { return _colPointsNum; }
    int TotalLayers() const { return _totalLayers; }
    const Layers& CurrentAllLevelsCards() const { return _currentAllLevelsCards; }
    const Layers& CurrentAllCardsConfig() const { return _currentAllCardsConfig; }
    const SlotMap<int, OccupancyGrid>& CurrentAllLayerDict() const { return _currentAllLayerDict; }
    const SlotMap<int, std::vector<int>>& CurCanUseCardIndex() const { return _curCanUseCardIndex; }
    const std::vector<BaseCard*>& CurrentLevelList() const { return _currentLevelList; }
    const std::vector<int>& CurrentColors() const { return _currentColors; }
    const std::vector<int>& CurrentFlowers() const { return _currentFlowers; }
    std::size_t PoolCount() const { return _allBaseCardsQueue.size(); }
    int CurrentTotalCardsNum() const { return _currentTotalCardsNum; }
    Node* CardsRoot() const;
    BaseCard* FindCard(int layer, int index) const;
    /// Tiles on the board now.
    int CardsOnBoard() const;

private:
    /// Whether the shuffle under way has put tiles on points other than those they stood on.
    bool LayoutChangedByShuffle() const;

    // The layered deal, layer by layer from the top (CardManagerShuffle.cpp).
    /// One layer of the deal under way: its positions still to fill, its free points before the
    /// deal, and the odd tile a layer above left without a partner.
    struct LayerDeal {
        LayerDeal(CardGroups& g, float c, bool a) : groups(g), chance(c), isAuto(a) {}
        CardGroups& groups;
        float chance;  // that a partner goes under its odd tile
        bool isAuto;
        int layer = 0;
        std::vector<int> remaining;
        const std::vector<int>* freeHere = nullptr;
        BaseCard* odd = nullptr;
        int oddKey = 0;
    };
    /// The layers to deal, from the top down.
    std::vector<int> DealLayerOrder(const SlotMap<int, std::vector<int>>& recorded) const;
    /// A layer's positions, in the order the deal takes them.
    std::vector<int> DealPositions(int layer, const std::vector<int>& standing, bool isAuto) const;
    /// Puts a tile on a random one of the candidates and takes that point from the remaining.
    void DealPlace(LayerDeal& deal, BaseCard& tile, const std::vector<int>& candidates);
    /// The partner of the odd tile above, under it or apart from it; false when none is left.
    bool DealPartner(LayerDeal& deal);
    void DealOddTile(LayerDeal& deal);
    /// Pairs of one key on random remaining positions, n tiles in all.
    void DealPairs(LayerDeal& deal, int n);

    // The pre-simulation of one layer (CardManagerPreSimulation.cpp).
    struct LayerSimulation {
        LayerSimulation(int l, const LayerTiles& tiles) : layer(l), target(tiles) {}
        int layer;
        LayerTiles target;       // the tiles still on the simulated layer
        OccupancyGrid occ;       // its counts, as the simulation takes tiles away
        LayerTiles removed;      // the tiles in the order the simulation took them
        std::vector<int> canUse; // the side-free centres of the tiles left
    };
    OccupancyGrid SimulatedGrid(int layer, const LayerTiles& target) const;
    void SimulateTakeOut(LayerSimulation& sim, BaseCard* tile) const;
    /// Takes away every group of side-free tiles that pair, until none is left.
    void SimulateClearing(LayerSimulation& sim) const;
    /// Deals the tiles left on the layer again among the same points, the largest group first.
    void RepairSimulatedLayer(LayerSimulation& sim, bool isAuto);
    /// Statuses, free indices and tints of every tile in map order; `visit` (may be empty) sees
    /// each tile after its status is set.
    void StatusPass(bool terminate, const std::function<void(BaseCard&, int index)>& visit);
    Routine LoadRoutine(int level);
    /// Throws naming the faces of `faces` that have no picture.
    void CheckFacePictures(const std::vector<int>& faces, const std::string& fileName) const;
    void ShowScreenOrLog(const char* path);
    /// Deletes the records of an unloaded level: nothing refers to them any more.
    void ReleaseUnpooledRecords();
    BaseCard* NewRecord();
    CardConfig& Config() const;

    // grid and maps
    int _rowPointsNum = 0;
    int _colPointsNum = 0;
    int _totalLayers = 0;
    SlotMap<int, OccupancyGrid> _currentAllLayerDict;
    Layers _currentAllLevelsCards;
    Layers _currentAllCardsConfig;
    SlotMap<int, int> _sortingOrderByIndex;
    std::vector<BaseCard*> _currentLevelList;
    std::deque<BaseCard*> _allBaseCardsQueue;
    std::vector<std::unique_ptr<BaseCard>> _records;  // every record, pooled or not: the board owns them
    SlotMap<int, std::vector<int>> _curCanUseCardIndex;

    // level
    LevelData _levelData;
    int _colorNum = 0;
    int _flowerNum = 0;
    int _currentTotalCardsNum = 0;
    std::vector<int> _currentColors;
    std::vector<int> _currentFlowers;
    SlotMap<int, int> _colorsRespDict;
    SlotMap<int, int> _flowerRespDict;
    bool _dataLoadDone = false;
    std::string _loadError;
    bool _installed = false;
    RoutineHandle _loading;

    // markers, selection and flights
    Ref<Node> _cardsRootTrans;
    Ref<Node> _checkedObj;
    Color _yellowCard = Color::White();
    Ref<Node> _hintsObj1;
    Ref<Node> _hintsObj2;
    bool _showHints = false;
    std::array<const BaseCard*, 2> _hintTiles{};  // the tiles the shown hint marks
    Ref<Node> _smog;
    BaseCard* _lastTouchedCards = nullptr;
    int _movingQueueLeftNum = 0;
    bool _canPlayBack = false;
    std::vector<BaseCard*> _playBackedList;

    // combos and gangs
    float _comboLeftTime = 0;
    RoutineHandle _gang;

    // history
    std::deque<CardsEvent> _cardMoveHistory;

    // shuffle working lists
    std::vector<BaseCard*> _shuffuleAllCards;
    std::vector<int> _shuffleAllLayer;
    std::vector<int> _shuffleAllIndex;

    std::array<Vector3, 4> _nowBound{};
    bool _frameWhenLanded = false;  // the camera frames the board when the last return flight lands
    EventToken _touchToken = 0;
    // Ends with the board: the load, the gang and the flights still under way when the board is
    // destroyed stop there, their callbacks never reaching it.
    Lifetime _lifetime;

    // play: flights, motion, input and sounds (CardManagerMatch.cpp)
    /// A running match flight and the tweens that move each of its two tiles, so that a tile
    /// brought back by undo while its flight still runs can leave it.
    struct Flight {
        int id = 0;
        std::array<BaseCard*, 2> tiles{};
        std::array<std::vector<std::weak_ptr<Tween>>, 2> motion;
    };
    void EndFlight(int id, const std::function<void()>& action);
    /// The tweens of a match flight: out, together at the midpoint, fade and shrink.
    void AddFlightMotion(Sequence& sequence, Flight& flight, Vector3 mid);
    /// The puff where a pair meets: the shared one, or a copy of its own.
    void PuffAt(Vector3 at, bool ownPuff);
    /// Stops what a running match flight does to this tile; the flight itself still ends on time.
    void LeaveFlight(BaseCard& tile);
    /// Kills every flight, return flight and shake: nothing may touch a record after an unload.
    void StopBoardMotion();
    void TrackMotion(const std::shared_ptr<Tween>& tween);
    /// A board sound; one that cannot be loaded is logged once and the play goes on silently.
    static void PlaySound(const std::string& name);
    static void SetInputEnabled(bool enabled);
    /// Ends a tile's flight to its place: at once (complete) before a match flight takes it, or
    /// where it is when a newer flight to its place replaces it.
    void StopReturn(BaseCard& tile, bool complete);
    /// Whether the tile is on its way to its place (a flight of EffectMoveTo still running).
    bool IsReturning(const BaseCard& tile) const;
    /// Puts the hint marker of a hinted tile on it, or keeps it hidden while the tile still flies.
    void PlaceHintMarker(const BaseCard& tile);
    std::vector<Flight> _flights;
    int _lastFlightId = 0;
    std::vector<std::pair<BaseCard*, std::weak_ptr<Tween>>> _returns;  // flights to a place, by tile
    std::vector<std::weak_ptr<Tween>> _boardMotion;  // sequences and tweens whose callbacks hold records
};
