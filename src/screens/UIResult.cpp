/*
 * Shows the outcome of a level, stores it and leads on to the next screen. ResultStatus must be
 * Success or Fail before the screen is shown: OnShow picks ShowWin or ShowFail by it, and the
 * buttons shared by both variants read it again to choose their event names. A win stores its
 * stars before the unlocked level is worked out. The ways out share _leaving, which lets the first
 * click through and drops later ones until the next fresh show. Their later steps run in timer and
 * fade callbacks.
 */
#include "screens/UIResult.h"

#include <stdexcept>

#include "board/CardManager.h"
#include "data/ChapterDataModel.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/GameConfig.h"
#include "data/LanguageModel.h"
#include "data/MissionDataModel.h"
#include "framework/AudioManager.h"
#include "framework/CSExtention.h"
#include "framework/InputControlManager.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "framework/VantorTool.h"
#include "screens/IGameFlow.h"
#include "screens/OptionalScreen.h"
#include "screens/ScreenNodes.h"
#include "screens/UIGame.h"
#include "services/AdManager.h"

using Text = VantorFramework::CSExtention;
using Tool = VantorFramework::VantorTool::VantorTool;

namespace {
// Star i sounds at 0.35 + 0.3 * i seconds, so 0.35, 0.65 and 0.95 for three stars. The values have
// to follow the timing of animation "4", or sound and picture drift apart.
constexpr float kStarPopDelay = 0.35f, kStarPopStep = 0.3f;  // when each star pops in (its animation "4")

void Sound(const char* name) { AudioManager::Instance().TryPlaySE(name); }
std::string Localised(const std::string& text) { return LanguageModel::Instance().GetString(text); }
int Level() { return DataModel::Instance().CurrentLevel(); }
/// "RESULT_WIN_CHR01:LEVEL0012" and its fail twin.
std::string WinEvent() { return "RESULT_WIN_" + AdManager::LevelLabel(Level()); }
std::string FailEvent() { return "RESULT_FAIL_" + AdManager::LevelLabel(Level()); }
/// "LEVEL_0012", the level's progression event.
std::string LevelEvent() { return "LEVEL_" + AdManager::LevelDigits(Level()); }
void Report(const std::string& name, const std::string& value) { AdManager::Instance().DOT_EVENT(name, value); }
void ProgressEvent(const std::string& name, const std::string& value) {
    AdManager& ads = AdManager::Instance();
    ads.SetSocialDOT(name, value);
    ads.SetAnalyticsDOT(name, value, true);
}
bool Won() { return DataModel::Instance().ResultStatus == ResultStatus::Success; }
}  // namespace

// [SECTION] Creation and showing

void UIResult::OnAwake() {
    UIType& kind = CurrentUIType();
    kind.uiNodeType = UINodeTypeEnum::PopUp;
    kind.uiShowMode = UIShowModeEnum::Stack;
    kind.isClearPopUp = true;
    kind.uiTransparent = UITransparentEnum::NoPenetratingMiddle;
    Node& root = ScreenNodes::Require(GetNode(), "Container_Anim");
    _root = &root;
    _btnSucNext = &ScreenNodes::Require<ui::Button>(root, "Button_Next", "Button");
    _btnChapter = &ScreenNodes::Require<ui::Button>(root, "Button_Chapter", "Button");
    _btnSucReplay = &ScreenNodes::Require<ui::Button>(root, "Button_Replay", "Button");
    _imageTitle = &ScreenNodes::Require<ui::Image>(root, "Image_Title", "Image");
    _imageTitleText = &ScreenNodes::Require<ui::Image>(root, "Image_TitleText", "Image");
    Node& stars = ScreenNodes::Require(root, "Container_Stars");
    // Children without an Image are skipped and the search ends at three, so other nodes may sit
    // among the stars. ShowStars relies on the three entries when it indexes 0 to 2.
    for (std::size_t i = 0; i < stars.ChildCount() && _starList.size() < 3; ++i)
        if (auto* image = stars.GetChild(i)->GetComponent<ui::Image>()) _starList.emplace_back(image);
    if (_starList.size() < 3) throw std::runtime_error(GetNode().Name() + ": 'Container_Stars' needs three star images");
    _txtLevel = &ScreenNodes::Require<ui::Text>(root, "Text_ResultLevel", "Text");
    _txtTime = &ScreenNodes::Require<ui::Text>(root, "Text_Time", "Text");
    // The template may offer a close control: it leads to the level list.
    if (Node* close = NodeUtil::FindTheChildNode(&root, "Button_Close")) _btnClose = close->GetComponent<ui::Button>();
    ScreenNodes::Require<ui::Text>(root, "Text_Next", "Text").SetText(Localised("Next"));
    ScreenNodes::Require<ui::Text>(root, "Text_Chapter", "Text").SetText(Localised("Chapters"));
    _winImg = GetRefSprite("winImg");
    _winText = GetRefSprite("winText");
    _failImg = GetRefSprite("failImg");
    _failText = GetRefSprite("failText");
    // Particles are optional: without the reference the list stays empty and the loops in
    // OnEnabled and OnDisabled do nothing.
    if (Refs().Has("particles"))
        for (Node* node : GetRefNodes("particles")) _particles.emplace_back(node);
    _animations = AnimationManager::GetAllAnim(&GetNode());
}

