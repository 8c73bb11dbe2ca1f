// The title screen: the game's name over a pagoda of tiles on a slowly drifting backdrop, the big
// start button and the round daily-mission and settings buttons. Start opens the level select the
// first time the game is played and asks whether to continue the last game after that.
#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/ParticleEmitter.h"
#include "framework/AnimationManager.h"
#include "framework/BaseUI.h"

class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui

class UIMain : public BaseUI {
public:
    void OnAwake() override;
    void OnStart() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;

    void OnClickStartBtn();
    /// Fades to the level select (reached from the start button).
    void OnClickLevelBtn();
    void OnClickMissionBtn();
    void OnClickSettingBtn();
    /// The mission button shows once the prologue is done; its dot while a reward waits.
    void CheckMissionDot();
    /// Stops the drifting backdrop, the breathing button and the motes while a screen covers
    /// the title; showing the title starts them again.
    void RestBackdrop();

    ui::ParticleEmitter* Particles() const { return paticle.Get(); }

private:
    /// Shows a pop-up over the menu; a pop-up whose screen is not part of the game yet is left
    /// alone.
    void ShowPopUpOverMenu(const char* path);

    Ref<ui::Button> _btnStart, _btnMission, _btnSetting;
    Ref<Node> _imageMissionDot;
    Ref<ui::Text> _txtPlay;
    Ref<ui::ParticleEmitter> paticle;
    float _fadeTime = 0;
    EventToken _missionToken = 0;
    AnimArray _animations;
};
