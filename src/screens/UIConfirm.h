// The question put to a returning player after the main menu's start: continue the last
// unfinished game? Continue enters the current level (the dialog goes with the pop-up stack when
// the level's screen comes), new game goes to the level select behind a fade, and close goes back
// to the main menu. Its widgets are named in its template's references.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/DialogUI.h"


class UIConfirm : public DialogUI {
public:
    void OnAwake() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;
    void Listen() override;
    void StopListening() override;

    void OnClickNewGame();
    void OnClickContinue();
    void OnClickClose();

private:
    Ref<ui::Text> descTxt;
    Ref<ui::Button> newGameBtn, continueBtn, exitBtn;
};
