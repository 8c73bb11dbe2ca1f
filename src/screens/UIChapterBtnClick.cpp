/*
 * Shows one chapter in a recycled list cell and opens that chapter on a tap. Awake collects the
 * widgets and measures the layout; after that each UpdateChapInfo stores the index, lets InitLock
 * redo the parts that depend only on the chapter, then sets the lock, the stars and the badge from
 * the saved progress. _totalStars, set by InitLock, steers the rest: 0 means a chapter with no
 * levels, which is kept locked and ignores taps. The hand's tween belongs to the cell and is
 * killed whenever the badge changes or the cell is disabled.
 */
#include "screens/UIChapterBtnClick.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "data/ChapterDataModel.h"
#include "data/ChapterManager.h"
#include "data/DataModel.h"
#include "data/DataModel2.h"
#include "data/GameConfig.h"
#include "data/LanguageModel.h"
#include "engine/ComponentRegistry.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/AudioManager.h"
#include "framework/CSExtention.h"
#include "screens/ScreenNodes.h"
#include "services/AdManager.h"
#include "screens/UILevels.h"

namespace {
constexpr float kHandFrom = 0.8f, kHandTo = 1.1f, kHandSeconds = 0.5f;
// Out and back this many times, then it rests at its small size: a still list draws no frames.
constexpr int kHandLoops = 8;
}  // namespace

void UIChapterBtnClick::OnConfigure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"unlockTitle", "lockTitle"});
    // The current colour is passed as the fallback for a field the template leaves out.
    unlockTitle = TemplateValues::GetColor(values, "unlockTitle", unlockTitle);
    lockTitle = TemplateValues::GetColor(values, "lockTitle", lockTitle);
}

void UIChapterBtnClick::Awake() {
    slider = RefComponent<ui::Slider>("slider");
    seldBtn = RefComponent<ui::Button>("seldBtn");
    title = RefComponent<ui::Text>("title");
    percent = RefComponent<ui::Text>("percent");
    checkImage = RefComponent<ui::Image>("checkImage");
    newImage = RefComponent<ui::Image>("newImage");
    starCondImage = RefComponent<ui::Image>("starCondImage");
    handImage = RefComponent<ui::Image>("handImage");
    lockObj = RefNode("lockObj");
    unlockObj = RefNode("unlockObj");
    titleImage = RefComponent<ui::Image>("titleImage");
    progressImage = RefComponent<ui::Image>("progressImage");
    emblem = RefComponent<ui::Image>("emblem");
    fullStarTitle = RefSprite("fullStarTitle");
    fullStarProgress = RefSprite("fullStarProgress");
    lessStarTitle = RefSprite("lessStarTitle");
    lessStarProgress = RefSprite("lessStarProgress");
    _emblems = RefSprites("emblems");
    _textUnlockcondition = ScreenNodes::RequireChild(*lockObj, "Text_Cond").GetComponent<ui::Text>();
    _textCurrentStarNum = ScreenNodes::RequireChild(*unlockObj, "Text_stars").GetComponent<ui::Text>();
    if (!_textUnlockcondition || !_textCurrentStarNum)
        throw std::runtime_error(GetNode().Name() + ": Text_Cond and Text_stars must be texts");
    // Both positions are measured once from the untouched template, because InitLock moves the
    // text and a reused cell must be able to put it back.
    _conditionX = ui::RectTransform::Of(_textUnlockcondition->GetNode()).AnchoredPosition().x;
    ui::RectTransform& starRect = starCondImage->GetRectTransform();
    // Takes the anchored position as the star's middle: at x 40 with width 30 the left edge is 25.
    _starLeft = starRect.AnchoredPosition().x - starRect.Size().x / 2;
    // The badge's word.
    for (std::size_t i = 0; i < newImage->GetNode().ChildCount(); ++i)
        if (auto* word = newImage->GetNode().GetChild(i)->GetComponent<ui::Text>())
            word->SetText(LanguageModel::Instance().GetString(word->GetText()));
}

