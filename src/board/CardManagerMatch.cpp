// Selection and matching, and the motion of tiles: the match flight of a pair, the flight of a tile
// back to its place (undo, shuffle, repair) and the refusal shake.
//
// [SECTION] Selection and matching
// [SECTION] Match flights
// [SECTION] Return flights, shakes and the rest of the motion
#include <algorithm>

#include "board/BoardConstants.h"
#include "board/CardConfig.h"
#include "board/CardManager.h"
#include "board/SpawnManager.h"
#include "data/DataModel.h"
#include "data/GameConfig.h"
#include "data/MissionDataModel.h"
#include "engine/BoxCollider.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "framework/AudioManager.h"
#include "framework/InputControlManager.h"
#include "framework/VantorTool.h"

namespace {
using BoardConstants::kHidden;
using BoardConstants::kHiddenOrder;
using BoardConstants::kMarkerDepth;
constexpr int kFlightLeftOrder = 29999;   // the pair in flight is drawn over everything on the board,
constexpr int kFlightRightOrder = 30001;  // the right tile over the left one
constexpr int kReturnOrder = 10000;       // a tile flying home is drawn over the board
constexpr float kPuffSeconds = 1;
constexpr float kReturnFadeSeconds = 0.1f;
constexpr float kShakeSeconds = 0.5f;

TweenPtr FadeMaterial(SpriteRenderer* sr, float to, float seconds) {
    auto tween = Tweens::To([sr] { return sr->MaterialAlpha(); }, [sr](float a) { sr->SetMaterialAlpha(a); }, to, seconds);
    tween->SetTarget(sr);
    return tween;
}
}  // namespace

// [SECTION] Selection and matching

void CardManager::Checked(bool check, int index, Vector3 pos) {
    Node* marker = _checkedObj.Live();
    if (!marker) return;
    auto* sr = marker->GetComponent<SpriteRenderer>();
    // Each showing starts the marker's animation afresh; one still running from the last showing
    // would fight it.
    TweenManager& tweens = Tweens::Manager();
    tweens.Kill(marker);
    if (sr) tweens.Kill(sr);

    if (!check) {
        marker->SetPosition(kHidden);
        if (sr) {
            sr->SetSortingOrder(kHiddenOrder);
            sr->SetColor(_yellowCard);
        }
        return;
    }
    const CardConfig& config = Config();
    marker->SetPosition(pos + Vector3{0, 0, kMarkerDepth});
    if (sr) {
        sr->SetSortingOrder(index);
        sr->SetColor(_yellowCard);
    }
    PlaySound(DataModel::Sound::Sound_Pick);
    if (sr) {
        Tweens::To([sr] { return sr->GetColor().a; },
                   [sr](float a) {
                       Color c = sr->GetColor();
                       c.a = a;
                       sr->SetColor(c);
                   },
                   config.AlphaEnd, config.AlphaTime)
            ->SetTarget(sr);
    }
    marker->SetLocalScale(Vector3::One() * config.PickStart);
    Tweens::Scale(marker, config.PickEnd, config.PickTime);
}

bool CardManager::CanPickPair(const BaseCard& cur) const {
    const BaseCard* s = _lastTouchedCards;
    return s && FacesPair(cur.ID, s->ID);
}

