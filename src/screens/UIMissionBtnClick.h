// What a tap on a mission row does: a finished mission's reward is collected; a mission still in
// progress leads to where it is worked on: the current level (from the menus), back to the level
// being played (from inside it), or, for the video mission, a rewarded video. A collected mission
// does nothing but click. Only a video watched to its end counts for the video mission.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"


class UIMissionBtnClick : public Component {
public:
    /// The place of the video mission in today's list.
    static constexpr int VIDEO_MISSION = 4;

    /// Told when a video was asked for but none could be shown (or it failed).
    static inline std::function<void()> DelNoVideo;

    int Index = 0;
    Ref<ui::Button> missionBtn;

    void OnClickMissionBtn();
    void OnRewardPlayFinishCallBack(bool watched);
    void OnRewardCloseFinishCallBack(bool watched);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void ClearVideoHandlers();
};
