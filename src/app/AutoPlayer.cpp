#include "app/AutoPlayer.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "analysis/TileSight.h"
#include "board/BaseCard.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "screens/IGameFlow.h"
#include "data/ChapterDataModel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollList.h"
#include "screens/UIChapterBtnClick.h"
#include "screens/UIGame.h"
#include "screens/UILevelBtnClick.h"
#include "services/HouseVideoSpot.h"

namespace {
constexpr int kMaxShufflesPerLevel = 40;  // a level still stuck after this many is given up
constexpr float kShuffleFlight = 1.1f;    // the shuffle's tiles fly for a second
constexpr int kMaxStuckTaps = 6;          // taps on the stuck screen's offer before giving up
}  // namespace

void AutoPlayer::Setup(int levels, std::ostream& out, std::uint32_t seed) {
    _levels = levels;
    _out = &out;
    _rng.seed(seed);
    _done = levels <= 0;
}

std::string AutoPlayer::Line(int level, bool won, int stars, int seconds) {
    return fmt::format("level {}: {}, {} star{}, {} s", level, won ? "won" : "failed", stars, stars == 1 ? "" : "s", seconds);
}

void AutoPlayer::TapAt(Vector2 point) {
    InputState& input = Engine::Current().GetInput();
    input.Push(InputEvent::MouseMove(point));
    input.Push(InputEvent::MouseDown(point));
    _pressed = point;
    _releasePending = true;
}

bool AutoPlayer::TapWidget(const std::string& screen, const std::string& name) {
    BaseUI* ui = UIManager::Instance().GetUIByName(screen);
    if (!ui || !ui->IsShowing()) return false;
    Node* node = NodeUtil::FindTheChildNode(&ui->GetNode(), name);
    if (!node || !node->ActiveInHierarchy()) return false;
    TapAt(ui::RectTransform::Of(*node).ScreenCenter());
    return true;
}

void AutoPlayer::Update() {
    if (_done || !_out) return;
    if (_releasePending) {  // a tap is a press in one frame and a release in the next
        Engine::Current().GetInput().Push(InputEvent::MouseUp(_pressed));
        _releasePending = false;
        return;
    }
    if (_wait > 0) {
        _wait -= Time::UnscaledDeltaTime();
        return;
    }
    IGameFlow* flow = IGameFlow::Current();
    if (!flow) return;
    UIManager& screens = UIManager::Instance();
    // The rating prompt after a win from the rating level on: not now (a demo opens no store).
    // It covers the result, which is told only once all the same.
    if (TapWidget(DataModel::UI::UI_RATE, "Button_No")) {
        _wait = 1;
        return;
    }
    if (BaseUI* result = screens.GetUIByName(DataModel::UI::UI_RESULT); result && result->IsShowing()) {
        OnResult();
        return;
    }
    _resultSeen = false;
    if (OnVideoSpot()) return;
    if (OnStuck()) return;
    // The first entry of a prologue level opens its help: read, and closed.
    if (BaseUI* help = screens.GetUIByName(DataModel::UI::UI_HELP); help && help->IsShowing()) {
        if (TapWidget(DataModel::UI::UI_HELP, "Button_Exit")) _wait = 1;
        return;
    }
    // The title, or the level select (also the one a result's chapter button leads to).
    BaseUI* levels = screens.GetUIByName(DataModel::UI::UI_LEVELS);
    if (!flow->InGame() || (levels && levels->IsShowing())) {
        ChooseLevel();
        return;
    }
    CardManager& board = CardManager::Instance();
    if (!flow->IsGame() || !board.DataLoadDone()) return;  // a fade, a pop-up, a level loading
    PlayBoard();
}