void CardManager::PickPair(BaseCard& cur) {
    if (!_lastTouchedCards) return;
    BaseCard& s = *_lastTouchedCards;
    // A selection that is no longer free (something covers it again) cannot be matched: the
    // tapped tile takes its place.
    if (!CanPickPair(cur) || s.Status != CardStatus::CanUse) {
        // The tile does not pair with the selection: it becomes the selection instead.
        _lastTouchedCards = &cur;
        Node* obj = cur.cardObj.Get();
        Checked(true, AssignSortingOrder(cur), obj ? obj->Position() : Vector3{});
        return;
    }

    cur.Status = CardStatus::Used;
    s.Status = CardStatus::Used;
    Checked(false, 0, {});
    for (BaseCard* t : {&cur, &s})
        if (BoxCollider* box = t->boxColider.Live()) box->SetEnabled(false);

    DataModel& record = DataModel::Instance();
    // The history holds the previous match. A second pair of the same ordinary face right after it
    // continues a run of that face: a gang. Anything else ends the run.
    if (!_cardMoveHistory.empty() && _cardMoveHistory.size() % 2 == 0) {
        CardsEvent oldest = std::move(_cardMoveHistory.front());
        _cardMoveHistory.pop_front();
        const BaseCard* before = oldest.targetsCardsList.empty() ? nullptr : oldest.targetsCardsList.front();
        bool sameRun = before && before->ID < ALL_COLORS_NUM && before->ID == s.ID;
        _cardMoveHistory.push_back(std::move(oldest));
        if (sameRun) {
            StartGang();
        } else {
            record.ClearCards();
            ClearHistory();
        }
    }
    if (_cardMoveHistory.empty()) record.ClearCards();

    MoveCardsLogicalTo(cur, -1, -1, true, true);
    MoveCardsLogicalTo(s, -1, -1, true, true);

    // A pair taken back by undo and matched again must not count twice for the missions. The test
    // compares faces, so re-matching two undone 43s is caught, while 42 with 43 is not.
    bool counts = true;
    if (!_playBackedList.empty()) {
        int u0 = _playBackedList[0]->ID;
        int u1 = _playBackedList.size() > 1 ? _playBackedList[1]->ID : -1;
        counts = !((u0 == cur.ID || u1 == s.ID) && (u1 == cur.ID || u0 == s.ID));
    }
    if (counts) {
        MissionDataModel& missions = MissionDataModel::Instance();
        if (IsSeason(cur.ID) && IsSeason(s.ID)) {
            for (int i = 0; i < 2; ++i)
                if (missions.DelMakeSeasonMatch) missions.DelMakeSeasonMatch();
        } else if (IsFlower(cur.ID) && IsFlower(s.ID)) {
            for (int i = 0; i < 2; ++i)
                if (missions.DelMakeFlowerMatch) missions.DelMakeFlowerMatch();
        }
    }
    _playBackedList.clear();

    record.AddCard(cur.ID);
    record.AddCard(s.ID);
    EffectMoveToMiddlePoint(cur, s, nullptr);
    StartCombo();
    UpdateUseableStatus(false);
    Checked(false, 0, {});
    _lastTouchedCards = nullptr;
}

// [SECTION] Match flights

void CardManager::EffectMoveToMiddlePoint(BaseCard& t1, BaseCard& t2, std::function<void()> action) {
    const CardConfig& config = Config();
    const float meet = config.CardMoveOutTime + config.CardMoveToMiddleTime;
    const float end = meet + std::max(config.MiddleStayTime, config.CardMoveNormalTime);

    // A refusal shake, or a flight home after an undo or a shuffle, still running would fight the
    // match flight for the tile: each ends now, with the tile at its place.
    TweenManager& tweens = Tweens::Manager();
    for (BaseCard* t : {&t1, &t2}) {
        if (Node* obj = t->cardObj.Get()) tweens.Kill(obj, true);
        StopReturn(*t, true);
    }

    auto positionOf = [](const BaseCard& t) { Node* obj = t.cardObj.Get(); return obj ? obj->Position() : Vector3{}; };
    Vector3 p1 = positionOf(t1), p2 = positionOf(t2);
    Vector3 mid = (p1 + p2) * 0.5f;
    BaseCard& left = p1.x <= p2.x ? t1 : t2;
    BaseCard& right = p1.x <= p2.x ? t2 : t1;
    if (SpriteRenderer* sr = left.sprite.Live()) sr->SetSortingOrder(kFlightLeftOrder);
    if (SpriteRenderer* sr = right.sprite.Live()) sr->SetSortingOrder(kFlightRightOrder);

    Flight flight;
    flight.id = ++_lastFlightId;
    flight.tiles = {&left, &right};
    std::shared_ptr<Sequence> sequence = Sequence::Create();
    sequence->TieTo(_lifetime);

    sequence->InsertCallback(0, [this] {
        ++_movingQueueLeftNum;
        _canPlayBack = false;
    });
    AddFlightMotion(*sequence, flight, mid);
    const bool ownPuff = static_cast<bool>(action);
    sequence->InsertCallback(meet, [this, mid, ownPuff] { PuffAt(mid, ownPuff); });  // the midpoint of the two spots too
    const int id = flight.id;
    sequence->InsertCallback(end, [this, id, action = std::move(action)] { EndFlight(id, action); });

    _flights.push_back(std::move(flight));
    TrackMotion(sequence);
}

