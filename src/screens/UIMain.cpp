/*
 * Drives the title menu through its BaseUI callbacks. Nodes and animations are looked up once in
 * OnAwake, button listeners and the mission subscription live from OnEnabled to OnDisabled, and
 * OnShow starts the motion and refreshes the mission button. Taps leave through UIManager, either
 * straight to a pop-up or through a fade to the level select. Callbacks that run later hold a Ref
 * to the screen or capture nothing of it, since the title may be gone by then.
 */
#include "screens/UIMain.h"

#include "data/ChapterDataModel.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/GameConfig.h"
#include "data/LanguageModel.h"
#include "data/MissionDataModel.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/Text.h"
#include "framework/AudioManager.h"
#include "framework/LDebug.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "framework/VantorTool.h"
#include "screens/ScreenNodes.h"
#include "services/AdManager.h"

namespace {
constexpr float kMusicAfterLogo = 1.26f;  // the logo jingle ends, the music begins
// Seconds between showing the level select and starting to lift the fade that covers the switch.
constexpr float kHideFadeDelay = 0.2f;
using Sound = DataModel::Sound;
using UIPath = DataModel::UI;
}  // namespace

void UIMain::OnAwake() {
    UIType& type = CurrentUIType();
    type.uiNodeType = UINodeTypeEnum::Fixed;
    type.uiShowMode = UIShowModeEnum::Parallel;
    type.uiTransparent = UITransparentEnum::Penetrating;
    type.isClearPopUp = true;

    Node& root = GetNode();
    _btnStart = &ScreenNodes::Require<ui::Button>(root, "Button_Start", "Button");
    Node& grid = ScreenNodes::Require(root, "Container_Grid");
    _btnMission = &ScreenNodes::Require<ui::Button>(grid, "Button_Mission", "Button");
    _btnSetting = &ScreenNodes::Require<ui::Button>(grid, "Button_Setting", "Button");
    _imageMissionDot = &ScreenNodes::Require(_btnMission->GetNode(), "Image_Dot");
    _txtPlay = &ScreenNodes::Require<ui::Text>(root, "Text_Play", "Text");
    LanguageModel& language = LanguageModel::Instance();
    _txtPlay->SetText(language.GetString("Play"));
    // The tagline is optional, and its own text serves as the lookup key. This must run once per
    // node: a second pass would look up the already translated text.
    if (Node* tagline = NodeUtil::FindTheChildNode(&root, "Text_Tagline"))
        if (auto* text = tagline->GetComponent<ui::Text>()) text->SetText(language.GetString(text->GetText()));
    paticle = GetRefComponent<ui::ParticleEmitter>("paticle");
    _animations = AnimationManager::GetAllAnim(&root);
}

void UIMain::OnStart() { _fadeTime = GameConfig::Instance().FadeTime; }

void UIMain::OnEnabled(bool /*replay*/) {
    // The lambdas here capture a bare `this`, so OnDisabled has to remove each of them. The token
    // is what identifies this subscription there.
    _missionToken = MissionDataModel::Instance().DelMissionUpdate.Subscribe([this] { CheckMissionDot(); });
    _btnStart->AddListener([this] { OnClickStartBtn(); });
    _btnMission->AddListener([this] { OnClickMissionBtn(); });
    _btnSetting->AddListener([this] { OnClickSettingBtn(); });
    AudioManager::Instance().TryPlaySE(Sound::Sound_LOGO);
    // Captures nothing from the screen, so the music starts even if the title has been left during
    // the delay.
    VantorFramework::VantorTool::VantorTool::DelayPlayFunction(kMusicAfterLogo, [] {
        AudioManager::Instance().PlayBGM(Sound::Sound_BGM, true);
    });
}

void UIMain::OnDisabled(bool /*freeze*/) {
    MissionDataModel::Instance().DelMissionUpdate.Unsubscribe(_missionToken);
    _missionToken = 0;
    for (auto* button : {_btnStart.Get(), _btnMission.Get(), _btnSetting.Get()})
        if (button) button->RemoveAllListeners();
}

