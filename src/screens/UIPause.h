// The pause dialog, opened from the in-game screen's pause button (and by Escape or the window
// losing focus during a level). Play stops while it is open: the level clock and the combo
// countdown stand still. Besides the four setting switches it offers continue (play resumes once
// the dialog has gone), restart the level, back to the level select, and how to play, which opens
// the help over it; the pause dialog comes back, without its entrance, when the help closes.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "screens/DialogUI.h"
#include "screens/SettingSwitches.h"


class UIPause : public DialogUI {
public:
    void OnAwake() override;
    void OnStart() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;
    void Listen() override;
    void StopListening() override;

    void OnClickContinue();
    void OnClickRestart();
    void OnClickBackToLevels();
    void OnClickHowToPlay();

    SettingSwitches& Switches() { return _switches; }

private:
    Ref<ui::Button> _btnPlay, _btnReplay, _btnBackToLevels, _btnHowPlay;
    SettingSwitches _switches{"UI_PAUSE_"};
    float _fadeTime = 0;
};
