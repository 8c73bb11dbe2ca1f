/*
 * Carries a screen through its life: engine callbacks prepare it and forward to its hooks, while
 * Show and Close drive visibility through the canvas and the node's active state. Show places the
 * mask, wakes or replays the screen, then reveals it at once or starts a routine that waits until
 * Start has run. Close hides it and cancels that wait, so a screen closed before its first frame
 * is not revealed later. Both sides share the showing and started flags and the handle of the one
 * wait.
 */
#include "framework/BaseUI.h"

#include <nlohmann/json.hpp>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/LDebug.h"
#include "framework/UIManager.h"
#include "framework/UIMaskManager.h"

BaseUI::BaseUI() = default;
BaseUI::~BaseUI() = default;

ui::Canvas* BaseUI::RootCanvas() const { return _rootCanvas.Live(); }
ui::RectTransform* BaseUI::RootRectTransform() const { return _rootRectTransform.Live(); }

// [SECTION] Engine lifecycle

void BaseUI::Configure(const nlohmann::json& values) {
    if (!values.is_object()) throw std::invalid_argument("values must be an object, got " + values.dump());
    // Copied because the caller's values are const and "refs" must come out: {"refs": r, "speed":
    // 2} parses r and passes {"speed": 2} on.
    nlohmann::json rest = values;
    if (auto it = rest.find("refs"); it != rest.end()) {
        _refs.Parse(*it);
        rest.erase(it);
    }
    OnConfigure(rest);
}

void BaseUI::OnConfigure(const nlohmann::json& values) { Component::Configure(values); }

void BaseUI::Awake() {
    Node& node = GetNode();
    ui::Canvas* canvas = node.GetComponent<ui::Canvas>();
    if (!canvas) canvas = node.AddComponent<ui::Canvas>();
    _rootCanvas = canvas;
    ui::RectTransform& rect = ui::RectTransform::Of(node);
    _rootRectTransform = &rect;
    // A screen fills its layer.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    canvas->SetEnabled(false);
    OnAwake();
}

void BaseUI::OnEnable() { OnEnabled(false); }

void BaseUI::Start() {
    OnStart();
    // Set after OnStart returns, so no reveal happens before the screen's own start work is done.
    _isStarted = true;
}

void BaseUI::Update() { OnUpdate(); }

void BaseUI::OnDisable() { OnDisabled(false); }

void BaseUI::OnDestroy() { StopWaiting(); }

// [SECTION] Show and close

void BaseUI::ShowNow() {
    OnShow();
    if (ui::Canvas* canvas = _rootCanvas.Live()) canvas->SetEnabled(true);
}

Routine BaseUI::WaitForStart() {
    // A named wait: g++ 12 frees a temporary with a destructor inside co_await twice.
    WaitUntil started{[this] { return _isStarted; }};
    co_await std::move(started);
    ShowNow();
}

void BaseUI::StopWaiting() {
    _waitForStartFunc.Stop();
    _waitForStartFunc = RoutineHandle{};
}

void BaseUI::Show(bool replay) {
    _isShowing = true;
    CheckMask();
    if (replay) OnEnabled(true);
    else GetNode().SetActive(true);  // an inactive object wakes: OnEnabled(false)
    if (_isStarted) {
        ShowNow();
    } else {
        // A second Show before the start replaces the earlier wait, which would otherwise run
        // OnShow once more.
        StopWaiting();
        _waitForStartFunc = StartRoutine(WaitForStart());
    }
}

void BaseUI::Close(bool isDestroy, bool freeze) {
    if (ui::Canvas* canvas = _rootCanvas.Live()) canvas->SetEnabled(false);
    if (!freeze) {
        GetNode().SetActive(false);  // OnDisabled(false) from the engine
        // Tests _isShowing before it is cleared below, so closing a pop-up that is already closed
        // leaves the mask alone.
        if (_uiType.uiNodeType == UINodeTypeEnum::PopUp && _isShowing) UIMaskManager::Instance().CancelMaskWindow();
    } else {
        OnDisabled(true);
    }
    _isShowing = false;
    StopWaiting();
    OnClose();
    if (isDestroy) {
        Dispose();
        _isStarted = false;
        GetNode().GetScene().Destroy(&GetNode());
        ReleaseUnusedAssets();
    }
}

void BaseUI::CheckMask() {
    if (_uiType.uiNodeType == UINodeTypeEnum::PopUp) UIMaskManager::Instance().SetMaskWindow(&GetNode(), _uiType.uiTransparent);
}

void BaseUI::OnBackPushed() {
    VantorFramework::LDebug::Log("关闭ui:" + _assetsName);
    UIManager::Instance().Close(_assetsName, false);
}
