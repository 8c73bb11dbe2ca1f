// The settings dialog, opened from the main menu and the level select: the four setting switches
// and an exit button. It has no effect on play. Whoever opened it may set closeEventHandler,
// which runs every time the dialog is disabled (the main menu restarts its particles with it).
#pragma once

#include <functional>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "screens/DialogUI.h"
#include "screens/SettingSwitches.h"


class UISetting : public DialogUI {
public:
    std::function<void()> closeEventHandler;

    void OnAwake() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;
    void Listen() override;
    void StopListening() override;

    void OnClickExit();

    SettingSwitches& Switches() { return _switches; }

private:
    Ref<ui::Button> _btnExit;
    SettingSwitches _switches{"UI_SETTING_"};
};
