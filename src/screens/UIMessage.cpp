/*
 * Shows one notice at a time from a static string, so the text can be set before a UIMessage
 * object exists. Show stores the text and asks UIManager for the screen, and OnShow copies it into
 * the text node. OK plays the exit animation and closes the screen after a delay.
 */
#include "screens/UIMessage.h"

#include "data/DataModel.h"
#include "data/LanguageModel.h"
#include "framework/AudioManager.h"
#include "framework/UIManager.h"
#include "framework/VantorTool.h"
#include "screens/ScreenNodes.h"

namespace {
constexpr float kExitSeconds = 0.4f;  // the exit animation "2" plays this long before the close
}

std::string UIMessage::Localised(const std::string& text) { return LanguageModel::Instance().GetString(text); }

// The text must be stored before the screen is requested, because OnShow reads it. A later call
// replaces the earlier text.
void UIMessage::Show(std::string message) {
    _message = std::move(message);
    UIManager::Instance().Show(PATH);
}

void UIMessage::OnAwake() {
    UIType& kind = CurrentUIType();
    kind.uiNodeType = UINodeTypeEnum::PopUp;
    kind.uiShowMode = UIShowModeEnum::Stack;
    kind.uiTransparent = UITransparentEnum::NoPenetratingMiddle;
    Node& panel = ScreenNodes::Require(GetNode(), "Container_Anim");
    _btnOK = &ScreenNodes::Require<ui::Button>(panel, "Button_OK", "Button");
    _txtMessage = &ScreenNodes::Require<ui::Text>(panel, "Text_Message", "Text");
    ScreenNodes::Require<ui::Text>(panel, "Text_OK", "Text").SetText(Localised("OK"));
    _animations = AnimationManager::GetAllAnim(&GetNode());
}

void UIMessage::OnEnabled(bool replay) {
    if (!replay) AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_OPENUI);
    _btnOK->AddListener([this] { OnClickOK(); });
}

void UIMessage::OnDisabled(bool freeze) {
    if (!freeze) AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLOSEUI);
    if (ui::Button* ok = _btnOK.Live()) ok->RemoveAllListeners();
}

void UIMessage::OnShow() {
    _closing = false;
    _txtMessage->SetText(_message);
    AnimationManager::Restart(_animations, "1");
}

void UIMessage::OnClickOK() {
    // A second tap during the exit would restart the animation and queue another close; OnShow
    // clears the flag.
    if (_closing) return;
    _closing = true;
    AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLICK);
    AnimationManager::Restart(_animations, "2");
    Ref<UIMessage> self = this;
    VantorFramework::VantorTool::VantorTool::DelayPlayFunction(kExitSeconds, [self] {
        // The notice may have been destroyed or already closed during the delay, so both are
        // checked.
        if (self.Live() && self->IsShowing()) UIManager::Instance().Close(PATH, false);
    });
}
