/*
 * Loads screens from templates, places them under the canvas layer their type names, and shows or
 * closes them by their show mode. Show loads a screen once and hands it to the Parallel, Stack or
 * Unique routine; Close takes the matching way back. One dictionary holds the loaded screens, a
 * second the current Parallel and Unique ones, and a vector the Stack ones with its back as the
 * top. These hold references that may have died, so they are tested with Live() before use.
 * Install must find the canvases before a screen can be loaded.
 */
#include "framework/UIManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/References.h"
#include "framework/LDebug.h"
#include "framework/NodeUtil.h"
#include "framework/UISysDefine.h"
#include "framework/VantorTool.h"

namespace {
std::string TypeError(int value) { return "未登记的UI类型--" + std::to_string(value); }
}  // namespace

UIManager::UIManager() = default;
UIManager::~UIManager() = default;

// [SECTION] Install

void UIManager::Install() {
    // Only the records are emptied here; screens still open are not closed. Uninstall does that.
    _stackCurrentUI.clear();
    _dictLoadedAllUIs.Clear();
    _dictCurrentShowUIs.Clear();
    Scene& scene = Engine::Current().GetScene();
    Node* root = scene.FindWithTag(UISysDefine::SYS_TAG_ROOTCANVAS);
    _transCanvas = root;
    _transNormal = NodeUtil::FindTheChildNode(root, UISysDefine::SYS_TAG_NORMALCANVAS);
    _transFixed = NodeUtil::FindTheChildNode(root, UISysDefine::SYS_TAG_FIXEDCANVAS);
    _transPopUp = NodeUtil::FindTheChildNode(root, UISysDefine::SYS_TAG_POPUPCANVAS);
    _transGlobal = NodeUtil::FindTheChildNode(root, UISysDefine::SYS_TAG_GLOBALCANVAS);
    Node* fade = NodeUtil::FindTheChildNode(_transGlobal.Live(), "Image_fadeBG");
    _fadeImage = fade ? fade->GetComponent<ui::Image>() : nullptr;
    // A missing or inactive image is only logged: FadeUsable then answers false, and the fades run
    // their callbacks at once.
    if (!_fadeImage.Live()) VantorFramework::LDebug::LogWarning("Image_fadeBG 未定义");
    else if (!fade->ActiveInHierarchy()) VantorFramework::LDebug::LogWarning("Image_fadeBG 未启用");
    // The layers and the fade image were looked up beneath this root, so keeping it keeps their
    // references valid after a scene load.
    if (root) root->SetKeptAcrossLoads(true);
}

void UIManager::Uninstall() {
    while (!_stackCurrentUI.empty()) {
        Ref<BaseUI> top = _stackCurrentUI.back();
        // Popped before Close, so the loop ends whatever the screen does, and code run by Close no
        // longer finds this screen on the stack.
        _stackCurrentUI.pop_back();
        if (BaseUI* ui = top.Live()) ui->Close(true, false);
    }
    // A copy of the keys, because Close removes entries from the dictionary during the walk. The
    // stack is empty by now, so a loaded Stack screen that was not on it is closed by the last
    // step of Close.
    std::vector<std::string> paths = _dictLoadedAllUIs.Keys();
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) Close(*it, true);
    _stackCurrentUI.clear();
    _dictCurrentShowUIs.Clear();
    _dictLoadedAllUIs.Clear();
    _transCanvas.Reset();
    _transNormal.Reset();
    _transFixed.Reset();
    _transPopUp.Reset();
    _transGlobal.Reset();
    _fadeImage.Reset();
    // Without a loader, LoadUI throws, so it has to be set again before a new screen can be shown.
    LoadResourceFunc = nullptr;
    BaseUI::ReleaseUnusedAssets();
}

// [SECTION] Fades

ui::Image* UIManager::FadeImage() const { return _fadeImage.Live(); }

void UIManager::SetUseFading(bool use) {
    _useFading = use;
    if (ui::Image* image = _fadeImage.Live()) image->GetNode().SetActive(use);
}

bool UIManager::FadeUsable() const {
    ui::Image* image = _fadeImage.Live();
    return _useFading && image && image->GetNode().ActiveInHierarchy();
}

void UIManager::ShowFade(float time, std::function<void()> callBack) {
    // With fading switched off or no active image, the callback runs immediately, inside this
    // call, so the caller's sequence continues without a delay.
    if (!FadeUsable()) {
        if (callBack) callBack();
        return;
    }
    ui::Image* image = _fadeImage.Live();
    // From here the image takes pointer hits in place of what lies beneath it, until the delayed
    // step of HideFade turns this off again.
    image->SetRaycastTarget(true);
    image->CrossFadeAlpha(1, time, false);
    if (callBack) VantorFramework::VantorTool::VantorTool::DelayPlayFunction(time, std::move(callBack));
}