void UIMain::OnShow() {
    VantorFramework::LDebug::Log("Show UI Main..");
    if (ui::ParticleEmitter* motes = paticle.Live()) motes->Play();
    // Mission updates are heard only while the screen is enabled, so the dot is worked out afresh
    // at each show.
    CheckMissionDot();
    AnimationManager::Restart(_animations, "1");
    // The backdrop's tiles drift and the start button breathes for as long as the menu is up.
    AnimationManager::Restart(_animations, "drift");
    AnimationManager::Restart(_animations, "breath");
}

void UIMain::RestBackdrop() {
    AnimationManager::Pause(_animations, "drift");
    AnimationManager::Pause(_animations, "breath");
    if (ui::ParticleEmitter* motes = paticle.Live()) motes->Stop(true);
}

void UIMain::CheckMissionDot() {
    // While the prologue is still needed both the button and its dot are off, even if a reward is
    // ready; the && then skips the reward query altogether.
    bool missions = !ChapterDataModel::Instance().NeedPrologue();
    _btnMission->GetNode().SetActive(missions);
    _imageMissionDot->SetActive(missions && MissionDataModel::Instance().IsReadyToCollect());
}

void UIMain::OnClickStartBtn() {
    AudioManager::Instance().TryPlaySE(Sound::Sound_CLICK);
    DataModel2& state = DataModel2::Instance();
    UIManager& screens = UIManager::Instance();
    // Until the continue question exists the start button leads to the level select every time.
    bool canAsk = screens.LoadResourceFunc && screens.LoadResourceFunc(UIPath::UI_CONFIRM);
    // The flag is cleared only after the level select has been requested, so the next tap takes
    // the other branch. There the start is logged, and the question is shown if its screen can be
    // loaded; otherwise the level select opens as before.
    if (state.IsFirstIn()) {
        OnClickLevelBtn();
        state.SetIsFirstIn(false);
    } else {
        AdManager::Instance().DOT_EVENT("UI_MAINMENU_START");
        if (canAsk) screens.Show(UIPath::UI_CONFIRM);
        else OnClickLevelBtn();
    }
    if (ui::ParticleEmitter* motes = paticle.Live()) motes->Stop();
}

void UIMain::OnClickLevelBtn() {
    AudioManager::Instance().TryPlaySE(Sound::Sound_CLICK);
    AdManager::Instance().DOT_EVENT("UI_MAINMENU_LEVEL");
    // The fade time is split evenly between covering and uncovering: a FadeTime of 1 gives 0.5 to
    // ShowFade and 0.5 to HideFade, with kHideFadeDelay between them.
    float half = _fadeTime / 2;
    Ref<UIMain> self = this;
    UIManager::Instance().ShowFade(half, [half, self] {
        UIManager::Instance().Show(UIPath::UI_LEVELS);
        // The level select covers the title, which stays current beneath it: its backdrop rests
        // (drawn on demand, nothing asks for frames) until the title is shown again.
        if (UIMain* title = self.Live()) title->RestBackdrop();
        // Needs only the duration, copied by value, so the fade is lifted whether or not the title
        // still exists.
        VantorFramework::VantorTool::VantorTool::DelayPlayFunction(kHideFadeDelay, [half] {
            UIManager::Instance().HideFade(half, nullptr);
        });
    });
    if (ui::ParticleEmitter* motes = paticle.Live()) motes->Stop();
}

void UIMain::OnClickMissionBtn() { ShowPopUpOverMenu(UIPath::UI_MISSION); }

void UIMain::OnClickSettingBtn() { ShowPopUpOverMenu(UIPath::UI_SETTING); }

void UIMain::ShowPopUpOverMenu(const char* path) {
    UIManager& screens = UIManager::Instance();
    // The loader is tested before it is called because it may be unset; in that case, or when it
    // finds nothing for the path, the tap has no effect.
    if (!screens.LoadResourceFunc || !screens.LoadResourceFunc(path)) return;
    // The motes drift on behind the pop-up: nothing would start them again when it closes.
    screens.Show(path);
}
