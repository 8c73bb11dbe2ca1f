/*
 * Builds the in-level pause dialog on top of DialogUI and turns its buttons into ways back to play
 * or out of the level. OnAwake resolves the buttons and switches, Listen and StopListening attach
 * and detach them, and enabling the dialog stops play through IGameFlow. Continue, restart and
 * back to levels hand their closing step to Leave, while how to play opens the help and leaves
 * this dialog open.
 */
#include "screens/UIPause.h"

#include <stdexcept>

#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/GameConfig.h"
#include "engine/ui/Button.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "framework/VantorTool.h"
#include "screens/IGameFlow.h"
#include "services/AdManager.h"

namespace {
// A missing button stops creation with an exception that names it, so Listen can use the pointers
// without null checks.
ui::Button* FindButton(const Node* root, const char* name) {
    auto* button = NodeUtil::GetTheChildNodeComponetScripts<ui::Button>(root, name);
    if (!button) throw std::runtime_error(std::string("the pause dialog needs ") + name);
    return button;
}
}  // namespace

void UIPause::OnAwake() {
    SetUpDialog();
    _btnPlay = FindButton(Root(), "Button_Continue");
    _btnReplay = FindButton(Root(), "Button_Restart");
    _btnBackToLevels = FindButton(Root(), "Button_ExitGame");
    _btnHowPlay = FindButton(Root(), "Button_How");
    _switches.Find(*this, Root());
}

void UIPause::OnStart() { _fadeTime = GameConfig::Instance().FadeTime; }

void UIPause::OnEnabled(bool replay) {
    EnterDialog(replay);
    IGameFlow::Get().SetIsGame(false);
}

void UIPause::OnDisabled(bool freeze) { ExitDialog(freeze); }

void UIPause::Listen() {
    _btnPlay->AddListener(Action(&UIPause::OnClickContinue));
    _btnReplay->AddListener(Action(&UIPause::OnClickRestart));
    _btnBackToLevels->AddListener(Action(&UIPause::OnClickBackToLevels));
    _btnHowPlay->AddListener(Action(&UIPause::OnClickHowToPlay));
    _switches.Bind();
}

void UIPause::StopListening() {
    // A button whose object has already gone yields null here and is skipped.
    for (auto* button : {_btnPlay.Live(), _btnReplay.Live(), _btnBackToLevels.Live(), _btnHowPlay.Live()})
        if (button) button->RemoveAllListeners();
    _switches.Unbind();
}

void UIPause::OnShow() {
    PlayEntrance();
    _switches.Refresh();
}

void UIPause::OnClickContinue() {
    AdManager::Instance().DOT_EVENT("UI_PAUSE_PLAY");
    Leave([this] {
        // Play resumes after CloseSelf, so the level clock does not run under a dialog still on
        // screen.
        CloseSelf();
        IGameFlow::Get().SetIsGame(true);
    });
}

void UIPause::OnClickRestart() {
    AdManager::Instance().DOT_EVENT("UI_PAUSE_RESET");
    Leave([this] {
        IGameFlow::Get().ReStartGame();
        CloseSelf();
    });
}

void UIPause::OnClickBackToLevels() {
    AdManager::Instance().DOT_EVENT("UI_PAUSE_BACKTOLEVEL");
    Leave([this] { CloseSelf(); });
    // The fade time is split evenly: of 1 second, 0.5 covers the screen and 0.5 uncovers it. The
    // callbacks hold only this number, so they do not need the dialog to exist any more.
    float half = _fadeTime * 0.5f;
    UIManager::Instance().ShowFade(half, [half] {
        DataModel2::Instance().IsChapUI = false;
        if (!ShowLevelSelect()) {
            IGameFlow::Get().EnterMainMenu();  // never a covered screen with nothing under it
            return;
        }
        VantorFramework::VantorTool::VantorTool::DelayPlayFunction(0.2f, [half] { UIManager::Instance().HideFade(half, nullptr); });
    });
}

void UIPause::OnClickHowToPlay() {
    UIManager::Instance().Show(DataModel::UI::UI_HELP);
    AdManager::Instance().DOT_EVENT("UI_PAUSE_HTP");
}