void UIManager::HideFade(float time, std::function<void()> callBack) {
    if (!FadeUsable()) {
        if (callBack) callBack();
        return;
    }
    _fadeImage.Live()->CrossFadeAlpha(0, time, false);
    // The caller's callback runs even if the manager has gone by then; the manager's own steps not.
    LifetimeToken owner = _lifetime;
    // The order counts: the caller's callback runs first, while the image still takes pointer
    // hits, then the hits are released, and the list is emptied last.
    if (callBack) _delHideCallBack.push_back(std::move(callBack));
    _delHideCallBack.push_back([this, owner] {
        if (owner.Expired()) return;
        if (ui::Image* image = _fadeImage.Live()) image->SetRaycastTarget(false);
    });
    _delHideCallBack.push_back([this, owner] {
        if (!owner.Expired()) _delHideCallBack.clear();
    });
    // The chain as it stands now: a later HideFade does not change what this one runs.
    auto chain = _delHideCallBack;
    // The last step clears the member list while the steps are running. Walking the captured copy
    // keeps that from destroying the function being executed, and lets the chain run without
    // touching the manager.
    VantorFramework::VantorTool::VantorTool::DelayPlayFunction(time, [chain] {
        for (const auto& step : chain) step();
    });
}

// [SECTION] Look-ups

BaseUI* UIManager::Loaded(const std::string& uiName) const {
    // A name without an entry and an entry whose screen has been destroyed both give nullptr;
    // callers that must tidy up a dead entry remove it themselves.
    const Ref<BaseUI>* ref = _dictLoadedAllUIs.Find(uiName);
    return ref ? ref->Live() : nullptr;
}

BaseUI* UIManager::Current(const std::string& uiName) const {
    const Ref<BaseUI>* ref = _dictCurrentShowUIs.Find(uiName);
    return ref ? ref->Live() : nullptr;
}

BaseUI* UIManager::GetUIByName(const std::string& name) const { return Loaded(name); }

std::vector<BaseUI*> UIManager::StackUIs() const {
    std::vector<BaseUI*> out;
    // The back of the vector is the top of the stack, so the reversed walk returns the top screen
    // first.
    for (auto it = _stackCurrentUI.rbegin(); it != _stackCurrentUI.rend(); ++it)
        if (BaseUI* ui = it->Live()) out.push_back(ui);
    return out;
}

// Returns the plain keys, so unlike LoadedUINames it can include a screen that has since been
// destroyed.
std::vector<std::string> UIManager::CurrentUINames() const { return _dictCurrentShowUIs.Keys(); }

std::vector<std::string> UIManager::LoadedUINames() const {
    std::vector<std::string> names;
    for (auto& [name, ref] : _dictLoadedAllUIs)
        if (ref.Live()) names.push_back(name);
    return names;
}

Node* UIManager::Layer(UINodeTypeEnum type) const {
    switch (type) {
        case UINodeTypeEnum::Normal: return _transNormal.Live();
        case UINodeTypeEnum::Fixed: return _transFixed.Live();
        case UINodeTypeEnum::PopUp: return _transPopUp.Live();
    }
    return nullptr;
}

std::vector<Ref<BaseUI>> UIManager::Others() const {
    // A copy of references, not pointers: callers run screen code while walking it, which may
    // change the dictionary or the stack or destroy a screen further on. Current screens come
    // first, then the stack from the top, so a stack of A, B, C adds C, B, A.
    std::vector<Ref<BaseUI>> others;
    for (auto& [name, ref] : _dictCurrentShowUIs) others.push_back(ref);
    for (auto it = _stackCurrentUI.rbegin(); it != _stackCurrentUI.rend(); ++it) others.push_back(*it);
    return others;
}

// [SECTION] Show

IBaseUI* UIManager::Show(const std::string& uiName) {
    if (uiName.empty()) throw std::runtime_error("UI--uiName 为 Null");
    BaseUI* ui = LoadUIToAndFromAllList(uiName);
    if (!ui) throw std::runtime_error("UI--baseUI 加载失败");
    Ref<BaseUI> keep(ui);
    // Cleared before the new screen is shown, so a Stack screen with this flag ends up alone: with
    // A and B on the stack, showing C closes B, then A, and leaves only C.
    if (ui->CurrentUIType().isClearPopUp) ClearPopUpStackArray();
    switch (ui->CurrentUIType().uiShowMode) {
        case UIShowModeEnum::Parallel: LoadParallelUI(uiName); break;
        case UIShowModeEnum::Stack: LoadStackUI(uiName); break;
        case UIShowModeEnum::Unique: LoadUniqueUI(uiName); break;
        default: throw std::runtime_error(TypeError(static_cast<int>(ui->CurrentUIType().uiShowMode)));
    }
    return keep.Get();
}

