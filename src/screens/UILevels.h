// The level select: one screen with two views under a shared title bar and bottom bar. The chapter
// list shows one card per chapter; a chapter's level list shows a grid of its levels, opened
// scrolled to the frontier level. Both lists recycle a few cells. Back (the button or Escape)
// goes from a level list to the chapter list and from there to the main menu. Which view opens
// is carried by DataModel2::IsChapUI.
#pragma once

#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/ScrollList.h"
#include "framework/AnimationManager.h"
#include "framework/BaseUI.h"

class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui

class UILevels : public BaseUI {
public:
    /// The glide to the frontier level, in canvas units a second.
    static constexpr float SCROLL_SPEED = 6000;

    void OnAwake() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;

    void OnClickExit();
    /// The Escape key (and a back gesture): back one view while nothing stands in front.
    void OnEscape();
    void OnClickSetting();
    void OnClickMission();

    /// Fades to chapter `chapID`'s level list (the answer to a chapter cell's tap).
    void EnterLevelUI(int chapID);
    void EnterLevelUINoFade(int chapID);
    /// Fades back to the chapter list.
    void EnterChapterUI();
    void EnterChapterUINoFade();
    /// Brings the frontier level into view when it is in the chapter shown.
    void OnScrollLevels();
    /// Puts the chapter list at its top while the current chapter is among the first.
    void OnScrollChapter();
    void CheckMissionDot();

    ui::ScrollList& LevelList() const { return *scrollView; }
    ui::ScrollList& ChapterList() const { return *scrollViewChapter; }
    /// The number of levels chapter `chapID`'s list shows: its range, cut at the last level that
    /// exists (a range reaching past it or a chapter beyond it shows fewer, or none).
    static int ShownLevelCount(int chapID);
    /// "PROLOGUE" for chapter 0, else "CHAPTER {0}" (the chapters' names are not translated).
    static std::string ChapterName(int chapID);

private:
    /// Covers the screen, runs `change` and uncovers it again.
    void FadeThrough(std::function<void()> change);

    Ref<Node> _top, _main, _bottom, _dotContainer;
    Ref<ui::Button> _btnBackExit, _btnSetting, _btnMission;
    Ref<Node> _imageMissionDot;
    Ref<Node> _chapterTitle, _levelTitle;
    Ref<ui::Text> _txtStarNum, _txtChapterNum;
    Ref<ui::ScrollList> scrollView, scrollViewChapter;
    Ref<Node> _panelContainer, _panelContainerChapter;

    bool _isFreeze = false;
    float _fadeTime = 0;
    AnimArray _animations;
    EventToken _levelsActivated = 0, _chaptersActivated = 0, _missionUpdate = 0, _escape = 0;
};
