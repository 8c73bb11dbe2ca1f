#include "screens/UINoAds.h"

#include "data/DataModel.h"
#include "framework/AudioManager.h"
#include "framework/UIManager.h"
#include "framework/VantorTool.h"
#include "screens/ScreenNodes.h"

namespace {
constexpr float kExitSeconds = 0.4f;
}

void UINoAds::OnAwake() {
    UIType& kind = CurrentUIType();
    kind.isClearPopUp = false;
    kind.uiNodeType = UINodeTypeEnum::PopUp;
    kind.uiShowMode = UIShowModeEnum::Parallel;
    kind.uiTransparent = UITransparentEnum::NoPenetratingMiddle;
    Node& root = ScreenNodes::Require(GetNode(), "Container_Anim");
    _btnOK = &ScreenNodes::Require<ui::Button>(GetNode(), "Button_OK", "Button");
    _animations = AnimationManager::GetAllAnim(&root);
}

void UINoAds::OnEnabled(bool replay) {
    _isFreeze = replay;
    if (!replay) AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_OPENUI);
    _btnOK->AddListener([this] { OnClickOK(); });
}

void UINoAds::OnDisabled(bool freeze) {
    if (!freeze) AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLOSEUI);
    if (ui::Button* ok = _btnOK.Live()) ok->RemoveAllListeners();
}

void UINoAds::OnShow() {
    _closing = false;
    if (!_isFreeze) AnimationManager::Restart(_animations, "1");
}

void UINoAds::OnClickOK() {
    if (_closing) return;
    _closing = true;
    AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLICK);
    AnimationManager::Restart(_animations, "2");
    Ref<UINoAds> self = this;
    VantorFramework::VantorTool::VantorTool::DelayPlayFunction(kExitSeconds, [self] {
        if (self.Live() && self->IsShowing()) UIManager::Instance().Close(DataModel::UI::UI_NOADS, false);
    });
}
