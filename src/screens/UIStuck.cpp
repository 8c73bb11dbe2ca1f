/*
 * Offers a way on when no matches are left: a shuffle, free for new players and otherwise earned
 * with a rewarded video, or giving up the level. OnAwake resolves the nodes and builds the spinner
 * tween, and OnShow lays out the video or the free variant. Both shuffle routes end in
 * OnRewardPlayFinishCallBack, which closes the pop-up, resumes play and shuffles, or opens another
 * screen when no video could be shown. CloseThen is the common way out and sets _closing, which
 * makes further clicks return until the next show.
 */
#include "screens/UIStuck.h"

#include "board/CardManager.h"
#include "data/DataModel.h"
#include "data/GameConfig.h"
#include "data/LanguageModel.h"
#include "data/MissionDataModel.h"
#include "framework/AudioManager.h"
#include "framework/LDebug.h"
#include "framework/UIManager.h"
#include "screens/IGameFlow.h"
#include "screens/PopUpExit.h"
#include "screens/ScreenNodes.h"
#include "services/AdManager.h"

namespace {
constexpr float kSpinSeconds = 2.0f;     // one turn of the spinner

std::string Localised(const std::string& text) { return LanguageModel::Instance().GetString(text); }
}  // namespace

bool UIStuck::IsNewPlayer() {
    // The limit is inclusive and goes by the highest unlocked level, not the one being played:
    // with NewFishLevelMax at 5, a player at 5 still shuffles free and one at 6 does not.
    return DataModel::Instance().UnLockedMaxLevel() <= GameConfig::Instance().NewFishLevelMax;
}

void UIStuck::SendEvent(const char* value) {
    AdManager::Instance().DOT_EVENT("ADWINS_REBORNAD_" + AdManager::LevelLabel(DataModel::Instance().CurrentLevel()), value);
}

void UIStuck::OnAwake() {
    UIType& kind = CurrentUIType();
    kind.isClearPopUp = true;
    kind.uiNodeType = UINodeTypeEnum::PopUp;
    kind.uiShowMode = UIShowModeEnum::Stack;
    kind.uiTransparent = UITransparentEnum::NoPenetratingMiddle;
    Node& root = ScreenNodes::Require(GetNode(), "Container_Anim");
    _btnExit = &ScreenNodes::Require<ui::Button>(root, "Button_Exit", "Button");
    _mainImage = &ScreenNodes::Require<ui::Image>(root, "Image_Icon2", "Image");
    Node& watch = ScreenNodes::Require(root, "Button_WatchVedio");
    _btnWatchReward = &ScreenNodes::Require<ui::Button>(root, "Button_WatchVedio", "Button");
    _imageWatchReward = &ScreenNodes::Require<ui::Image>(root, "Button_WatchVedio", "Image");
    // The icon is found by position, not by name, so it has to stay the first child of the watch
    // button.
    if (watch.ChildCount() == 0 || !watch.GetChild(0)->GetComponent<ui::Image>())
        throw std::runtime_error(GetNode().Name() + ": the watch button's first child must be the video icon");
    _videoIcon = watch.GetChild(0)->GetComponent<ui::Image>();
    // The badge: its plate, and the label on it.
    _freeBadge = &ScreenNodes::Require(root, "Text_Free");
    _freeText = _freeBadge->GetComponentInChildren<ui::Text>(true);
    if (!_freeText) throw std::runtime_error(GetNode().Name() + ": the badge Text_Free has no label");
    _titleDes = &ScreenNodes::Require<ui::Text>(root, "Text_Label", "Text");
    _mainDes = &ScreenNodes::Require<ui::Text>(root, "Text_Desc", "Text");
    _stuckSprite = GetRefSprite("stuck");
    _normalSprite = GetRefSprite("normal");
    _loading = GetRefComponent<ui::Image>("loading");
    _animations = AnimationManager::GetAllAnim(&root);

    // The spinner turns without end while it is shown.
    Node* spinner = &_loading->GetNode();
    Ref<Node> spinnerRef = spinner;
    float start = spinner->LocalRotation();
    // The setter holds a Ref, so a step after the node has gone does nothing. From a start of 0 it
    // runs to -360 in 2 seconds, a full turn, so each loop begins at the angle where the last one
    // ended.
    _loadingTween = Tweens::FromTo([spinnerRef](float degrees) {
        if (Node* n = spinnerRef.Live()) n->SetLocalRotation(degrees);
    }, start, start - 360.0f, kSpinSeconds);
    // Endless loops without auto-kill keep the tween usable for every ShowLoading call; in return
    // OnDestroy has to kill it.
    _loadingTween->SetEase(Ease::Linear).SetLoops(-1).SetAutoKill(false).SetTarget(spinner);
    ShowLoading(false);
}

