#include "analysis/BotPlayer.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "analysis/BoardRig.h"
#include "analysis/TileSight.h"
#include "board/CardConfig.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "framework/InputControlManager.h"

namespace {
// A shuffle flies every tile to its new place in one second; a person waits for them to land.
constexpr double kShuffleFlightSeconds = 1.05;
// Long enough for any flight, gang or return of the real timings to end.
constexpr double kSettleSeconds = 10;
}  // namespace

BotPlayer::BotPlayer(BoardRig& rig, Options options) : _rig(rig), _options(options), _rng(options.seed) {}

bool BotPlayer::Chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(_rng) < p; }

void BotPlayer::Frame() {
    _rig.Frame();
    ++_game.frames;
}

void BotPlayer::Wait(double seconds) {
    for (double t = 0; t < seconds - 1e-6; t += _rig.FrameStep()) Frame();
}

void BotPlayer::FramesUntil(const std::function<bool()>& done, double maxSeconds) {
    for (double t = 0; !done() && t < maxSeconds; t += _rig.FrameStep()) Frame();
}

Camera* BotPlayer::MainCamera() {
    Camera* cam = _camera.Live();
    if (!cam) _camera = cam = Camera::Main();
    return cam;
}

std::optional<Vector2> BotPlayer::TapPoint(const BaseCard& tile) {
    Camera* cam = MainCamera();
    if (!cam || !tile.cardObj.Get()) return std::nullopt;
    // The camera looks straight along the depth axis, so what hides what does not change as it
    // glides; and tiles only leave until the next shuffle or undo, so a spot once seen stays seen.
    if (auto known = _visibleSpot.find(&tile); known != _visibleSpot.end()) return TileSight::SpotOnScreen(*cam, tile, known->second);
    Vector2 point;
    std::optional<int> spot = TileSight::VisibleSpot(*cam, tile, point);
    if (!spot) return std::nullopt;
    _visibleSpot[&tile] = *spot;
    return point;
}

std::vector<BaseCard*> BotPlayer::FreeTiles() {
    const CardManager& board = _rig.Board();
    std::vector<BaseCard*> free;
    for (auto& [layer, indices] : board.CurCanUseCardIndex())
        for (int index : indices)
            if (BaseCard* tile = board.FindCard(layer, index); tile && tile->Status == CardStatus::CanUse) free.push_back(tile);
    // Only a tile with another free one of its pairing key can be part of a pair: the others need
    // not be looked for on the screen.
    std::unordered_map<int, int> perKey;
    for (BaseCard* tile : free) ++perKey[CardManager::PairingKey(tile->ID)];
    std::vector<BaseCard*> seen;
    _tapPoints.clear();
    for (BaseCard* tile : free) {
        if (perKey[CardManager::PairingKey(tile->ID)] < 2) continue;
        std::optional<Vector2> point = TapPoint(*tile);
        if (!point) continue;
        _tapPoints.push_back({tile, *point});
        seen.push_back(tile);
    }
    return seen;
}

std::vector<BotPlayer::Pair> BotPlayer::FreePairs() {
    std::vector<BaseCard*> free = FreeTiles();
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < free.size(); ++i)
        for (std::size_t j = i + 1; j < free.size(); ++j)
            if (FacesPair(free[i]->ID, free[j]->ID)) pairs.push_back({free[i], free[j]});
    return pairs;
}

// The tiles a pair's leaving would free, read off the board's layer counts as the player reads
// the layout: each count falls by what the two tiles cover there (not below zero, and never at
// the negative points the board does not lower). Only a blocked tile that watches a point of the
// pair's blocks can change.
int BotPlayer::FreedBy(const Pair& pair) const {
    const CardManager& board = _rig.Board();
    const std::array<int, 9> blockA = CardManager::Footprint(*pair.a), blockB = CardManager::Footprint(*pair.b);
    auto lowered = [&](int layer, int point) {
        int k = 0;
        if (point < 0) return 0;
        if (pair.a->Layer == layer) k += static_cast<int>(std::count(blockA.begin(), blockA.end(), point));
        if (pair.b->Layer == layer) k += static_cast<int>(std::count(blockB.begin(), blockB.end(), point));
        return k;
    };
    auto count = [&](int layer, int point, int lower) {
        const CardManager::OccupancyGrid* grid = board.CurrentAllLayerDict().Find(layer);
        const int* at = grid ? grid->Find(point) : nullptr;
        return std::max((at ? *at : 0) - lower, 0);
    };
    int freed = 0;
    for (const BaseCard* tile : _blocked) {
        const int L = tile->Layer, i = tile->Index;
        const int left = lowered(L, i - 1), right = lowered(L, i + 1), above = lowered(L + 1, i);
        if (left + right + above == 0) continue;
        bool closed = count(L, i - 1, left) > 1 && count(L, i + 1, right) > 1;
        if (!closed && count(L + 1, i, above) == 0) ++freed;
    }
    return freed;
}