void UIResult::OnStart() { _fadeTime = GameConfig::Instance().FadeTime; }

void UIResult::OnEnabled(bool replay) {
    _isFreeze = replay;
    if (!replay) Sound(DataModel::Sound::Sound_OPENUI);
    if (IGameFlow* flow = IGameFlow::Current()) flow->SetIsGame(false);  // the clock stops
    for (const Ref<Node>& p : _particles)
        if (Node* n = p.Live()) n->SetActive(true);
    // Handlers are added at each enabling and removed in OnDisabled, so a freeze and return does
    // not leave two on one button.
    _btnChapter->AddListener([this] { OnClickChapter(); });
    _btnSucNext->AddListener([this] { OnClickSucNext(); });
    _btnSucReplay->AddListener([this] { OnClickSucReplay(); });
    if (ui::Button* close = _btnClose.Live()) close->AddListener([this] { OnClickExit(); });
}

void UIResult::OnDisabled(bool freeze) {
    if (!freeze) Sound(DataModel::Sound::Sound_CLOSEUI);
    for (const Ref<Node>& p : _particles)
        if (Node* n = p.Live()) n->SetActive(false);
    for (const Ref<ui::Button>& button : {_btnChapter, _btnSucNext, _btnSucReplay, _btnClose})
        if (ui::Button* b = button.Live()) b->RemoveAllListeners();
}

void UIResult::OnShow() {
    // A show over a freeze (the rating prompt came and went) tells nothing twice.
    if (_isFreeze) return;
    // The flag is still set from the last way out when the same object is shown again; without
    // this reset its buttons would stay dead.
    _leaving = false;
    AnimationManager::Restart(_animations, "1");
    DataModel& record = DataModel::Instance();
    _txtLevel->SetText(Text::FormatWith(Localised("Level {0}"), record.CurrentLevel()));
    if (record.ResultStatus == ResultStatus::Success) ShowWin();
    else if (record.ResultStatus == ResultStatus::Fail) ShowFail();
    else throw std::runtime_error("===>");
    // Both variants have set their title sprite by now; sizing any earlier would use the
    // dimensions of the previous one.
    _imageTitleText->SetNativeSize();
}

int UIResult::UnlockedAfterWin(int level) {
    DataModel& record = DataModel::Instance();
    int unlocked = record.UnLockedMaxLevel();
    // Only a win on the highest unlocked level can move the limit. With 12 of 40 levels unlocked,
    // winning level 5 returns 12, while winning level 12 goes on to the chapter check and gives 13
    // inside a chapter. Winning level 40 leaves the limit at 40.
    if (level != unlocked || level >= record.TotalLevels()) return unlocked;
    ChapterDataModel& chapters = ChapterDataModel::Instance();
    if (!chapters.IsLastOfChap(unlocked)) return unlocked + 1;
    // The last level of a chapter opens the next one only once stars have unlocked it.
    int opened = DataModel2::Instance().NewUnLockChapterID();
    // A negative id, or the id of the current chapter, means that no further chapter has opened,
    // and the limit stays where it is.
    return opened >= 0 && opened != chapters.CurrentChapterReal() ? unlocked + 1 : unlocked;
}