void CardManager::AddFlightMotion(Sequence& sequence, Flight& flight, Vector3 mid) {
    const CardConfig& config = Config();
    const float out = config.CardMoveOutTime;
    const float toMiddle = config.CardMoveToMiddleTime;
    const float fade = config.CardMoveNormalTime;
    const float range = config.CardMoveOutRange;
    const float meet = out + toMiddle;
    // Half a tile's width each side of the midpoint, so the two meet edge to edge; first each
    // swings out by the range, away from the other.
    const Vector3 spots[2] = {mid - Vector3{CARDS_HALFWIDTH, 0, 0}, mid + Vector3{CARDS_HALFWIDTH, 0, 0}};
    const Vector3 outward[2] = {spots[0] - Vector3{range, 0, 0}, spots[1] + Vector3{range, 0, 0}};
    auto add = [&](int k, float at, TweenPtr tween) {
        flight.motion[k].push_back(tween);
        sequence.Insert(at, std::move(tween));
    };
    for (int k = 0; k < 2; ++k) {
        BaseCard& t = *flight.tiles[k];
        Node* obj = t.cardObj.Get();
        if (!obj) continue;
        TweenPtr away = Tweens::Move(obj, outward[k], out);
        away->SetEase(Ease::OutQuint);
        add(k, 0, away);
        TweenPtr together = Tweens::Move(obj, spots[k], toMiddle);
        together->SetEase(config.EaseType);
        add(k, out, together);
        if (SpriteRenderer* sr = t.sprite.Live()) add(k, meet, FadeMaterial(sr, 0, fade));
        TweenPtr shrink = Tweens::Scale(obj, 0.5f, fade);
        shrink->SetEase(Ease::Linear);
        add(k, meet, shrink);
    }
}

void CardManager::PuffAt(Vector3 at, bool ownPuff) {
    if (!ownPuff) {
        // The shared puff serves the player's matches; overlapping ones simply move it.
        Node* puff = _smog.Live();
        if (!puff) return;
        puff->SetPosition(at);
        puff->SetActive(true);
        Ref<Node> ref = puff;
        VantorFramework::VantorTool::VantorTool::DelayPlayFunction(kPuffSeconds, [ref] {
            if (Node* p = ref.Live()) {
                p->SetPosition(kHidden);
                p->SetActive(false);
            }
        });
        return;
    }
    // Gang pairs come 0.3 s apart, faster than a puff lasts: each gets a copy of its own,
    // borrowed from the pool and given back when it has faded.
    Node* copy = SpawnManager::Instance().SpawnObject(SpwanType::Effect, "-4");
    copy->SetPosition(at);
    Ref<Node> ref = copy;
    VantorFramework::VantorTool::VantorTool::DelayPlayFunction(kPuffSeconds, [ref] {
        if (Node* p = ref.Live()) SpawnManager::Instance().DespawnObject(p);
    });
}

void CardManager::EndFlight(int id, const std::function<void()>& action) {
    --_movingQueueLeftNum;
    _canPlayBack = true;
    CheckCameraPos(false, false);
    if (action) action();
    std::erase_if(_flights, [id](const Flight& f) { return f.id == id; });
    // Only the last flight still running decides how the level stands. A flight launched since
    // the last frame counts itself only when its timeline starts, later in this frame or the next,
    // but it is listed from its launch: its own end decides then.
    if (_movingQueueLeftNum > 0 || !_flights.empty()) return;
    CheckVictory();
    DataModel& record = DataModel::Instance();
    if (record.ResultStatus == ResultStatus::Success) {
        StopEffect();
        record.LevelOver();
        ShowScreenOrLog(DataModel::UI::UI_RESULT);
    }
}

void CardManager::LeaveFlight(BaseCard& tile) {
    for (Flight& flight : _flights)
        for (int k = 0; k < 2; ++k) {
            if (flight.tiles[k] != &tile) continue;
            for (auto& motion : flight.motion[k])
                if (TweenPtr tween = motion.lock()) tween->Kill();
            flight.motion[k].clear();
            flight.tiles[k] = nullptr;
        }
}

// [SECTION] Return flights, shakes and the rest of the motion

