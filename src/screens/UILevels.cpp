/*
 * Drives the level select screen, switching between a chapter list and one chapter's level list. A
 * tapped chapter card calls the handler stored in ChapterDataModel, which fades over to
 * EnterLevelUINoFade; going back fades over to EnterChapterUINoFade. Those two methods do the
 * actual switching and keep DataModel2::IsChapUI in step with the visible view, and OnShow and
 * OnClickExit read that flag to decide where to go. SelectChapter is the other shared state: it
 * must be set before the level list is filled or scrolled.
 */
#include "screens/UILevels.h"

#include <algorithm>

#include "data/ChapterDataModel.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/GameConfig.h"
#include "data/LanguageModel.h"
#include "data/MissionDataModel.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "framework/AudioManager.h"
#include "framework/CSExtention.h"
#include "framework/InputControlManager.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "framework/VantorTool.h"
#include "screens/IGameFlow.h"
#include "screens/ScreenNodes.h"
#include "services/AdManager.h"

namespace {
constexpr float kHideFadeDelay = 0.2f;
// The level list glides to the frontier only when it is this far down (else it opens at the top)
// and stops short of the chapter's last rows.
constexpr int kMinScrollIndex = 3;
constexpr int kLastRowsKept = 12;
// The chapter list stays where it is unless the current chapter is among the first.
constexpr int kChaptersInView = 5;
using Sound = DataModel::Sound;
using UIPath = DataModel::UI;
}  // namespace

// [SECTION] Hooks

void UILevels::OnAwake() {
    UIType& type = CurrentUIType();
    type.uiNodeType = UINodeTypeEnum::Fixed;
    type.uiShowMode = UIShowModeEnum::Parallel;
    type.uiTransparent = UITransparentEnum::NoPenetratingMiddle;
    type.isClearPopUp = true;

    Node& root = GetNode();
    _top = &ScreenNodes::Require(root, "Canvas_Top");
    _main = &ScreenNodes::Require(root, "Canvas_Main");
    _bottom = &ScreenNodes::Require(root, "Canvas_Bottom");
    _dotContainer = &ScreenNodes::Require(*_bottom, "Container_Dot");
    _btnBackExit = &ScreenNodes::Require<ui::Button>(*_bottom, "Button_Back", "Button");
    _btnSetting = &ScreenNodes::Require<ui::Button>(*_dotContainer, "Button_Setting", "Button");
    _btnMission = &ScreenNodes::Require<ui::Button>(*_dotContainer, "Button_Mission", "Button");
    _imageMissionDot = &ScreenNodes::Require(_btnMission->GetNode(), "Image_Dot");
    // Direct children only: both titles have a "Text_StarNum" of their own.
    _chapterTitle = &ScreenNodes::RequireChild(root, "Container_Chapter");
    _txtStarNum = &ScreenNodes::Require<ui::Text>(*_chapterTitle, "Text_StarNum", "Text");
    _levelTitle = &ScreenNodes::RequireChild(root, "Container_Level");
    _txtChapterNum = &ScreenNodes::Require<ui::Text>(*_levelTitle, "Text_StarNum", "Text");
    // The header's initial text serves as its own language key: it is read, looked up and replaced
    // by the result. A screen without this header is accepted.
    if (Node* header = NodeUtil::FindTheChildNode(_chapterTitle.Get(), "Text_Header"))
        if (auto* text = header->GetComponent<ui::Text>()) text->SetText(LanguageModel::Instance().GetString(text->GetText()));

    scrollView = GetRefComponent<ui::ScrollList>("scrollView");
    scrollViewChapter = GetRefComponent<ui::ScrollList>("scrollViewChapter");
    _panelContainer = scrollView->Content();
    _panelContainerChapter = scrollViewChapter->Content();
    // EnterChapterUINoFade counts the chapter content's children without a null test, so a list
    // without its content node is refused here.
    if (!_panelContainer || !_panelContainerChapter) throw std::runtime_error(root.Name() + ": each list needs its content node");

    scrollViewChapter->SetScrollOffset(0);
    _fadeTime = GameConfig::Instance().FadeTime;
    // The chapter count is set once, while the level count is set anew on each entry to a chapter.
    scrollViewChapter->SetTotalCount(static_cast<int>(ChapterDataModel::Instance().GetChapterList().size()));
    _animations = AnimationManager::GetAllAnim(&root);
}

