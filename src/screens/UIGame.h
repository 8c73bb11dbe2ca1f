// The in-game screen over the board: the level number and name, the play clock and the next star's target
// time, the three-star bar (stars drop as time passes), the combo picture and its draining gauge,
// the hint, shuffle and undo buttons with their counters, the pause and mission buttons, the
// banner that slides in for a completed daily mission or a newly opened chapter, the gang
// celebration and the flying reward icon. At the end of a level it hands the stars still shown and
// the time taken to the player record. The clock runs only while the level is live.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/LevelData.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AnimationManager.h"
#include "framework/BaseUI.h"

class UIGame : public BaseUI {
public:
    /// Three stars while the clock is at most this share of the level's full-star time.
    static constexpr float THREE_STAR_SHARE = 0.8f;
    /// A count of this or more is unlimited and shows as "∞".
    static constexpr int UNLIMITED = 1000;
    /// The level's name under its number: its largest and smallest sizes (canvas units).
    static constexpr int LEVEL_NAME_FONT_SIZE = 34, LEVEL_NAME_MIN_FONT_SIZE = 24;

    /// Stars a level ends with after `gameTime` seconds: 3 while gameTime ≤ 0.8 × fullStarTime,
    /// 2 while it is ≤ fullStarTime, 1 after that (both bounds included).
    static int StarsAt(float gameTime, int fullStarTime);
    /// "MM:SS" of whole minutes (not capped at 59) and whole seconds.
    static std::string ClockText(float seconds);
    /// The target label: the three-star time in yellow, or once that star has dropped the full
    /// time in white ("<color=yellow>IN 00:48</color>").
    static std::string TargetText(int fullStarTime, bool threeStars);

    void OnAwake() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;
    void OnUpdate() override;

    /// The clock, stars and combo countdown advanced by `deltaTime` seconds of live play (what a
    /// frame does while the level is live).
    void Advance(float deltaTime);
    /// Asks for the frame of the next visible change (clock, star, gauge).
    void AskForNextChange() const;

    // -- button handlers
    void OnClickHint();
    void OnClickShuffle();
    void OnClickPlayBack();
    void OnClickPause();
    void OnClickMission();

    // -- event handlers
    void SetComboInfo(float leftTime, int comboLevel);
    void OnPlayGang();
    void CollectStarData();
    void ResetLevelInfo();
    void CheckMissionDot();
    void ShowMissionBanner(int index);
    void ShowChapterBanner(int chapter);
    void ShowRateReward(int type, int num);
    void UpdateHintAndShuffle();

    // -- read access for tests and tools
    float GameTime() const { return _gameTime; }
    float ComboLeftTime() const { return _comboLeftTime; }
    /// The buttons, for the desktop keys that stand for them.
    ui::Button* HintButton() const { return _btnHint.Live(); }
    ui::Button* ShuffleButton() const { return _btnShuffle.Live(); }
    ui::Button* UndoButton() const { return _btnButtonPlayback.Live(); }
    ui::Button* PauseButton() const { return _btnPause.Live(); }
    /// The part of the screen the bars leave to the board: the canvas heights (reference units)
    /// of the top bar and of the bottom bar, measured from the screen's edges.
    float TopBarHeight() const;
    float BottomBarHeight() const;

private:
    /// Tells the board camera what the bars cover, when the canvas has changed shape.
    void ReportCoveredEdges();
    void SetComboPicture(int level);
    void ShowBanner(const std::string& quest, const std::string& name);
    /// Pause, undo, hint, shuffle and missions, left to right.
    std::array<Ref<ui::Button>, 5> BottomButtons() const;
    void LayOutBottomBar();

    // widgets
    Ref<Node> _top, _bottom;
    Ref<ui::Text> _txtLevelID, _txtLevelName, _txtFulleTime, _txtGameTime;
    Ref<Node> _transMission;
    Ref<ui::Text> _txtQuest, _txtMissionName;
    Ref<ui::Image> _imgCombo, _imageComboRatio;
    std::vector<Ref<Node>> _allStarList;
    Ref<ui::Button> _btnPause, _btnButtonPlayback, _btnHint, _btnShuffle, _btnMission;
    Ref<ui::Text> _txtTipsNum, _txtShuffle;
    Ref<Node> _imageMissionDot, _imgPlus1, _imgPlus2;
    std::vector<float> _barSlots;  // the bottom buttons' places in the template, left to right
    // from the template's references
    std::shared_ptr<const Sprite> _board, _hint, _shuffle;
    std::vector<std::shared_ptr<const Sprite>> _comboList;
    Ref<ui::Image> _tipsImage, _shuffleImage, _icon;
    Ref<Node> _gangCanvas, _rateTips;
    Ref<ui::Text> _iconNum;

    // state
    bool _isFreeze = false;
    int _animPlus = 0;
    float _gameTime = 0;
    float _comboTotalTime = 1;
    float _comboLeftTime = -1;
    std::string _m, _s;
    LevelData _levelData;
    bool _hasLevel = false;
    float _reportedCanvasHeight = 0;
    std::shared_ptr<Sequence> _missionSq;
    AnimArray _animations;
    EventToken _gangToken = 0, _comboToken = 0, _levelOverToken = 0, _restartToken = 0, _rateToken = 0, _missionToken = 0,
               _collectToken = 0, _chapterToken = 0;
};