void UIResult::ShowWin() {
    DataModel& record = DataModel::Instance();
    MissionDataModel& missions = MissionDataModel::Instance();
    const int level = record.CurrentLevel();
    Sound(DataModel::Sound::Sound_WIN);
    Report(WinEvent(), "POPUP");
    if (missions.DelFinishGame) missions.DelFinishGame();
    // This is the same test as UIRate::ShouldAsk, so a change to the rule has to be made in both
    // places.
    if (!DataModel2::Instance().HasRated() && level >= GameConfig::Instance().RateLevel)
        Tool::DelayPlayFunction(RATE_DELAY, [] { OptionalScreen::Show(DataModel::UI::UI_RATE); });
    // Next and chapter list exclude each other after a win: the last level of a chapter offers the
    // list, the others offer the next level.
    bool chapterEnd = ChapterDataModel::Instance().IsLastOfChap(level);
    _btnChapter->GetNode().SetActive(chapterEnd);
    _btnSucNext->GetNode().SetActive(!chapterEnd);
    _imageTitle->SetSprite(_winImg);
    _imageTitleText->SetSprite(_winText);

    // The old best has to be read before SetLevelStarNum below can change it. Missions hear only
    // of the gain: a best of 1 and now 3 stars reports 2, and 3 stars over a best of 3 report
    // nothing.
    const int stars = record.CurrentStarNum, best = record.GetLevelStarNum(level);
    if (best < stars && missions.DelCollectStars) missions.DelCollectStars(stars - best);
    ProgressEvent(LevelEvent(), "WIN_" + std::to_string(stars));
    ShowStars(stars);
    // The time is taken from the in-game screen. If that screen is not found the cast yields null
    // and the field is left empty.
    auto* game = dynamic_cast<UIGame*>(UIManager::Instance().GetUIByName(DataModel::UI::UI_GAME));
    _txtTime->SetText(game ? UIGame::ClockText(game->GameTime()) : "");
    // The order counts: the stars are stored, then recalculated, and only then does
    // UnlockedAfterWin ask which chapter the stars have opened. Asked earlier, it could miss the
    // stars of this very win.
    record.SetLevelStarNum(level, record.CurrentStarNum, false);  // the best stays
    ChapterDataModel::Instance().ReCalculateStars();
    missions.RefreshMissionDelegate();
    record.SetUnLockedMaxLevel(UnlockedAfterWin(level));
}

void UIResult::ShowFail() {
    DataModel& record = DataModel::Instance();
    Sound(DataModel::Sound::Sound_FAIL);
    Report(FailEvent(), "POPUP");
    // After a fail the chapter list takes the place of the next level, wherever the level lies in
    // its chapter.
    _btnChapter->GetNode().SetActive(true);
    _btnSucNext->GetNode().SetActive(false);
    ProgressEvent(LevelEvent(), "FAIL");
    _imageTitle->SetSprite(_failImg);
    _imageTitleText->SetSprite(_failText);
    // The current count is cleared too, so that stars from an earlier win do not linger in the
    // shared record.
    record.CurrentStarNum = 0;
    ShowStars(0);
    _txtTime->SetText("");
    record.SetLevelStarNum(record.CurrentLevel(), 0, false);  // keeps a better earlier result
}

void UIResult::ShowStars(int stars) {
    // With 2 stars, images 0 and 1 are active and image 2 is off. The loop below then schedules
    // one sound for each star earned, and none for 0.
    for (int i = 0; i < 3; ++i)
        if (ui::Image* star = _starList[static_cast<std::size_t>(i)].Live()) star->GetNode().SetActive(i < stars);
    AnimationManager::Restart(_animations, "4");
    for (int i = 0; i < stars; ++i)
        Tool::DelayPlayFunction(kStarPopDelay + kStarPopStep * static_cast<float>(i), [] { Sound(DataModel::Sound::Sound_GOTSTAR); });
}

// [SECTION] The ways on

void UIResult::LeaveThen(std::function<void()> then) {
    if (_leaving) return;
    _leaving = true;
    AnimationManager::Restart(_animations, "2");
    // The timer may outlast the screen, so it holds a Ref and does nothing once the object has
    // gone. The follow-up runs after Close and must not rely on this screen; the callers pass
    // lambdas without captures.
    Ref<UIResult> self = this;
    Tool::DelayPlayFunction(EXIT_SECONDS, [self, then = std::move(then)] {
        if (!self.Live()) return;
        UIManager::Instance().Close(DataModel::UI::UI_RESULT, false);
        then();
    });
}