void UILevels::OnEnabled(bool replay) {
    // Kept for OnShow, which skips the entrance animations on a replay; this has to run first.
    _isFreeze = replay;
    if (!replay) AudioManager::Instance().TryPlaySE(Sound::Sound_OPENUI);
    _btnBackExit->AddListener([this] { OnClickExit(); });
    _btnSetting->AddListener([this] { OnClickSetting(); });
    _btnMission->AddListener([this] { OnClickMission(); });
    // The tokens are kept because OnDisabled needs them to remove exactly these subscriptions.
    // Without that, the shared models would go on calling into this screen.
    _levelsActivated = scrollView->DelOnActivated.Subscribe([this] { OnScrollLevels(); });
    _chaptersActivated = scrollViewChapter->DelOnActivated.Subscribe([this] { OnScrollChapter(); });
    _missionUpdate = MissionDataModel::Instance().DelMissionUpdate.Subscribe([this] { CheckMissionDot(); });
    _escape = InputControlManager::Instance().EscapeCallBack.Subscribe([this] { OnEscape(); });
}

void UILevels::OnDisabled(bool freeze) {
    if (!freeze) AudioManager::Instance().TryPlaySE(Sound::Sound_CLOSEUI);
    for (auto* button : {_btnBackExit.Get(), _btnSetting.Get(), _btnMission.Get()})
        if (button) button->RemoveAllListeners();
    // The next opening starts at the chapter list unless IsChapUI is set to false before OnShow
    // reads it.
    DataModel2::Instance().IsChapUI = true;
    // The lists may already be gone during teardown, so each is tested before its subscription is
    // removed.
    if (ui::ScrollList* list = scrollView.Get()) list->DelOnActivated.Unsubscribe(_levelsActivated);
    if (ui::ScrollList* list = scrollViewChapter.Get()) list->DelOnActivated.Unsubscribe(_chaptersActivated);
    MissionDataModel::Instance().DelMissionUpdate.Unsubscribe(_missionUpdate);
    // Existing() can give null, and then there is no subscription left to remove.
    if (InputControlManager* input = InputControlManager::Existing()) input->EscapeCallBack.Unsubscribe(_escape);
}

void UILevels::OnShow() {
    if (!_isFreeze) {
        AnimationManager::Restart(_animations, "1");
        AnimationManager::Restart(_animations, "4");
    }
    UIManager::Instance().Close(UIPath::UI_GAME, false);

    DataModel& record = DataModel::Instance();
    // The data layer bounds the walk: the stored unlocked level may be anything up to the int maximum.
    _txtStarNum->SetText(std::to_string(record.StarsUpTo(record.UnLockedMaxLevel())));

    // The mission button is hidden during the prologue; afterwards its dot depends on whether
    // something is ready to collect.
    if (ChapterDataModel::Instance().NeedPrologue()) {
        _btnMission->GetNode().SetActive(false);
        _imageMissionDot->SetActive(false);
    } else {
        _btnMission->GetNode().SetActive(true);
        CheckMissionDot();
    }

    // OnShow switches without a fade of its own. The level view opens on the chapter
    // CurrentChapterReal reports, not on the one last selected.
    if (DataModel2::Instance().IsChapUI) EnterChapterUINoFade();
    else EnterLevelUINoFade(ChapterDataModel::Instance().CurrentChapterReal());
}

void UILevels::OnEscape() {
    // Escape goes back one view, like the back button, unless a pop-up or a fade is in front.
    if (!IsShowing()) return;
    UIManager& screens = UIManager::Instance();
    if (!screens.StackUIs().empty()) return;
    // Ignoring the key here keeps a second view change from starting on top of a running one.
    if (ui::Image* fade = screens.FadeImage(); fade && fade->RaycastTarget()) return;
    OnClickExit();
}

