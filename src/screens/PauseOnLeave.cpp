/*
 * Listens for Escape while enabled and opens the pause dialog over a live level, or continues from
 * it if it is already on top.
 */
#include "screens/PauseOnLeave.h"

#include "data/DataModel.h"
#include "framework/InputControlManager.h"
#include "framework/UIManager.h"
#include "screens/IGameFlow.h"
#include "screens/UIPause.h"

void PauseOnLeave::OnEnable() {
    _escape = InputControlManager::Instance().EscapeCallBack.Subscribe([this] { OnEscape(); });
}

void PauseOnLeave::OnDisable() {
    // Existing() may give null, in which case there is nothing left to unsubscribe from.
    if (InputControlManager* input = InputControlManager::Existing()) input->EscapeCallBack.Unsubscribe(_escape);
}

void PauseOnLeave::OnApplicationPause(bool paused) {
    if (paused) PauseLevel();
}

bool PauseOnLeave::PauseLevel() {
    IGameFlow* game = IGameFlow::Current();
    if (!game || !game->IsGame()) return false;
    // The clock runs only while a level is live, and no dialog stands over a live level.
    UIManager& screens = UIManager::Instance();
    if (!game->InGame() || !screens.StackUIs().empty()) return false;
    screens.Show(DataModel::UI::UI_PAUSE);
    return true;
}

void PauseOnLeave::OnEscape() {
    // Stops here once the dialog has opened, or the same key press would find it on the stack and
    // continue at once.
    if (PauseLevel()) return;
    std::vector<BaseUI*> stack = UIManager::Instance().StackUIs();
    if (stack.empty()) return;
    // A pause dialog that is hidden or already leaving ignores the key.
    if (auto* pause = dynamic_cast<UIPause*>(stack.front()); pause && pause->IsShowing() && !pause->Leaving()) pause->OnClickContinue();
}