void UIResult::OnClickSucNext() {
    if (_leaving) return;
    Sound(DataModel::Sound::Sound_CLICK);
    Report(WinEvent(), "NEXT");
    LeaveThen([] {
        DataModel& record = DataModel::Instance();
        int level = record.CurrentLevel(), total = record.TotalLevels();
        // After the last level of the game, the last level again.
        IGameFlow::Get().EnterGame(level < total ? level + 1 : total);
    });
}

void UIResult::OnClickSucReplay() {
    // One button serves both variants, so a fail is routed away before a win event is reported.
    if (!Won()) {
        OnClickFailReplay();
        return;
    }
    if (_leaving) return;
    Sound(DataModel::Sound::Sound_CLICK);
    Report(WinEvent(), "RESET");
    Replay();
}

void UIResult::OnClickFailReplay() {
    if (_leaving) return;
    Sound(DataModel::Sound::Sound_CLICK);
    Report(FailEvent(), "RESET");
    Replay();
}

void UIResult::Replay() {
    LeaveThen([] { IGameFlow::Get().ReStartGame(); });
}

void UIResult::OnClickChapter() {
    if (!Won()) {
        OnClickFailChapter();
        return;
    }
    if (_leaving) return;
    Sound(DataModel::Sound::Sound_CLICK);
    Report(WinEvent(), "NEXT");
    ToChapterList();
}

void UIResult::OnClickFailChapter() {
    if (_leaving) return;
    Sound(DataModel::Sound::Sound_CLICK);
    Report(FailEvent(), "CLOSE");
    ToChapterList();
}

void UIResult::ToChapterList() {
    // The callers have already checked the flag; setting it here blocks the other buttons while
    // the fade covers the screen.
    _leaving = true;
    // True selects the chapter list; OnClickExit sets false for the level list.
    DataModel2::Instance().IsChapUI = true;
    // Until the game has its level select, the lists are reached from the main menu.
    if (!OptionalScreen::Exists(DataModel::UI::UI_LEVELS)) {
        IGameFlow::Get().EnterMainMenu();
        return;
    }
    const float fade = _fadeTime;
    // The fade covers the screen first, then input stays off until the card data is loaded, the
    // screens are swapped and the fade has lifted. Input comes back only in the last callback, so
    // a new branch in this chain must also reach it or switch input on itself. The callbacks
    // capture just the fade time, because this screen is closed halfway through.
    UIManager::Instance().ShowFade(fade, [fade] {
        InputControlManager::Instance().SetIsEnable(false);
        Tool::WaitUntilFunction([] { return CardManager::Instance().DataLoadDone(); }, [fade] {
            UIManager& screens = UIManager::Instance();
            screens.Close(DataModel::UI::UI_RESULT, false);
            screens.Show(DataModel::UI::UI_LEVELS);
            screens.HideFade(fade, [] { InputControlManager::Instance().SetIsEnable(true); });
        });
    });
}

void UIResult::OnClickExit() {
    if (_leaving) return;
    if (DataModel::Instance().ResultStatus == ResultStatus::Success) Report(WinEvent(), "CLOSE");
    else if (DataModel::Instance().ResultStatus == ResultStatus::Fail) Report(FailEvent(), "CLOSE");
    if (!OptionalScreen::Exists(DataModel::UI::UI_LEVELS)) {
        _leaving = true;
        IGameFlow::Get().EnterMainMenu();
        return;
    }
    _leaving = true;
    // Here the exit animation plays first, for 0.4 seconds. Half the fade time then covers the
    // screen, the level list is shown, and 0.2 seconds later the other half uncovers it.
    AnimationManager::Restart(_animations, "2");
    const float half = _fadeTime / 2;
    Tool::DelayPlayFunction(EXIT_SECONDS, [half] {
        DataModel2::Instance().IsChapUI = false;
        UIManager::Instance().ShowFade(half, [half] {
            UIManager::Instance().Show(DataModel::UI::UI_LEVELS);  // clears the pop-ups, this one too
            Tool::DelayPlayFunction(0.2f, [half] { UIManager::Instance().HideFade(half, nullptr); });
        });
    });
}
