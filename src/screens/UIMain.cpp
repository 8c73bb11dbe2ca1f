#include "screens/UIMain.h"

#include "data/DataModel.h"
#include "data/LanguageModel.h"
#include "framework/AudioManager.h"
#include "framework/CSExtention.h"
#include "screens/IGameFlow.h"
#include "screens/ScreenNodes.h"

void UIMain::OnAwake() {
    UIType& kind = CurrentUIType();
    kind.uiNodeType = UINodeTypeEnum::Fixed;
    kind.uiShowMode = UIShowModeEnum::Parallel;
    kind.uiTransparent = UITransparentEnum::Penetrating;
    kind.isClearPopUp = true;
    _btnStart = &ScreenNodes::Require<ui::Button>(GetNode(), "Button_Start", "Button");
    _txtPlay = &ScreenNodes::Require<ui::Text>(GetNode(), "Text_Play", "Text");
    _txtLevel = &ScreenNodes::Require<ui::Text>(GetNode(), "Text_Level", "Text");
    _txtPlay->SetText(LanguageModel::Instance().GetString("Play"));
    _animations = AnimationManager::GetAllAnim(&GetNode());
}

void UIMain::OnEnabled(bool /*replay*/) {
    _btnStart->AddListener([this] { OnClickStartBtn(); });
}

void UIMain::OnDisabled(bool /*freeze*/) {
    if (ui::Button* start = _btnStart.Live()) start->RemoveAllListeners();
}

void UIMain::OnShow() {
    _txtLevel->SetText(VantorFramework::CSExtention::FormatWith(LanguageModel::Instance().GetString("Level {0}"),
                                                                 DataModel::Instance().CurrentLevel()));
    AnimationManager::Restart(_animations, "1");
}

void UIMain::OnClickStartBtn() {
    AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLICK);
    IGameFlow& flow = IGameFlow::Get();
    if (flow.InGame()) return;  // already on the way into a level
    flow.EnterGame(DataModel::Instance().CurrentLevel());
}
