// The result pop-up at the end of a level. The win variant shows the stars earned (popping in one
// by one), keeps the best stars of the level, unlocks the next level, tells the daily missions and
// schedules the rating prompt; the fail variant (a level given up) shows no stars and stores
// nothing better than what was there. The ways on: the next level, the same level again, the
// chapter list, the level list.
#pragma once

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AnimationManager.h"
#include "framework/BaseUI.h"

class UIResult : public BaseUI {
public:
    /// Seconds the exit animation plays before the screen closes for next and replay.
    static constexpr float EXIT_SECONDS = 0.4f;
    /// Seconds after a win before the rating prompt, when it is due.
    static constexpr float RATE_DELAY = 1.5f;

    void OnAwake() override;
    void OnStart() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;

    void OnClickSucNext();
    void OnClickSucReplay();
    void OnClickFailReplay();
    void OnClickChapter();
    void OnClickFailChapter();
    void OnClickExit();

    /// The unlocked level after winning `level`, by the unlock rule: one more unless the level is
    /// the last of the game, or the last of its chapter without a further chapter opened by stars.
    static int UnlockedAfterWin(int level);

private:
    void ShowWin();
    void ShowFail();
    void ShowStars(int stars);
    void Replay();
    void ToChapterList();
    /// Plays the exit animation, then closes and runs `then`.
    void LeaveThen(std::function<void()> then);

    Ref<Node> _root;
    Ref<ui::Button> _btnSucNext, _btnChapter, _btnSucReplay, _btnClose;
    Ref<ui::Image> _imageTitle, _imageTitleText;
    std::vector<Ref<ui::Image>> _starList;
    Ref<ui::Text> _txtLevel, _txtTime;
    std::shared_ptr<const Sprite> _winImg, _winText, _failImg, _failText;
    std::vector<Ref<Node>> _particles;
    bool _isFreeze = false;
    bool _leaving = false;
    float _fadeTime = 0;
    AnimArray _animations;
};
