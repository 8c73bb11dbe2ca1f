// The notice that no video could be shown. It opens over the stuck screen, which stays open
// behind it; OK closes the notice and the player is back at the offer.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "framework/AnimationManager.h"
#include "framework/BaseUI.h"

class UINoAds : public BaseUI {
public:
    void OnAwake() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;
    void OnClickOK();

private:
    Ref<ui::Button> _btnOK;
    bool _isFreeze = false;
    bool _closing = false;
    AnimArray _animations;
};