bool AutoPlayer::OnVideoSpot() {
    HouseVideoSpot* spot = Engine::Current().GetScene().FindObjectOfType<HouseVideoSpot>();
    if (!spot) return false;
    // Watched to its end, then closed; nothing under it is tapped while it is up.
    if (spot->Watched()) {
        if (Node* close = NodeUtil::FindTheChildNode(&spot->GetNode(), "Button_Close"); close && close->ActiveInHierarchy()) {
            TapAt(ui::RectTransform::Of(*close).ScreenCenter());
            _wait = 1;
        }
    }
    return true;
}

bool AutoPlayer::OnStuck() {
    UIManager& screens = UIManager::Instance();
    BaseUI* stuck = screens.GetUIByName(DataModel::UI::UI_STUCK);
    if (!stuck || !stuck->IsShowing()) {
        _stuckTaps = 0;
        return false;
    }
    // The offer's shuffle moves the tiles: where they were seen says nothing any more.
    _visibleSpot.clear();
    _second = nullptr;
    // The free shuffle (or a video for one); a person who keeps getting nowhere gives up.
    if (BaseUI* noVideo = screens.GetUIByName(DataModel::UI::UI_NOADS); noVideo && noVideo->IsShowing()) {
        TapWidget(DataModel::UI::UI_NOADS, "Button_OK");
        _wait = 1;
        return true;
    }
    if (_stuckTaps++ < kMaxStuckTaps) TapWidget(DataModel::UI::UI_STUCK, "Button_WatchVedio");
    else TapWidget(DataModel::UI::UI_STUCK, "Button_Exit");
    _wait = 2;
    return true;
}

void AutoPlayer::ChooseLevel() {
    IGameFlow* flow = IGameFlow::Current();
    if (!flow || flow->IsChangingScreens()) return;
    // The title leads to the level select; there the frontier level, through its chapter.
    // A returning player is asked whether to continue: the demo chooses its level in the level
    // select, as a first start does, so every run goes through the same screens.
    if (TapWidget(DataModel::UI::UI_CONFIRM, "Button_NewGame")) {
        _wait = 1;
        return;
    }
    BaseUI* levels = UIManager::Instance().GetUIByName(DataModel::UI::UI_LEVELS);
    if (!levels || !levels->IsShowing()) {
        if (TapWidget(DataModel::UI::UI_MAIN, "Button_Start")) _wait = 1;
        return;
    }
    const int target = DataModel::Instance().UnLockedMaxLevel();
    const int chapter = ChapterDataModel::Instance().GetCHRNum_Real(target);
    Node* cell = nullptr;
    ui::Canvas::Walk(levels->GetNode().GetScene(), [&](Node& node, const ui::Canvas::WalkState&) {
        if (cell) return;
        if (auto* level = node.GetComponent<UILevelBtnClick>(); level && level->LevelID() == target) cell = &node;
        else if (auto* card = node.GetComponent<UIChapterBtnClick>(); card && card->ChapID() == chapter) cell = &node;
    });
    // Only a cell the list shows takes the tap: one still below its edge (the list gliding to the
    // frontier) would be a tap on the bar over it.
    if (cell) {
        const Vector2 centre = ui::RectTransform::Of(*cell).ScreenCenter();
        for (Node* n = cell->Parent(); n; n = n->Parent())
            if (n->GetComponent<ui::ScrollList>()) {
                if (!ui::RectTransform::Of(*n).ContainsScreenPoint(centre)) return;
                break;
            }
    }
    if (!cell) {
        // Another chapter's level list (the level select reopened where the player left it):
        // back to the chapter list. The frontier's own list may still be gliding to it: wait.
        if (!DataModel2::Instance().IsChapUI && ChapterDataModel::Instance().SelectChapter != chapter &&
            TapWidget(DataModel::UI::UI_LEVELS, "Button_Back"))
            _wait = 1;
        return;
    }
    TapAt(ui::RectTransform::Of(*cell).ScreenCenter());
    _wait = 1;
}

