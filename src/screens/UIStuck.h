// The stuck screen: tiles remain but no free pair. It offers one way out, a shuffle of the
// remaining tiles — free for a new player, otherwise after a rewarded video — or the player
// declines and the level ends as a loss on the result screen. A video that could not be shown
// opens the "no video" notice over this screen, which stays open so the player may try again.
#pragma once

#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AnimationManager.h"
#include "framework/BaseUI.h"

class UIStuck : public BaseUI {
public:
    /// A new player: the unlocked level is at most the configured last level of new players.
    static bool IsNewPlayer();

    void OnAwake() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;
    void OnDestroy() override;

    void ShowLoading(bool show);
    void OnClickWatch();
    void OnClickExit();
    void OnRewardPlayFinishCallBack(bool succ);
    void OnRewardShutDownCallBack(bool succ);

private:
    /// The screen's analytics event for the current level with this value.
    static void SendEvent(const char* value);
    /// The exit animation, then the screen closes and `then` runs (PopUpExit).
    void CloseThen(std::function<void()> then);

    Ref<ui::Button> _btnExit;
    Ref<ui::Image> _mainImage;
    Ref<ui::Button> _btnWatchReward;
    Ref<ui::Image> _imageWatchReward;
    Ref<ui::Image> _videoIcon;
    Ref<Node> _freeBadge;
    Ref<ui::Text> _freeText;
    Ref<ui::Text> _titleDes;
    Ref<ui::Text> _mainDes;
    Ref<ui::Image> _loading;
    std::shared_ptr<const Sprite> _stuckSprite, _normalSprite;
    TweenPtr _loadingTween;
    bool _isFreeze = false;
    bool _closing = false;      // the way out has been chosen: further taps do nothing
    bool _freeShuffle = false;  // the finish callback comes from the free path, not a video
    AnimArray _animations;
};
