#include "app/DesktopShortcuts.h"

#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/Input.h"
#include "framework/VantorTool.h"

void DesktopShortcuts::OnEnable() {
    _levelOver = DataModel::Instance().DelLevelOver.Subscribe([this] { OnLevelOver(); });
}

void DesktopShortcuts::OnDisable() {
    if (DataModel::HasInstance()) DataModel::Instance().DelLevelOver.Unsubscribe(_levelOver);
}

void DesktopShortcuts::Update() {
    CardManager& board = CardManager::Instance();
    if (!board.DataLoadDone()) return;
    bool ctrl = Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl);
    if (Input::GetKeyDown(Key::H)) board.ShowHintsEffect();
    if (Input::GetKeyDown(Key::S)) board.Shuffle(false);
    if (Input::GetKeyDown(Key::U) || (ctrl && Input::GetKeyDown(Key::Z))) board.PlayBackStep(2);
}

void DesktopShortcuts::OnLevelOver() {
    DataModel& record = DataModel::Instance();
    if (record.ResultStatus != ResultStatus::Success) return;
    int total = record.TotalLevels();
    int next = CardManager::Instance().GetCurrentLevelData().LevelID + 1;
    if (total > 0 && next > total) next = 1;
    VantorFramework::VantorTool::VantorTool::DelayPlayFunction(NEXT_LEVEL_DELAY, [next] {
        CardManager& board = CardManager::Instance();
        board.UnLoadAllCards();
        board.LoadAllCards(next);
    });
}