void CardManager::EffectMoveTo(BaseCard& tile, float terminal, bool showEffect, bool useForce) {
    Node* obj = tile.cardObj.Get();
    if (!obj) return;
    // A tile brought back while its match flight still runs leaves that flight: the flight would
    // otherwise go on moving and fading it after it is home.
    LeaveFlight(tile);
    StopReturn(tile, false);
    SpriteRenderer* sr = tile.sprite.Live();
    Vector3 home = HomePosition(tile);
    if (sr) FadeMaterial(sr, 1, kReturnFadeSeconds);
    if (!showEffect) {
        obj->SetLocalPosition(home);
        obj->SetLocalScale(Vector3::One());
        if (sr) sr->SetSortingOrder(AssignSortingOrder(tile));
        return;
    }

    std::shared_ptr<Sequence> sequence = Sequence::Create();
    sequence->TieTo(_lifetime);
    Ref<SpriteRenderer> sprite = sr;
    BaseCard* t = &tile;
    sequence->AppendCallback([sprite] {
        if (SpriteRenderer* s = sprite.Live()) s->SetSortingOrder(kReturnOrder);
    });
    sequence->Append(Tweens::LocalMove(obj, home, terminal));  // the tweening default ease
    sequence->Join(Tweens::Scale(obj, 1.0f, terminal));
    sequence->AppendCallback([this, sprite, t] {
        if (SpriteRenderer* s = sprite.Live()) s->SetSortingOrder(AssignSortingOrder(*t));
    });
    sequence->OnComplete([this, useForce, t] {
        std::erase_if(_returns, [t](const auto& entry) { return entry.first == t || entry.second.expired(); });
        PlaceHintMarker(*t);
        CheckCameraPos(useForce, false);
        if (_frameWhenLanded && _returns.empty()) {
            _frameWhenLanded = false;
            CheckCameraPos(true, true);
        }
    });
    std::erase_if(_returns, [](const auto& entry) { return entry.second.expired(); });
    _returns.emplace_back(t, sequence);
    TrackMotion(sequence);
}

bool CardManager::IsReturning(const BaseCard& tile) const {
    return std::any_of(_returns.begin(), _returns.end(), [&](const auto& entry) { return entry.first == &tile && !entry.second.expired(); });
}

void CardManager::StopReturn(BaseCard& tile, bool complete) {
    std::vector<TweenPtr> stopping;
    std::erase_if(_returns, [&](const auto& entry) {
        if (entry.first != &tile) return false;
        if (TweenPtr tween = entry.second.lock()) stopping.push_back(tween);
        return true;
    });
    for (TweenPtr& tween : stopping) tween->Kill(complete);
}

void CardManager::EffectShakeCard(BaseCard& tile) {
    if (tile.IsVib) return;
    Node* obj = tile.cardObj.Get();
    if (!obj) return;
    tile.IsVib = true;
    const GameConfig& config = GameConfig::Instance();
    TweenPtr shake = Tweens::Shake(obj, kShakeSeconds, config.strength, config.vib, config.random, false, true);
    BaseCard* t = &tile;
    shake->TieTo(_lifetime);
    shake->OnComplete([t] { t->IsVib = false; });
    TrackMotion(shake);
}

void CardManager::DropBlockedSelection() {
    if (!_lastTouchedCards || _lastTouchedCards->Status == CardStatus::CanUse) return;
    _lastTouchedCards = nullptr;
    Checked(false, 0, {});
}

void CardManager::StopEffect() {
    SetInputEnabled(true);
    _lastTouchedCards = nullptr;
    Checked(false, 0, {});
}

void CardManager::TrackMotion(const std::shared_ptr<Tween>& tween) {
    std::erase_if(_boardMotion, [](const std::weak_ptr<Tween>& w) { return w.expired(); });
    _boardMotion.push_back(tween);
}

void CardManager::StopBoardMotion() {
    auto motion = std::move(_boardMotion);
    _boardMotion.clear();
    for (auto& weak : motion)
        if (TweenPtr tween = weak.lock()) tween->Kill();
    _flights.clear();
    _returns.clear();
    // A shake killed before its end never clears its flag.
    for (BaseCard* tile : _currentLevelList) tile->IsVib = false;
}

void CardManager::PlaySound(const std::string& name) { AudioManager::Instance().TryPlaySE(name); }

void CardManager::SetInputEnabled(bool enabled) {
    if (InputControlManager* input = InputControlManager::Existing()) input->SetIsEnable(enabled);
}
