/*
 * Carries a stacked dialog from setup to close, in steps that derived screens call from their own
 * hooks. Three flags link the steps: _isFreeze decides whether the entrance plays, _listening
 * keeps Listen and StopListening paired, and _leaving admits one way out at a time.
 */
#include "screens/DialogUI.h"

#include "data/DataModel.h"
#include "engine/Log.h"
#include "framework/AudioManager.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "framework/VantorTool.h"

void DialogUI::SetUpDialog() {
    UIType& kind = CurrentUIType();
    kind.uiNodeType = UINodeTypeEnum::PopUp;
    kind.uiShowMode = UIShowModeEnum::Stack;
    kind.uiTransparent = UITransparentEnum::NoPenetratingMiddle;
    kind.isClearPopUp = false;
    Node* root = nullptr;
    Node& self = GetNode();
    // Looks at direct children only and stops at the first match.
    for (std::size_t i = 0; i < self.ChildCount() && !root; ++i)
        if (self.GetChild(i)->Name() == "Container_Anim") root = self.GetChild(i);
    if (!root) throw std::runtime_error(AssetsName() + self.Name() + ": a dialog needs its root Container_Anim");
    _root = root;
    _animations = AnimationManager::GetAllAnim(root);
}

void DialogUI::EnterDialog(bool replay, bool openSound) {
    _isFreeze = replay;
    // A replay leaves _leaving as it was, so being uncovered does not by itself allow a second way
    // out.
    if (!replay) {
        _leaving = false;
        if (openSound) PlaySound(DataModel::Sound::Sound_OPENUI);
    }
    if (!_listening) Listen();
    _listening = true;
}

void DialogUI::ExitDialog(bool freeze, bool closeSound) {
    if (_listening) StopListening();
    _listening = false;
    if (!freeze && closeSound) PlaySound(DataModel::Sound::Sound_CLOSEUI);
}

void DialogUI::PlayEntrance(bool always) {
    if (!_listening) Listen();
    _listening = true;
    if (always || !_isFreeze) AnimationManager::Restart(_animations, "1");
}

bool DialogUI::TakeWayOut() {
    if (_leaving) return false;
    _leaving = true;
    return true;
}

bool DialogUI::Leave(std::function<void()> afterExit) {
    if (!TakeWayOut()) return false;
    AnimationManager::Restart(_animations, "2");
    Ref<DialogUI> self = this;
    // Holds a Ref because the dialog may be destroyed during the delay. afterExit may destroy it
    // too, hence the second Live() test before _leaving is touched.
    VantorFramework::VantorTool::VantorTool::DelayPlayFunction(EXIT_SECONDS, [self, afterExit = std::move(afterExit)] {
        if (!self.Live()) return;
        if (afterExit) afterExit();
        // A dialog that was not closed after all (another pop-up came over it) can be left again.
        if (self.Live() && self->IsShowing()) self->_leaving = false;
    });
    return true;
}

void DialogUI::CloseSelf() {
    UIManager& screens = UIManager::Instance();
    std::vector<BaseUI*> stack = screens.StackUIs();
    // The empty test must come before front(), which is the top pop-up. With B over A, a late
    // close from A finds B there and returns.
    if (!IsShowing() || stack.empty() || stack.front() != this) return;
    screens.Close(AssetsName(), false);
}

void DialogUI::PlaySound(const char* name) { AudioManager::Instance().TryPlaySE(name); }

bool DialogUI::ShowLevelSelect() {
    // Turns a failed Show into false, so a caller can stay where it is instead of unwinding.
    try {
        UIManager::Instance().Show(DataModel::UI::UI_LEVELS);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("the level select cannot be shown: ") + e.what());
        return false;
    }
}
