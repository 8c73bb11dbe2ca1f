// Combos (quick successive matches raise a level up to 5, which falls back when the time runs out)
// and gangs (two pairs of one ordinary face in a row make the board take up to five more free
// pairs by itself, one after the other, with touch input locked).
#include <fmt/format.h>

#include <algorithm>

#include "board/CardConfig.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "data/MissionDataModel.h"
#include "engine/Application.h"
#include "engine/BoxCollider.h"
#include "engine/Time.h"
#include "framework/VantorTool.h"

namespace {
constexpr int kMaxComboLevel = 5;
}

void CardManager::StartCombo() {
    DataModel& record = DataModel::Instance();
    _comboLeftTime = Config().ComboTime;
    if (record.ComboLevel < kMaxComboLevel) ++record.ComboLevel;
    UpdateUseableStatus(false);
    PlaySound(fmt::format("Sound/combo{0}", record.ComboLevel));
    DelCallComboInfo.Raise(_comboLeftTime, record.ComboLevel);
}

void CardManager::EndCombo() {
    _comboLeftTime = -1;
    DataModel::Instance().ComboLevel = 0;
    DelCallComboInfo.Raise(-1.0f, 0);
    UpdateUseableStatus(true);
}

void CardManager::UpdateEngine() {
    // The clock only runs while the level is live and a board is laid out. With no shell to ask
    // (tools, benchmarks) the level counts as live.
    bool running = !IsGameRunning || IsGameRunning();
    if (_comboLeftTime < 0 || !running || _rowPointsNum <= 0) return;
    _comboLeftTime -= Time::DeltaTime();
    if (_comboLeftTime < 0) EndCombo();
    else Application::RequestFrame();  // the combo gauge drains on screen every frame
}

void CardManager::StartGang() {
    MissionDataModel& missions = MissionDataModel::Instance();
    if (missions.DelMakeGang) missions.DelMakeGang();

    // Free tiles by pairing key, each layer walked from its last tile to its first, so the tiles
    // popped first are the layer's first ones. The pair just picked is Used and stays out.
    GangStacks stacks;
    std::vector<BaseCard*> layerTiles;
    for (auto& [layer, tiles] : _currentAllLevelsCards) {
        layerTiles.clear();
        for (auto& [index, tile] : tiles) layerTiles.push_back(tile);
        for (auto it = layerTiles.rbegin(); it != layerTiles.rend(); ++it)
            if ((*it)->Status == CardStatus::CanUse) stacks[PairingKey((*it)->ID)].push_back(*it);
    }
    PlaySound(DataModel::Sound::Sound_GANG);
    _gang = VantorFramework::VantorTool::VantorTool::Host().StartRoutine(IGangEluminate(std::move(stacks)), _lifetime);
}

Routine CardManager::IGangEluminate(GangStacks canGangPairs) {
    SetInputEnabled(false);
    DelPlayGang.Raise();
    const CardConfig& config = Config();
    // Read once, as the reusable waits of the original set-up were: a later change of the
    // configuration does not reach a gang under way.
    const double waitFirst = config.GangWaitTime;
    const double interval = config.GangInterval;
    const int most = config.GangMaxNum;
    co_await WaitForSeconds{waitFirst};

    int taken = 0;
    bool full = false;
    for (auto& [key, stack] : canGangPairs) {
        while (stack.size() >= 2 && !full) {
            BaseCard* b1 = stack.back();
            stack.pop_back();
            BaseCard* b2 = stack.back();
            stack.pop_back();
            // Taps cannot reach a tile in flight; its display object goes back to the pool when
            // the flight ends, the record already now.
            for (BaseCard* b : {b1, b2})
                if (BoxCollider* box = b->boxColider.Live()) box->SetEnabled(false);
            EffectMoveToMiddlePoint(*b1, *b2, [this, b1, b2] {
                DestroyCardsObj(*b1);
                DestroyCardsObj(*b2);
            });
            RemoveCardsOnlyData(*b1, true, false);
            RemoveCardsOnlyData(*b2, true, false);
            StartCombo();
            if (++taken >= most) {
                full = true;
                break;
            }
            co_await WaitForSeconds{interval};
        }
        if (full) break;
    }

    ClearHistory();
    DataModel::Instance().ClearCards();
    CheckCameraPos(false, false);
    SetInputEnabled(true);
    canGangPairs.Clear();
}