BotPlayer::Pair BotPlayer::Choose(const std::vector<Pair>& pairs) {
    if (_options.policy == Policy::Random) return pairs[std::uniform_int_distribution<std::size_t>(0, pairs.size() - 1)(_rng)];
    _blocked.clear();
    for (auto& [layer, tiles] : _rig.Board().CurrentAllLevelsCards())
        for (auto& [index, tile] : tiles)
            if (tile->Status == CardStatus::Fixed) _blocked.push_back(tile);
    std::vector<std::size_t> best;
    int bestFreed = -1;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        int freed = FreedBy(pairs[i]);
        if (freed > bestFreed) {
            bestFreed = freed;
            best.clear();
        }
        if (freed == bestFreed) best.push_back(i);
    }
    return pairs[best[std::uniform_int_distribution<std::size_t>(0, best.size() - 1)(_rng)]];
}

void BotPlayer::Tap(const BaseCard& tile) {
    std::optional<Vector2> point;
    for (auto& [seen, at] : _tapPoints)
        if (seen == &tile) point = at;
    if (!point) point = TapPoint(tile);  // a tile not weighed this turn, such as a stale selection
    if (!point) return;
    if (_options.taps == Taps::Direct) {
        _rig.Board().OnTouchCardsEnd(*point);
        return;
    }
    InputState& input = _rig.GetEngine().GetInput();
    input.Push(InputEvent::MouseMove(*point));
    input.Push(InputEvent::MouseDown(*point));
    Frame();
    input.Push(InputEvent::MouseUp(*point));
    Frame();
}

BotPlayer::Game BotPlayer::Play() {
    _game = {};
    _visibleSpot.clear();
    CardManager& board = _rig.Board();
    InputControlManager& input = InputControlManager::Instance();
    const std::string stuckScreen = DataModel::UI::UI_STUCK;
    const int stuckBefore = _rig.TimesAsked(stuckScreen);
    auto flightsOver = [&] { return board.MovingQueueLeftNum() == 0; };

    while (board.CardsOnBoard() > 0) {
        if (_game.moves >= _options.maxMoves || _game.missedTaps > _options.maxMissedTaps) {
            _game.gaveUp = true;
            break;
        }
        if (!input.IsEnable()) {  // a gang is taking pairs by itself
            Frame();
            continue;
        }
        std::vector<Pair> pairs = FreePairs();
        if (pairs.empty()) {
            // The board decides it is stuck when the last flight lands; a person waits for that too.
            if (!flightsOver()) {
                Frame();
                continue;
            }
            ++_game.stuck;
            if (board.CheckCardsCanContinue()) ++_game.hiddenStuck;
            if (_game.shuffles >= _options.maxShuffles) {
                _game.gaveUp = true;
                break;
            }
            board.Shuffle(false);
            ++_game.shuffles;
            if (board.CardsOnBoard() > 0 && !board.CheckCardsCanContinue()) ++_game.deadShuffles;
            _visibleSpot.clear();  // every tile may stand somewhere else now
            Wait(kShuffleFlightSeconds);
            if (AfterMove) AfterMove();
            continue;
        }
        if (Chance(_options.shuffleChance)) {
            board.Shuffle(false);  // what the in-game shuffle button does
            ++_game.shuffles;
            if (board.CardsOnBoard() > 0 && !board.CheckCardsCanContinue()) ++_game.deadShuffles;
            _visibleSpot.clear();
            Wait(kShuffleFlightSeconds);
            if (AfterMove) AfterMove();
            continue;
        }
        if (Chance(_options.hintChance)) {
            board.ShowHintsEffect();
            ++_game.hints;
        }
        Pair pair = Choose(pairs);
        // A shuffle hides the marker but keeps the selection; a tap on it lets it go first (unless
        // it is the tile wanted, which is then selected already).
        if (BaseCard* stale = board.SelectedCard(); stale && stale != pair.a) Tap(*stale);
        if (board.SelectedCard() != pair.a) Tap(*pair.a);
        if (board.SelectedCard() != pair.a) {
            ++_game.missedTaps;
            Frame();
            continue;
        }
        Tap(*pair.b);
        if (pair.a->Status != CardStatus::Used || pair.b->Status != CardStatus::Used) {
            ++_game.missedTaps;
            Frame();
            continue;
        }
        ++_game.moves;
        // At least a frame: the tints each match starts must run out, or they pile up in the engine.
        Wait(std::max(_options.thinkSeconds, static_cast<double>(_rig.FrameStep())));
        if (Chance(_options.undoChance)) {
            // Undo waits for the flight to land, and is lost if a gang took the history meanwhile,
            // or if that landing won the level: the result screen then stands over the board.
            FramesUntil([&] { return board.CanPlayBack(); }, kSettleSeconds);
            const bool won = DataModel::Instance().ResultStatus == ResultStatus::Success;
            if (!won && input.IsEnable() && board.CanPlayBack() && !board.MoveHistory().empty()) {
                board.PlayBackStep(2);
                ++_game.undos;
                _visibleSpot.clear();  // the pair is back in front of what it hid
                // The pair flies home; even a flight of no time lands only in the next frame.
                Wait(std::max(CardConfig::Instance().CardMoveNormalTime, _rig.FrameStep()));
            }
        }
        if (AfterMove) AfterMove();
    }
    FramesUntil([&] { return flightsOver() && input.IsEnable(); }, kSettleSeconds);
    _game.won = board.CardsOnBoard() == 0 && !_game.gaveUp;
    _game.stuckScreens = _rig.TimesAsked(stuckScreen) - stuckBefore;
    return _game;
}
