// Turns the engine's touches (or, on the desktop and in a desktop's browser, the mouse) into a few
// events: touch began, moved, held and ended with the screen point, whether the touch lies over a
// widget, a long-press notice and a swipe direction. The board picks tiles on the touch-end event;
// a gang, a video or a screen transition switches the whole input off with IsEnable.
#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/IManager.h"
#include "framework/SingletonMono.h"
#include "framework/TouchDirection.h"

namespace ui {
class EventSystem;
}

class InputControlManager : public VantorFramework::Base::SingletonMono<InputControlManager>,
                            public VantorFramework::Base::IManager {
public:
    static constexpr float MOVE_MIX_DISTANCE = 1.0f;  // pixels a touch must travel to count as a swipe
    static constexpr float PRESS_DOWN_SENSITIVITY = 0.5f;

    Event<> EscapeCallBack;
    Event<bool> IsTouchedContinuePressCallBack;
    Event<bool> IsTouchedOnUICallBack;
    Event<Vector2> TouchBeganCallback;
    Event<Vector2> TouchEndCallback;
    Event<Vector2> TouchStationaryCallback;
    Event<Vector2> TouchMoveCallback;

    void Install() override;
    void Uninstall() override;

    /// Throws std::logic_error("UIControlManager is not installed") before Install.
    bool IsEnable() const;
    void SetIsEnable(bool enable);
    bool CurrentIsOnUI() const { return HasFlag(_touchResult, TouchDirection::OnUI); }
    TouchDirection TouchResult() const { return _touchResult; }
    void SetRotateClockwise(float degree) { _clockWiseDegree = degree; }
    void EscapeBtnClick() { EscapeCallBack.Raise(); }

    TouchDirection GetTouchMoveDirection(TouchDirection dirResult);
    void CalculateTimeByPressStart(Vector2 position);
    void CalculateTimeByPressOver(Vector2 position);

    void Update() override;

private:
    bool OverWidget(Vector2 point) const;

    Vector2 _touchBeginPos;
    Vector2 _touchEndPos;
    Ref<ui::EventSystem> _currentEventSys;
    float _clockWiseDegree = 0;
    float _curPressTime = 0;
    bool _isInit = false;
    bool _isEnable = false;
    TouchDirection _touchResult = TouchDirection::None;
    EventToken _pressOverToken = 0, _pressStartToken = 0;
};
