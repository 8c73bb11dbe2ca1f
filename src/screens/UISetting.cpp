/*
 * Runs the settings dialog on top of DialogUI: OnAwake finds the exit button and the switches,
 * Listen and StopListening connect and disconnect them, and a click on exit goes through Leave to
 * CloseSelf.
 */
#include "screens/UISetting.h"

#include <stdexcept>

#include "engine/ui/Button.h"
#include "framework/AnimationManager.h"
#include "framework/NodeUtil.h"
#include "services/AdManager.h"

void UISetting::OnAwake() {
    SetUpDialog();
    _btnExit = NodeUtil::GetTheChildNodeComponetScripts<ui::Button>(Root(), "Button_Exit");
    if (!_btnExit) throw std::runtime_error("the settings dialog needs Button_Exit");
    _switches.Find(*this, Root());
}

void UISetting::OnEnabled(bool replay) { EnterDialog(replay); }

void UISetting::OnDisabled(bool freeze) {
    ExitDialog(freeze);
    // Runs for a freeze as well as for a close, after ExitDialog; an unset handler is skipped.
    if (closeEventHandler) closeEventHandler();
}

void UISetting::Listen() {
    _btnExit->AddListener(Action(&UISetting::OnClickExit));
    _switches.Bind();
}

void UISetting::StopListening() {
    if (_btnExit.Live()) _btnExit->RemoveAllListeners();
    _switches.Unbind();
}

void UISetting::OnShow() {
    PlayEntrance(true);  // at every show, a return from under another dialog included
    _switches.Refresh();
}

void UISetting::OnClickExit() {
    AdManager::Instance().DOT_EVENT("UI_SETTING_CLOSE");
    Leave([this] { CloseSelf(); });
}