void UIStuck::ShowLoading(bool show) {
    if (ui::Image* spinner = _loading.Live()) spinner->SetEnabled(show);
    if (!_loadingTween) return;
    if (show) _loadingTween->Restart();
    else _loadingTween->Pause();
}

void UIStuck::OnEnabled(bool replay) {
    _isFreeze = replay;
    if (!replay) AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_OPENUI);
    if (IGameFlow* flow = IGameFlow::Current()) flow->SetIsGame(false);
    _btnExit->AddListener([this] { OnClickExit(); });
    _btnWatchReward->AddListener([this] { OnClickWatch(); });
}

void UIStuck::OnDisabled(bool freeze) {
    if (!freeze) AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLOSEUI);
    if (ui::Button* exit = _btnExit.Live()) exit->RemoveAllListeners();
    if (ui::Button* watch = _btnWatchReward.Live()) watch->RemoveAllListeners();
}

void UIStuck::OnShow() {
    _closing = false;
    if (!_isFreeze) AnimationManager::Restart(_animations, "1");
    ShowLoading(false);
    // The video layout is restored first and the free one laid over it, so nothing carries over
    // from an earlier show once the player no longer counts as new.
    _videoIcon->SetEnabled(true);
    _imageWatchReward->SetSprite(_normalSprite);
    _freeBadge->SetActive(false);
    _mainImage->SetSprite(_stuckSprite);
    _titleDes->SetText(Localised("NO MORE MATCHES!"));
    _mainDes->SetText(Localised("Get a free shuffle by watching a video"));
    if (IsNewPlayer()) {
        _freeText->SetText(Localised("Free!"));
        _freeBadge->SetActive(true);
        _videoIcon->SetEnabled(false);
    }
    SendEvent("POPUP");
}

void UIStuck::OnDestroy() {
    if (_loadingTween) _loadingTween->Kill();
    BaseUI::OnDestroy();
}

void UIStuck::OnClickWatch() {
    if (_closing) return;
    if (IsNewPlayer()) {
        // Set before the call, because the callback reads it to keep a free shuffle out of the
        // video mission and then clears it.
        _freeShuffle = true;
        OnRewardPlayFinishCallBack(true);
        SendEvent("WATCHFREE");
        return;
    }
    SendEvent("WATCH");
    AdManager& ads = AdManager::Instance();
    // A video can outlast the pop-up, so the handlers go through a Ref and do nothing once it has
    // gone. Both are in place before the video is requested, so that even an immediate answer
    // finds them.
    Ref<UIStuck> self = this;
    ads.RewardPlayEventHandler = [self](bool succ) {
        if (UIStuck* live = self.Live()) live->OnRewardPlayFinishCallBack(succ);
    };
    ads.RewardShutDownEventHandler = [self](bool succ) {
        if (UIStuck* live = self.Live()) live->OnRewardShutDownCallBack(succ);
    };
    ads.ShowRewardedVedio();
}

void UIStuck::OnRewardPlayFinishCallBack(bool succ) {
    VantorFramework::LDebug::Log(succ ? "stuck screen: the video was watched, the board shuffles"
                                      : "stuck screen: no video could be shown");
    AdManager::Instance().RewardPlayEventHandler = nullptr;
    // Only a video really watched counts for the video mission: a free shuffle or a video that
    // could not be shown is not one.
    if (succ && !_freeShuffle && MissionDataModel::Instance().DelWatchAdMatch) MissionDataModel::Instance().DelWatchAdMatch();
    _freeShuffle = false;
    ShowLoading(false);
    // On failure the pop-up stays open and _closing stays false, so the player can try again or
    // leave.
    if (!succ) {
        UIManager::Instance().Show(DataModel::UI::UI_NOADS);
        return;
    }
    // The follow-up works through singletons and captures nothing, so it does not depend on the
    // pop-up. Play is switched on before the shuffle.
    CloseThen([] {
        if (IGameFlow* flow = IGameFlow::Current()) flow->SetIsGame(true);
        CardManager::Instance().Shuffle(false);
    });
}

void UIStuck::OnRewardShutDownCallBack(bool /*succ*/) {
    AdManager::Instance().RewardShutDownEventHandler = nullptr;
    ShowLoading(false);
}

void UIStuck::OnClickExit() {
    if (_closing) return;
    AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLICK);
    SendEvent("CLOSE");
    CloseThen([] {
        // UIResult::OnShow chooses its variant by this status and throws on anything but Success
        // or Fail, so it has to be set before the screen is shown.
        DataModel::Instance().ResultStatus = ResultStatus::Fail;
        UIManager::Instance().Show(DataModel::UI::UI_RESULT);
    });
}

void UIStuck::CloseThen(std::function<void()> then) {
    // Set before the exit starts, so that clicks during the animation cannot begin a second one;
    // OnShow clears it.
    _closing = true;
    PopUpExit::Play(*this, _animations, DataModel::UI::UI_STUCK, false, std::move(then));
}