BaseUI* UIManager::LoadUIToAndFromAllList(const std::string& uiName) {
    // A live screen is reused, so its template is instantiated again only after it has been
    // destroyed.
    if (BaseUI* ui = Loaded(uiName)) return ui;
    return LoadUI(uiName);
}

BaseUI* UIManager::LoadUI(const std::string& uiName) {
    std::shared_ptr<const Template> source;
    if (!uiName.empty() && LoadResourceFunc) source = LoadResourceFunc(uiName);
    if (!source) throw std::runtime_error("未指定UI预制件加载方法或UI预制件路径指定错误 ==>" + uiName);
    // A screen naming a node its template does not have fails here, before anything is built.
    ui::References::CheckTemplate(*source);
    Node* instance = Instantiate(*source);  // the screen wakes: OnAwake, then OnEnabled(false)
    Scene& scene = instance->GetScene();
    // The instance already exists by this point, so each failure below destroys it before leaving.
    // The nullptr returned here becomes an exception in Show.
    if (!_transCanvas.Live()) {
        VantorFramework::LDebug::Log("窗体加载失败！");
        scene.Destroy(instance);
        return nullptr;
    }
    BaseUI* ui = instance->GetComponent<BaseUI>();
    if (!ui) {
        VantorFramework::LDebug::LogError(uiName + "UI 脚本加载失败");
        scene.Destroy(instance);
        return nullptr;
    }
    ui->SetAssetsName(uiName);
    Node* parent = nullptr;
    switch (ui->CurrentUIType().uiNodeType) {
        case UINodeTypeEnum::Normal: parent = _transNormal.Live(); break;
        case UINodeTypeEnum::Fixed: parent = _transFixed.Live(); break;
        case UINodeTypeEnum::PopUp: parent = _transPopUp.Live(); break;
        default: {
            int value = static_cast<int>(ui->CurrentUIType().uiNodeType);
            scene.Destroy(instance);
            throw std::runtime_error(TypeError(value));
        }
    }
    instance->SetParent(parent, false);
    // Recorded last, so a load that failed on the way leaves no entry behind.
    _dictLoadedAllUIs.Set(uiName, ui);
    return ui;
}

void UIManager::LoadParallelUI(const std::string& uiName) {
    if (BaseUI* current = Current(uiName)) {
        // A current screen that is already showing only gets OnShow again; one that is recorded
        // but hidden goes through Show.
        if (current->IsShowing()) current->OnShow();
        else current->Show(false);
        return;
    }
    if (BaseUI* ui = Loaded(uiName)) {
        // Recorded before Show, so code the screen runs while opening already finds it among the
        // current ones.
        _dictCurrentShowUIs.Set(uiName, ui);
        ui->Show(false);
    }
}

void UIManager::LoadUniqueUI(const std::string& uiName) {
    if (BaseUI* current = Current(uiName)) {
        if (current->IsShowing()) current->OnShow();
        else current->Show(false);
        return;
    }
    // The others are closed but stay in the dictionary and on the stack. UnLoadUniqueUI relies on
    // that: if A and B were open when U came up, closing U calls Show(true) on both.
    for (const Ref<BaseUI>& ref : Others())
        if (BaseUI* other = ref.Live()) other->Close(false, true);
    if (BaseUI* ui = Loaded(uiName)) {
        _dictCurrentShowUIs.Set(uiName, ui);
        ui->Show(false);
    }
}

void UIManager::LoadStackUI(const std::string& uiName) {
    // The covered top is closed but not popped, so UnLoadStackUI can show it again once the screen
    // above it has gone.
    if (!_stackCurrentUI.empty())
        if (BaseUI* top = _stackCurrentUI.back().Live()) top->Close(false, true);
    BaseUI* ui = Loaded(uiName);
    if (!ui) throw std::runtime_error("UIManager catch an error");
    Ref<BaseUI> keep(ui);
    if (ui->IsShowing()) ui->OnShow();
    else ui->Show(false);
    // Added only after showing, and only if it survived that. A screen already on the stack keeps
    // its place and is not entered twice.
    if (BaseUI* live = keep.Live(); live && std::none_of(_stackCurrentUI.begin(), _stackCurrentUI.end(), [&](auto& r) { return r.Get() == live; }))
        _stackCurrentUI.emplace_back(live);
}