void UIChapterBtnClick::OnEnable() {
    if (ui::Button* button = seldBtn.Get()) button->AddListener([this] { OnClickChapterBtn(); });
}

void UIChapterBtnClick::OnDisable() {
    if (ui::Button* button = seldBtn.Get()) button->RemoveAllListeners();
    StopHand();
}

void UIChapterBtnClick::InitLock() {
    // A cell told the same chapter again keeps its name, condition and emblem; only a different
    // chapter gets past this.
    if (_isInit && _currentChapter == _chapID) return;
    ChapterDataModel& chapters = ChapterDataModel::Instance();
    // at() throws on a bad index; UpdateChapInfo has already checked the range.
    const Chapter& chapter = chapters.GetChapterList().at(static_cast<std::size_t>(_chapID));
    _currentChapter = _chapID;
    _isInit = true;
    // Three stars a level: 20 shown levels make 60.
    _totalStars = UILevels::ShownLevelCount(_chapID) * 3;
    title->SetText(UILevels::ChapterName(_chapID));
    LanguageModel& text = LanguageModel::Instance();
    const std::vector<int>& conditions = ChapterManager::Instance().chapterStarCondition;
    if (_totalStars == 0) {
        // A chapter whose levels are not part of the game (yet) cannot be opened.
        _textUnlockcondition->SetText(text.GetString("Coming soon"));
    } else if (_chapID == 1) {
        _textUnlockcondition->SetText(VantorFramework::CSExtention::FormatWith(text.GetString("Level {0} unlocked"),
                                                                               chapters.PrologueLevelNum));
    } else {
        // The configured list wins where it reaches this chapter; with 5 entries, chapter 5 is
        // past its end and uses its own Target.
        int stars = _chapID < static_cast<int>(conditions.size()) ? conditions[static_cast<std::size_t>(_chapID)] : chapter.Target;
        _textUnlockcondition->SetText(VantorFramework::CSExtention::FormatWith(text.GetString("{0} to unlock"), stars));
    }
    bool star = _chapID != 1 && _totalStars > 0;
    starCondImage->SetEnabled(star);
    // Without its star the condition moves left into the star's place.
    ui::RectTransform& condition = ui::RectTransform::Of(_textUnlockcondition->GetNode());
    condition.SetAnchoredPosition({star ? _conditionX : _starLeft, condition.AnchoredPosition().y});
    // Emblems repeat when there are more chapters than pictures: with 5 of them, chapter 7 takes
    // number 2.
    if (!_emblems.empty()) emblem->SetSprite(_emblems[static_cast<std::size_t>(_chapID) % _emblems.size()]);
}

void UIChapterBtnClick::SetIsLock(bool isLock) {
    _isLock = isLock;
    // _isLock keeps the value given, while debug mode hides only the lock's picture.
    bool showLock = isLock && !GameConfig::Instance().debugMode;
    lockObj->SetActive(showLock);
    // Exactly one of the two halves is active.
    unlockObj->SetActive(!lockObj->ActiveSelf());
}

