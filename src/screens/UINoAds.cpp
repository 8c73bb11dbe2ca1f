/*
 * Shows the notice with an opening animation and sound, and closes it on OK through PopUpExit.
 * OnEnabled records whether this is a replay, and OnShow reads that record, so it has to be stored
 * first.
 */
#include "screens/UINoAds.h"

#include "data/DataModel.h"
#include "framework/AudioManager.h"
#include "screens/PopUpExit.h"
#include "screens/ScreenNodes.h"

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
    // After a freeze the notice is already open, so the opening animation is not played again.
    if (!_isFreeze) AnimationManager::Restart(_animations, "1");
}

void UINoAds::OnClickOK() {
    // Further taps are ignored while the exit runs; the next OnShow accepts them again.
    if (_closing) return;
    _closing = true;
    AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLICK);
    PopUpExit::Play(*this, _animations, DataModel::UI::UI_NOADS);
}