// [SECTION] Close

void UIManager::Close(const std::string& uiName, bool isDestroy) {
    if (uiName.empty()) return;
    BaseUI* ui = Loaded(uiName);
    if (!ui) {
        // The screen is dead or was never loaded, so at most a stale entry is left to drop.
        _dictLoadedAllUIs.Remove(uiName);
        return;
    }
    switch (ui->CurrentUIType().uiShowMode) {
        case UIShowModeEnum::Parallel: UnLoadParallelUI(uiName, isDestroy); break;
        case UIShowModeEnum::Stack: UnLoadStackUI(isDestroy); break;
        case UIShowModeEnum::Unique: UnLoadUniqueUI(uiName, isDestroy); break;
        default: throw std::runtime_error(TypeError(static_cast<int>(ui->CurrentUIType().uiShowMode)));
    }
    if (isDestroy) {
        // The mode's routine may have left the named screen alive, as when the Stack branch closed
        // a different one on top. It is then closed directly, and its entry goes in either case.
        if (BaseUI* still = Loaded(uiName)) still->Close(true, false);
        _dictLoadedAllUIs.Remove(uiName);
    }
}

bool UIManager::CloseCurrent(const std::string& uiName, bool isDestroy) {
    BaseUI* ui = Current(uiName);
    _dictCurrentShowUIs.Remove(uiName);  // also a stale entry of a destroyed screen
    if (!ui) {
        // A screen that is not current has nothing to hide, so only a request to destroy goes on,
        // with the loaded instance. Returning false tells the callers to leave the other screens
        // as they are.
        if (!isDestroy) return false;
        ui = Loaded(uiName);
        if (!ui) return false;
    }
    // Read before Close, which may destroy the screen the flag belongs to.
    bool clears = ui->CurrentUIType().isClearPopUp;
    ui->Close(isDestroy, false);
    if (clears) ClearPopUpStackArray();
    return true;
}

void UIManager::UnLoadParallelUI(const std::string& uiName, bool isDestroy) {
    if (!CloseCurrent(uiName, isDestroy)) return;
    // CloseCurrent has already removed the closed screen from the current ones, so this walk meets
    // those that remain. Visible ones are refreshed in place, hidden ones shown again.
    for (const Ref<BaseUI>& ref : Others()) {
        BaseUI* other = ref.Live();
        if (!other) continue;
        if (other->IsShowing()) {
            other->OnShow();
            other->CheckMask();
        } else {
            other->Show(true);
        }
    }
}

void UIManager::UnLoadUniqueUI(const std::string& uiName, bool isDestroy) {
    if (!CloseCurrent(uiName, isDestroy)) return;
    for (const Ref<BaseUI>& ref : Others())
        if (BaseUI* other = ref.Live()) other->Show(true);
}

void UIManager::UnLoadStackUI(bool isDestroy) {
    // The path only chose this branch: whatever is on top is what closes.
    if (_stackCurrentUI.size() >= 2) {
        Ref<BaseUI> top = _stackCurrentUI.back();
        // Popped before Close, so the next entry is the top already: from A, B, C the screen C
        // closes, A and B stay, and B is shown again.
        _stackCurrentUI.pop_back();
        if (BaseUI* ui = top.Live()) ui->Close(isDestroy, false);
        // Tested again because closing the top runs screen code, which may have emptied the stack.
        if (!_stackCurrentUI.empty())
            if (BaseUI* below = _stackCurrentUI.back().Live()) below->Show(true);
    } else if (_stackCurrentUI.size() == 1) {
        Ref<BaseUI> top = _stackCurrentUI.back();
        _stackCurrentUI.pop_back();
        if (BaseUI* ui = top.Live()) ui->Close(isDestroy, false);
    }
}

bool UIManager::ClearPopUpStackArray() {
    if (_stackCurrentUI.empty()) return false;
    // The entries are moved out first, so a screen opened while these close lands on the fresh
    // stack and is not caught by this loop.
    auto stack = std::move(_stackCurrentUI);
    _stackCurrentUI.clear();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (BaseUI* ui = it->Live()) ui->Close(false, false);
    return true;
}

void UIManager::OnEscapeCallback() {
    if (_stackCurrentUI.empty()) return;
    Ref<BaseUI> top = _stackCurrentUI.back();
    // The screen leaves the stack but keeps its entry among the loaded ones, so the next Show can
    // reuse it.
    _stackCurrentUI.pop_back();
    if (BaseUI* ui = top.Live()) ui->Close(false, false);
}