void AutoPlayer::OnResult() {
    if (!_resultSeen) {
        // The result is told once: the stars and the time the in-game screen handed over.
        _resultSeen = true;
        DataModel& record = DataModel::Instance();
        auto* game = dynamic_cast<UIGame*>(UIManager::Instance().GetUIByName(DataModel::UI::UI_GAME));
        int seconds = game ? static_cast<int>(game->GameTime()) : 0;
        bool won = record.ResultStatus == ResultStatus::Success;
        *_out << Line(record.CurrentLevel(), won, won ? record.CurrentStarNum : 0, seconds) << std::endl;
        ++_played;
        _visibleSpot.clear();
        _second = nullptr;
        _shuffles = 0;
        _wait = RESULT_PAUSE;
        return;
    }
    if (_played >= _levels) {
        _done = true;
        if (quitWhenDone) Application::Quit();
        return;
    }
    // A win: next, or after a chapter's last level the chapter list, where the next chapter's
    // first level is chosen as any other. A loss: the same level again.
    if (DataModel::Instance().ResultStatus == ResultStatus::Success) {
        if (!TapWidget(DataModel::UI::UI_RESULT, "Button_Next")) TapWidget(DataModel::UI::UI_RESULT, "Button_Chapter");
    } else {
        TapWidget(DataModel::UI::UI_RESULT, "Button_Replay");
    }
    _wait = 1;
}

std::optional<Vector2> AutoPlayer::TapPoint(const BaseCard& tile) {
    Camera* cam = _camera.Live();
    if (!cam) _camera = cam = Camera::Main();
    if (!cam) return std::nullopt;
    Vector2 point;
    // What hides what does not change as the camera glides, so a spot once seen stays seen until
    // tiles move (a shuffle or an undo).
    auto known = _visibleSpot.find(&tile);
    if (std::optional<int> spot = TileSight::VisibleSpot(*cam, tile, point, known == _visibleSpot.end() ? 0 : known->second)) {
        _visibleSpot[&tile] = *spot;
        return point;
    }
    return std::nullopt;
}

void AutoPlayer::PlayBoard() {
    CardManager& board = CardManager::Instance();
    if (_second) {
        const BaseCard* tile = _second;
        _second = nullptr;
        if (tile->Status == CardStatus::CanUse) {
            if (auto point = TapPoint(*tile)) {
                TapAt(*point);
                _wait = TAP_PAUSE;
                return;
            }
        }
    }
    // The free tiles a person can see, and the pairs among them.
    std::vector<BaseCard*> free;
    for (auto& [layer, indices] : board.CurCanUseCardIndex())
        for (int index : indices)
            if (BaseCard* tile = board.FindCard(layer, index); tile && tile->Status == CardStatus::CanUse && TapPoint(*tile))
                free.push_back(tile);
    std::vector<std::pair<BaseCard*, BaseCard*>> pairs;
    for (std::size_t i = 0; i < free.size(); ++i)
        for (std::size_t j = i + 1; j < free.size(); ++j)
            if (FacesPair(free[i]->ID, free[j]->ID)) pairs.push_back({free[i], free[j]});
    if (pairs.empty()) {
        // The board tells stuck when the last flight lands; then the shuffle button, as a person.
        if (board.MovingQueueLeftNum() > 0) return;
        if (_shuffles >= kMaxShufflesPerLevel) return;
        if (TapWidget(DataModel::UI::UI_GAME, "Button_Shuffle")) {
            ++_shuffles;
            _visibleSpot.clear();
            _wait = kShuffleFlight;
        }
        return;
    }
    // Higher tiles first: taking them opens the most below; ties at random.
    std::shuffle(pairs.begin(), pairs.end(), _rng);
    auto height = [](const std::pair<BaseCard*, BaseCard*>& p) { return p.first->Layer + p.second->Layer; };
    auto best = std::max_element(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) { return height(a) < height(b); });
    if (auto point = TapPoint(*best->first)) {
        TapAt(*point);
        _second = best->second;
        _wait = TAP_PAUSE;
    }
}
