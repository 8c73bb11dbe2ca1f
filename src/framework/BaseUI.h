// The base of every screen: a component on the root of a screen template, with its kind (UIType),
// its own canvas (off while the screen is hidden or not yet shown) and root rectangle (stretched
// over its layer), and the hooks a screen implements. The screen manager calls Show and Close; the
// engine's lifecycle drives the rest:
//   created      → canvas and rectangle taken, rectangle stretched, canvas off, OnAwake()
//   enabled      → OnEnabled(false)        Show(true) (a frozen screen again) → OnEnabled(true)
//   disabled     → OnDisabled(false)       Close(…, freeze = true)            → OnDisabled(true)
//   first frame  → OnStart(), IsStarted    every frame while active           → OnUpdate()
// A shown screen that has not started yet waits for its start before OnShow and its canvas.
// References the screen needs that are not found by name are listed under "refs" in its template
// values (see ui::References).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/ui/References.h"
#include "framework/UIType.h"

namespace ui {
class Canvas;
class RectTransform;
}  // namespace ui

/// What UIManager::Show returns; a caller that needs the concrete screen casts it.
class IBaseUI {
public:
    virtual ~IBaseUI() = default;
};

class BaseUI : public Component, public IBaseUI {
public:
    BaseUI();
    ~BaseUI() override;

    bool IsShowing() const { return _isShowing; }
    UIType& CurrentUIType() { return _uiType; }
    const UIType& CurrentUIType() const { return _uiType; }
    bool IsStarted() const { return _isStarted; }
    const std::string& AssetsName() const { return _assetsName; }
    void SetAssetsName(std::string name) { _assetsName = std::move(name); }
    ui::Canvas* RootCanvas() const;
    ui::RectTransform* RootRectTransform() const;
    /// A wait for the start is pending (the screen was shown before its first frame).
    bool IsWaitingForStart() const { return _waitForStartFunc.IsRunning(); }

    /// Makes the screen visible; `replay` shows a frozen screen again (its object still active).
    void Show(bool replay);
    /// Hides the screen; `freeze` keeps its object active (only its canvas goes off), `isDestroy`
    /// destroys it.
    void Close(bool isDestroy, bool freeze);
    /// Puts the dimming mask behind the screen when it is a pop-up.
    void CheckMask();

    // -- hooks, in slot order
    virtual void OnClose() {}
    virtual void OnShow() = 0;
    virtual void Dispose() {}
    virtual void OnAdapter() {}
    virtual void OnAwake() = 0;
    virtual void OnEnabled(bool /*replay*/) {}
    virtual void OnDisabled(bool /*freeze*/) {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    /// Closes this screen through the manager.
    virtual void OnBackPushed();

    // -- references listed in the template
    Node* GetRefNode(const std::string& key) const { return _refs.GetNode(GetNode(), key); }
    std::vector<Node*> GetRefNodes(const std::string& key) const { return _refs.GetNodes(GetNode(), key); }
    template <class T>
    T* GetRefComponent(const std::string& key) const {
        return GetRefNode(key)->GetComponent<T>();
    }
    std::shared_ptr<const Sprite> GetRefSprite(const std::string& key) const { return _refs.GetSprite(key); }
    std::vector<std::shared_ptr<const Sprite>> GetRefSprites(const std::string& key) const { return _refs.GetSprites(key); }
    std::shared_ptr<const Template> GetRefTemplate(const std::string& key) const { return _refs.GetTemplate(key); }
    const ui::References& Refs() const { return _refs; }

    /// Asks the engine to let go of assets nothing uses any more. Our resource cache is small
    /// and shared (a screen shown again reuses its templates and pictures), so there is nothing
    /// to hand back: this is where that would happen.
    static void ReleaseUnusedAssets() {}

    /// Reads "refs"; what else the template gives goes to OnConfigure.
    void Configure(const nlohmann::json& values) final;

    void Awake() final;
    void OnEnable() final;
    void Start() final;
    void Update() final;
    void OnDisable() final;
    void OnDestroy() override;

protected:
    /// A screen's own template values (none by default).
    virtual void OnConfigure(const nlohmann::json& values);

private:
    Routine WaitForStart();
    void StopWaiting();
    void ShowNow();

    bool _isShowing = false;
    UIType _uiType;
    bool _isStarted = false;
    RoutineHandle _waitForStartFunc;
    std::string _assetsName;
    Ref<ui::Canvas> _rootCanvas;
    Ref<ui::RectTransform> _rootRectTransform;
    ui::References _refs;
};