void UIChapterBtnClick::UpdateChapInfo(int chapID) {
    ChapterDataModel& chapters = ChapterDataModel::Instance();
    const auto& list = chapters.GetChapterList();
    if (chapID < 0 || chapID >= static_cast<int>(list.size())) return;
    _chapID = chapID;
    // Must follow the new _chapID and come before the test of _totalStars, which would otherwise
    // still belong to the cell's previous chapter.
    InitLock();
    const Chapter& chapter = list[static_cast<std::size_t>(chapID)];
    DataModel& record = DataModel::Instance();
    checkImage->SetEnabled(chapters.GetCHRNum_Real(record.UnLockedMaxLevel()) == chapter.ChapterID);
    SetIsLock(!GameConfig::Instance().debugMode && chapter.Status == ChapterStatus::Lock);
    if (_totalStars == 0) {
        // An empty chapter stays shut even in debug mode: there is nothing in it to play.
        _isLock = true;
        lockObj->SetActive(true);
        unlockObj->SetActive(false);
    }
    title->SetColor(_isLock ? lockTitle : unlockTitle);
    title->SetFontSize(_isLock ? LOCKED_TITLE_SIZE : OPEN_TITLE_SIZE);
    // Cleared before the early return, so a reused cell does not carry the previous chapter's
    // badge onto a locked one.
    ShowBadge(false);
    if (lockObj->ActiveSelf()) return;

    int first = chapter.levelsRange[0];
    // Back from stars to levels: a first level of 21 and 60 stars give 21 + 20 - 1 = 40, the last
    // level included.
    int last = first + _totalStars / 3 - 1;
    int sum = record.StarsBetween(first, last);  // held at the int range, whatever the file holds
    _textCurrentStarNum->SetText(VantorFramework::CSExtention::FormatWith("{0}/{1}", sum, _totalStars));
    // The divisor cannot be 0: an empty chapter had its lock shown above and has returned.
    float ratio = static_cast<float>(sum) / static_cast<float>(_totalStars);
    slider->SetValueWithoutNotify(ratio);
    // Rounded up, so the first star already shows: 1 of 60 is 1.67 and reads 2%.
    int percentDone = static_cast<int>(std::ceil(static_cast<double>(sum) / _totalStars * 100));
    percent->SetText(VantorFramework::CSExtention::FormatWith(LanguageModel::Instance().GetString("{0}% completed"), percentDone));
    bool full = sum >= _totalStars;
    titleImage->SetSprite(full ? fullStarTitle : lessStarTitle);
    progressImage->SetSprite(full ? fullStarProgress : lessStarProgress);

    // The stored id is -1 when no chapter is new, which matches no valid index.
    if (chapID == DataModel2::Instance().NewUnLockChapterID()) ShowBadge(true);
}

void UIChapterBtnClick::ShowBadge(bool show) {
    // The badge and the hand carry children of their own (the badge's word), so their nodes go.
    newImage->GetNode().SetActive(show);
    handImage->GetNode().SetActive(show);
    StopHand();
    if (!show) return;
    Node* hand = &handImage->GetNode();
    // Set by hand because the last tween may have been stopped at another size; the new one is
    // meant to grow from 0.8 to 1.1.
    hand->SetLocalScale(Vector3{kHandFrom, kHandFrom, kHandFrom});
    _handTween = Tweens::Scale(hand, kHandTo, kHandSeconds);
    _handTween->SetLoops(kHandLoops, LoopType::Yoyo);
}

void UIChapterBtnClick::StopHand() {
    // Dropping the pointer after the kill makes a second call do nothing.
    if (_handTween) _handTween->Kill();
    _handTween.reset();
}

void UIChapterBtnClick::OnClickChapterBtn() {
    DataModel2& state = DataModel2::Instance();
    // While leaving is barred, the tap is ignored without even a click sound; a locked chapter
    // still clicks.
    if (!state.CanLeaveLevel) return;
    AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLICK);
    if (_isLock && !GameConfig::Instance().debugMode) return;
    // Needed besides the lock test, which debug mode skips.
    if (_totalStars == 0) return;
    AdManager::Instance().DOT_EVENT(VantorFramework::CSExtention::FormatWith("UI_CHAPTERCLICK_CHAPTER{0:00}", _chapID));
    ChapterDataModel& chapters = ChapterDataModel::Instance();
    if (chapters.DelChapterEnter) {
        // Set before the callback runs, so code that asks for the selected chapter during it, as
        // the level cells do, finds this one.
        chapters.SelectChapter = _chapID;
        chapters.DelChapterEnter(_chapID);
    }
    if (_chapID == state.NewUnLockChapterID()) {
        // The first visit uses up the "new" mark; without this the badge would return at the next
        // update of the cell.
        state.SetNewUnLockChapterID(-1);
        ShowBadge(false);
    }
}