// [SECTION] Buttons

void UILevels::OnClickExit() {
    AudioManager::Instance().TryPlaySE(Sound::Sound_CLICK);
    // The click sound comes before this test, so a refused tap is still heard.
    if (!DataModel2::Instance().CanLeaveLevel) return;
    AdManager::Instance().DOT_EVENT("UI_LEVELSCENE_BACK");
    // From a level list the first press returns to the chapter list and the second goes to the
    // main menu.
    if (!DataModel2::Instance().IsChapUI) {
        EnterChapterUI();
        return;
    }
    AnimationManager::Restart(_animations, "2");
    IGameFlow::Get().EnterMainMenu();
}

void UILevels::OnClickSetting() {
    AdManager::Instance().DOT_EVENT("UI_LEVELSCENE_SETTING");
    // The loader hook may be unset, so it is tested before it is called; when it finds no
    // template, the tap does nothing more.
    UIManager& screens = UIManager::Instance();
    // The settings screen is not part of the game yet while its template is missing.
    if (screens.LoadResourceFunc && screens.LoadResourceFunc(UIPath::UI_SETTING)) screens.Show(UIPath::UI_SETTING);
}

void UILevels::OnClickMission() {
    AdManager::Instance().DOT_EVENT("UI_LEVELSCENE_QUEST");
    UIManager& screens = UIManager::Instance();
    if (screens.LoadResourceFunc && screens.LoadResourceFunc(UIPath::UI_MISSION)) screens.Show(UIPath::UI_MISSION);
}

void UILevels::CheckMissionDot() { _imageMissionDot->SetActive(MissionDataModel::Instance().IsReadyToCollect()); }

// [SECTION] Views

void UILevels::FadeThrough(std::function<void()> change) {
    // The configured time covers both directions: a FadeTime of 0.5 gives 0.25 seconds to cover
    // the screen and 0.25 to uncover it, with kHideFadeDelay between them.
    float half = _fadeTime / 2;
    Ref<UILevels> self = this;
    UIManager::Instance().ShowFade(half, [self, half, change = std::move(change)] {
        // The screen can be destroyed while the fade runs, so the change is skipped if it is gone.
        // The uncovering below happens either way, or the fade image would stay over whatever is
        // shown next.
        if (self.Live()) change();
        VantorFramework::VantorTool::VantorTool::DelayPlayFunction(kHideFadeDelay, [half] {
            UIManager::Instance().HideFade(half, nullptr);
        });
    });
}

void UILevels::EnterLevelUI(int chapID) {
    Ref<UILevels> self = this;
    // Calling through self without a test relies on FadeThrough checking that the screen is alive
    // just before it runs the change.
    FadeThrough([self, chapID] { self->EnterLevelUINoFade(chapID); });
}

void UILevels::EnterLevelUINoFade(int chapID) {
    ChapterDataModel& chapters = ChapterDataModel::Instance();
    _levelTitle->SetActive(true);
    _chapterTitle->SetActive(false);
    // The cells read their chapter from SelectChapter: shown through another way in (a result
    // screen, the continue question) the list would otherwise count one chapter's levels and
    // show another's.
    if (chapID >= 0 && chapID < static_cast<int>(chapters.GetChapterList().size())) chapters.SelectChapter = chapID;
    // The list is shown before it is counted: cells it makes for a longer chapter must wake (and
    // find their parts) before they are told their levels.
    scrollView->GetNode().SetActive(true);
    scrollViewChapter->GetNode().SetActive(false);
    // An unknown chapter gives a count of 0, so the list comes up empty.
    scrollView->SetTotalCount(ShownLevelCount(chapID));
    _txtChapterNum->SetText(ChapterName(chapID));
    DataModel2::Instance().IsChapUI = false;
    // The chapter tap handler is dropped while levels are shown; EnterChapterUINoFade installs it
    // again.
    chapters.DelChapterEnter = nullptr;
    // The cells still show the previous chapter, so they are refilled from the top before
    // OnScrollLevels moves to the frontier.
    scrollView->RefillCells(0);
    OnScrollLevels();
}

