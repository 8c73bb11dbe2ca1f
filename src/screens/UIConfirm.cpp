/*
 * Asks a returning player whether to resume and routes the three answers: enter the current level,
 * go to the level select behind a fade, or just close. The buttons are looked up once in OnAwake,
 * wired in Listen and cleared in StopListening. Both play answers must first get TakeWayOut, while
 * closing goes through Leave.
 */
#include "screens/UIConfirm.h"

#include "data/DataModel.h"
#include "data/GameConfig.h"
#include "data/LanguageModel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "framework/VantorTool.h"
#include "screens/IGameFlow.h"
#include "services/AdManager.h"

void UIConfirm::OnAwake() {
    SetUpDialog();
    descTxt = GetRefComponent<ui::Text>("descTxt");
    newGameBtn = GetRefComponent<ui::Button>("newGameBtn");
    continueBtn = GetRefComponent<ui::Button>("continueBtn");
    exitBtn = GetRefComponent<ui::Button>("exitBtn");
    descTxt->SetText(LanguageModel::Instance().GetString("Do you want to continue last unfinished game?"));
}

void UIConfirm::OnEnabled(bool replay) { EnterDialog(replay); }

void UIConfirm::OnDisabled(bool freeze) { ExitDialog(freeze); }

void UIConfirm::Listen() {
    exitBtn->AddListener(Action(&UIConfirm::OnClickClose));
    newGameBtn->AddListener(Action(&UIConfirm::OnClickNewGame));
    continueBtn->AddListener(Action(&UIConfirm::OnClickContinue));
}

void UIConfirm::StopListening() {
    // Live() gives null for a button that is already gone, and the loop skips it.
    for (auto* button : {exitBtn.Live(), newGameBtn.Live(), continueBtn.Live()})
        if (button) button->RemoveAllListeners();
}

void UIConfirm::OnShow() { PlayEntrance(); }

void UIConfirm::OnClickNewGame() {
    if (!TakeWayOut()) return;
    PlaySound(DataModel::Sound::Sound_CLICK);
    AdManager::Instance().DOT_EVENT("UI_CONFIRM_LEVEL");
    float half = GameConfig::Instance().FadeTime * 0.5f;
    // The fade ends later, when the dialog may no longer exist, so the callback checks a Ref.
    Ref<UIConfirm> self = this;
    UIManager::Instance().ShowFade(half, [self, half] {
        if (self.Live()) self->CloseSelf();
        ShowLevelSelect();  // the main menu stays under the fade when it cannot be shown
        // The cover holds 0.2 seconds more, then lifts over the other half: a FadeTime of 1 gives
        // 0.5 each way.
        VantorFramework::VantorTool::VantorTool::DelayPlayFunction(0.2f, [half] { UIManager::Instance().HideFade(half, nullptr); });
    });
}

void UIConfirm::OnClickContinue() {
    if (!TakeWayOut()) return;
    PlaySound(DataModel::Sound::Sound_CLICK);
    IGameFlow::Get().EnterGame(DataModel::Instance().CurrentLevel());
    AdManager::Instance().DOT_EVENT("UI_CONFIRM_START");
}

void UIConfirm::OnClickClose() {
    PlaySound(DataModel::Sound::Sound_CLICK);
    AdManager::Instance().DOT_EVENT("UI_CONFIRM_CLOSE");
    Leave([this] { CloseSelf(); });
}
