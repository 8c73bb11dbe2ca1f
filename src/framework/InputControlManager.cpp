/*
 * Polls the input in Update and turns the first touch, or the left mouse button, into events.
 * Touches go through GetTouchMoveDirection, which raises the phase events and returns the flags
 * kept in _touchResult; the mouse is handled in Update itself. Install hooks the two press-timing
 * methods onto the end and stationary events, so a resting finger adds to its hold time through
 * them. Switching _isEnable off mutes the polling except for Escape.
 */
#include "framework/InputControlManager.h"

#include <cmath>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/EventSystem.h"

namespace {
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "";
}
}  // namespace

void InputControlManager::Install() {
    _isInit = true;
    _isEnable = true;
    Scene& scene = Engine::Current().GetScene();
    Node* holder = scene.Find("EventSystem");
    // An event system already in the scene is reused, so installing again adds no second one.
    if (!holder) holder = scene.CreateNode("EventSystem");
    auto* system = holder->GetComponent<ui::EventSystem>();
    if (!system) system = holder->AddComponent<ui::EventSystem>();
    _currentEventSys = system;
    _pressOverToken = TouchEndCallback.Subscribe([this](Vector2 p) { CalculateTimeByPressOver(p); });
    _pressStartToken = TouchStationaryCallback.Subscribe([this](Vector2 p) { CalculateTimeByPressStart(p); });
}

void InputControlManager::Uninstall() {
    _isInit = false;
    _isEnable = false;
    // This drops outside subscribers as well as the two handlers from Install, so their tokens
    // need no separate release.
    for (auto* e : {&TouchBeganCallback, &TouchEndCallback, &TouchStationaryCallback, &TouchMoveCallback}) e->Clear();
    EscapeCallBack.Clear();
    IsTouchedContinuePressCallBack.Clear();
    IsTouchedOnUICallBack.Clear();
    _currentEventSys.Reset();
    DoDestroy();
}

bool InputControlManager::IsEnable() const {
    if (!_isInit) throw std::logic_error("UIControlManager is not installed");
    return _isEnable;
}

void InputControlManager::SetIsEnable(bool enable) {
    if (!_isInit) throw std::logic_error("UIControlManager is not installed");
    _isEnable = enable;
}

bool InputControlManager::OverWidget(Vector2 point) const {
    // With the event system gone, a point counts as off the widgets.
    ui::EventSystem* system = _currentEventSys.Live();
    return system && system->IsPointerOverWidget(point);
}

void InputControlManager::Update() {
    // Raised before the checks below, so Escape works even while input is switched off.
    if (Input::GetKeyDown(Key::Escape)) EscapeCallBack.Raise();
    if (!_isInit || !_isEnable) return;

    const RuntimePlatform platform = Application::Platform();
    if (!IsMousePlatform(platform)) {
        if (Input::TouchCount() > 0) {
            _touchResult = GetTouchMoveDirection(_touchResult);
            if (HasFlag(_touchResult, TouchDirection::OnUI)) IsTouchedOnUICallBack.Raise(true);
            return;
        }
        // No finger down: a browser on a desktop is played by the mouse.
        bool mouseActive = Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
        // Button-up counts as active so that the release frame still reaches the mouse code below.
        // The reset here also ends a finished touch's swipe and UI flags, once no finger is down.
        if (!HasMouseBesideTouch(platform) || !mouseActive) {
            _touchResult = TouchDirection::None;
            return;
        }
    }

    Vector2 mouse = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) {
        if (OverWidget(mouse)) {
            _touchResult = _touchResult | TouchDirection::OnUI;
            IsTouchedOnUICallBack.Raise(true);
        } else {
            IsTouchedOnUICallBack.Raise(false);
        }
        CalculateTimeByPressStart(mouse);
        TouchBeganCallback.Raise(mouse);
    }
    if (Input::GetMouseButtonUp(0)) {
        TouchEndCallback.Raise(mouse);
        CalculateTimeByPressOver(mouse);
        // Cleared after the end event, so its subscribers can still ask CurrentIsOnUI about this
        // press.
        _touchResult = TouchDirection::None;
    }
}

TouchDirection InputControlManager::GetTouchMoveDirection(TouchDirection r) {
    if (Input::TouchCount() == 0) return TouchDirection::None;
    const Touch& touch = Input::GetTouch(0);
    Log::Info(std::string(">>>>>>>>>>") + PhaseName(touch.phase));
    Vector2 p = touch.position;
    if (OverWidget(p)) r = r | TouchDirection::OnUI;
    switch (touch.phase) {
        case TouchPhase::Canceled: return r;
        case TouchPhase::Began:
            _touchBeginPos = p;
            TouchBeganCallback.Raise(p);
            break;
        case TouchPhase::Moved: TouchMoveCallback.Raise(p); break;
        case TouchPhase::Stationary: TouchStationaryCallback.Raise(p); break;
        case TouchPhase::Ended: {
            _touchEndPos = p;
            TouchEndCallback.Raise(p);
            Vector2 d = p - _touchBeginPos;
            if (d.Length() >= MOVE_MIX_DISTANCE) {
                // Degrees from the positive x axis, turned by _clockWiseDegree and wrapped into
                // -180 to 180: a drag of (0, 50) gives 90, Up; with a turn of 90 it gives 180,
                // Left.
                float angle = std::atan2(d.y, d.x) / Mathf::Deg2Rad + _clockWiseDegree;
                while (angle > 180) angle -= 360;
                while (angle < -180) angle += 360;
                if (angle > -45 && angle <= 45) r = r | TouchDirection::Right;
                else if (angle > 45 && angle <= 135) r = r | TouchDirection::Up;
                else if (angle > -135 && angle <= -45) r = r | TouchDirection::Down;
                else r = r | TouchDirection::Left;
            }
            break;
        }
    }
    return r;
}

void InputControlManager::CalculateTimeByPressStart(Vector2) {
    float before = _curPressTime;
    _curPressTime += Time::DeltaTime();
    // True goes out only on the frame that crosses the limit: 0.48 + 0.03 s raises it, while the
    // next frame starts at 0.51 and does not.
    if (before <= PRESS_DOWN_SENSITIVITY && _curPressTime > PRESS_DOWN_SENSITIVITY) IsTouchedContinuePressCallBack.Raise(true);
}

void InputControlManager::CalculateTimeByPressOver(Vector2) {
    // A short press reports false too, without an earlier true. The zero check silences the second
    // call after a mouse release, when the subscriber from Install has already reset the time.
    if (_curPressTime > 0) IsTouchedContinuePressCallBack.Raise(false);
    _curPressTime = 0;
}