void UILevels::EnterChapterUI() {
    Ref<UILevels> self = this;
    FadeThrough([self] { self->EnterChapterUINoFade(); });
}

void UILevels::EnterChapterUINoFade() {
    _levelTitle->SetActive(false);
    _chapterTitle->SetActive(true);
    scrollView->GetNode().SetActive(false);
    scrollViewChapter->GetNode().SetActive(true);
    DataModel2::Instance().IsChapUI = true;
    ChapterDataModel& chapters = ChapterDataModel::Instance();
    if (!chapters.DelChapterEnter) {
        Ref<UILevels> self = this;
        // The handler is stored in the shared ChapterDataModel and can outlive this screen, so it
        // holds a Ref and does nothing once the screen is gone.
        chapters.DelChapterEnter = [self](int chapID) {
            if (UILevels* levels = self.Live()) levels->EnterLevelUI(chapID);
        };
    }
    // Cards that already exist are only refreshed; the first visit has none and must create them.
    if (_panelContainerChapter->ChildCount() > 0) scrollViewChapter->RefreshCells();
    else scrollViewChapter->RefillCells(0);
    OnScrollChapter();
}

void UILevels::OnScrollLevels() {
    ChapterDataModel& chapters = ChapterDataModel::Instance();
    int chapID = chapters.SelectChapter;
    const auto& list = chapters.GetChapterList();
    if (chapID < 0 || chapID >= static_cast<int>(list.size())) return;
    int first = list[static_cast<std::size_t>(chapID)].levelsRange[0];
    int last = list[static_cast<std::size_t>(chapID)].levelsRange[1];
    int frontier = DataModel::Instance().UnLockedMaxLevel();
    // A chapter that does not hold the frontier, finished or not yet reached, stays where it is.
    if (frontier < first || frontier > last) return;
    // For levels 21 to 60 with the frontier at 50, the smaller of 29 and 27 is taken and the list
    // glides to cell 27. With the frontier at 22 the index is 1, below kMinScrollIndex, so the
    // list sits at its top. A chapter of ten levels gives 9 - 12 = -3 and also stays at the top.
    int index = std::min(frontier - first, last - first - kLastRowsKept);
    if (index >= kMinScrollIndex) scrollView->ScrollToCell(index, SCROLL_SPEED);
    else scrollView->SetScrollOffset(0);
}

void UILevels::OnScrollChapter() {
    ChapterDataModel& chapters = ChapterDataModel::Instance();
    // With ten chapters the cap is 5, so chapter 0 gives index 0 and resets the offset, while
    // chapter 3 gives 3 and leaves the list alone.
    int index = std::min(chapters.CurrentChapterReal(), static_cast<int>(chapters.GetChapterList().size()) - kChaptersInView);
    if (index == 0) scrollViewChapter->SetScrollOffset(0);
}

std::string UILevels::ChapterName(int chapID) {
    // Chapter ids count from 0 with the prologue first, so id 3 reads "CHAPTER 3" without any
    // shift.
    return chapID == 0 ? std::string("PROLOGUE") : VantorFramework::CSExtention::FormatWith("CHAPTER {0}", chapID);
}

int UILevels::ShownLevelCount(int chapID) {
    const auto& list = ChapterDataModel::Instance().GetChapterList();
    if (chapID < 0 || chapID >= static_cast<int>(list.size())) return 0;
    const auto& range = list[static_cast<std::size_t>(chapID)].levelsRange;
    // Both ends of the range are included: levels 21 to 60 with 50 in existence give 50 - 21 + 1 =
    // 30. A chapter starting at 61 would give -10, which the max turns into 0.
    int last = std::min(range[1], DataModel::Instance().TotalLevels());
    return std::max(0, last - range[0] + 1);
}
