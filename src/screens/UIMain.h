// The title screen shown at start-up and on every return from a level: the game's name over a
// small stack of tiles and the start button, which continues with the current level.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/AnimationManager.h"
#include "framework/BaseUI.h"

class UIMain : public BaseUI {
public:
    void OnAwake() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;

    void OnClickStartBtn();

private:
    Ref<ui::Button> _btnStart;
    Ref<ui::Text> _txtPlay;
    Ref<ui::Text> _txtLevel;
    AnimArray _animations;
};
