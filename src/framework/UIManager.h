// The screen manager. A screen is a template under a resource path ("Prefabs/UI/Canvas_Game"),
// instantiated the first time its path is shown, parented under the canvas layer of its kind and
// from then on shown, hidden, frozen, stacked and destroyed by path. Parallel and unique screens
// are "current" while shown or frozen; pop-ups (stack mode) live on the pop-up stack, where a
// covered one stays frozen so it comes back without being rebuilt. A full-screen fade image
// covers screen changes (ShowFade, HideFade). Errors carry the framework's own messages and end
// the operation; hooks may show and close screens again from inside a show or close.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/Object.h"
#include "engine/SlotMap.h"
#include "framework/BaseUI.h"
#include "framework/IManager.h"
#include "framework/Singleton.h"

class Node;
class Template;
namespace ui {
class Image;
}

/// What the application and the screens ask of the screen manager.
class IUIManager {
public:
    virtual ~IUIManager() = default;
    virtual bool UseFading() const = 0;
    virtual void SetUseFading(bool use) = 0;
    virtual void ShowFade(float time, std::function<void()> callBack) = 0;
    virtual void HideFade(float time, std::function<void()> callBack) = 0;
    virtual void Close(const std::string& uiName, bool isDestroy) = 0;
    virtual IBaseUI* Show(const std::string& uiName) = 0;
};

class UIManager : public VantorFramework::Base::Singleton<UIManager>,
                  public VantorFramework::Base::IManager,
                  public IUIManager {
public:
    using LoadResource = std::function<std::shared_ptr<const Template>(const std::string& path)>;

    UIManager();
    ~UIManager() override;

    /// Set by the application after Install: the screen template at a resource path, or none.
    LoadResource LoadResourceFunc;

    /// Finds the root canvas (tag "Canvas_Root"), its four layers and the fade image.
    void Install() override;
    /// Closes and destroys every screen and forgets everything.
    void Uninstall() override;

    bool UseFading() const override { return _useFading; }
    /// Also shows or hides the fade image's object.
    void SetUseFading(bool use) override;
    /// Fades the screen to opaque over `time` seconds, then calls `callBack` (may be empty). With
    /// fading off or no usable fade image the callback runs at once, inside the call.
    void ShowFade(float time, std::function<void()> callBack) override;
    /// Fades back to clear, then runs the callbacks gathered so far (see DelHideCallBack).
    void HideFade(float time, std::function<void()> callBack) override;

    IBaseUI* Show(const std::string& uiName) override;
    void Close(const std::string& uiName, bool isDestroy) override;
    /// Closes every pop-up on the stack, top first; true if there was one.
    bool ClearPopUpStackArray();
    BaseUI* GetUIByName(const std::string& name) const;
    /// Closes the top pop-up (the one below is not shown again).
    void OnEscapeCallback();

    // -- state, for the screens' tests and tools
    /// The pop-up stack, top first.
    std::vector<BaseUI*> StackUIs() const;
    /// Paths of the current (shown or frozen) parallel and unique screens, in map order.
    std::vector<std::string> CurrentUINames() const;
    /// Paths of every screen loaded and not destroyed.
    std::vector<std::string> LoadedUINames() const;
    ui::Image* FadeImage() const;
    Node* RootCanvas() const { return _transCanvas.Live(); }
    Node* Layer(UINodeTypeEnum type) const;
    Node* GlobalLayer() const { return _transGlobal.Live(); }
    /// The callbacks the current fade-out will run (the multicast chain), in order.
    std::size_t PendingHideCallbacks() const { return _delHideCallBack.size(); }

private:
    BaseUI* Loaded(const std::string& uiName) const;
    BaseUI* Current(const std::string& uiName) const;
    bool FadeUsable() const;
    BaseUI* LoadUIToAndFromAllList(const std::string& uiName);
    BaseUI* LoadUI(const std::string& uiName);
    void LoadParallelUI(const std::string& uiName);
    /// Drops a shown screen from the current map and closes it (a destroy also reaches a loaded
    /// screen no longer shown), clearing the pop-ups when its kind says so; false when there was none.
    bool CloseCurrent(const std::string& uiName, bool isDestroy);
    void UnLoadParallelUI(const std::string& uiName, bool isDestroy);
    void LoadStackUI(const std::string& uiName);
    void UnLoadStackUI(bool isDestroy);
    void LoadUniqueUI(const std::string& uiName);
    void UnLoadUniqueUI(const std::string& uiName, bool isDestroy);
    /// The current screens, then the stacked ones top first, as they are now.
    std::vector<Ref<BaseUI>> Others() const;

    bool _useFading = true;
    std::vector<Ref<BaseUI>> _stackCurrentUI;  // the top is the back
    SlotMap<std::string, Ref<BaseUI>> _dictLoadedAllUIs;
    SlotMap<std::string, Ref<BaseUI>> _dictCurrentShowUIs;
    Ref<Node> _transCanvas;
    Ref<Node> _transNormal, _transFixed, _transPopUp, _transGlobal;
    Ref<ui::Image> _fadeImage;
    /// The fade-out chain, like a multicast delegate: HideFade appends to it and schedules a copy
    /// of it as it stands, whose last step empties it. A second HideFade before the first one's
    /// delay ends schedules a chain that still holds the first call's callback, which so runs
    /// twice.
    std::vector<std::function<void()>> _delHideCallBack;
    /// The delayed steps keep a token of it, so a step outliving the manager does nothing.
    Lifetime _lifetime;
};
