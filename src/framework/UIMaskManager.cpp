/*
 * Finds the mask panel, root canvas and UI camera once in Awake and then moves, tints and hides
 * them around each pop-up. They are held as Refs and tested with Live() at every use, so a node
 * that is absent or destroyed skips its own step and the rest still run. The tint is static: it
 * can be set before an instance exists and shows from the next SetMaskWindow on.
 */
#include "framework/UIMaskManager.h"

#include <mutex>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "framework/NodeUtil.h"
#include "framework/SingletonRegistry.h"
#include "framework/UISysDefine.h"

namespace {
constexpr float MIDDLE_ALPHA = 100.0f / 255.0f;
constexpr float DEPTH_STEP = 100;
}  // namespace

void UIMaskManager::Awake() {
    Scene& scene = GetNode().GetScene();
    Node* root = scene.FindWithTag(UISysDefine::SYS_TAG_ROOTCANVAS);
    _rootCanvas = root;
    _transScriptNode = NodeUtil::FindTheChildNode(root, UISysDefine::SYS_TAG_GLOBALCANVAS);
    if (Node* global = _transScriptNode.Live()) NodeUtil::AddChildNodeToParentNode(global, &GetNode());
    _topPanel = root;
    Node* mask = NodeUtil::FindTheChildNode(root, "Panel_Mask");
    _maskPanel = mask;
    _maskImage = mask ? mask->GetComponent<ui::Image>() : nullptr;
    if (Node* cameraNode = scene.FindWithTag(UISysDefine::SYS_TAG_UICAMERA)) {
        _uiCamera = cameraNode->GetComponent<Camera>();
        // Taken before SetMaskWindow can raise it; CancelMaskWindow restores this value. Without a
        // camera it stays 0 and is never applied.
        if (Camera* camera = _uiCamera.Live()) _oriUICameraDepth = camera->Depth();
    }
}

ui::Image* UIMaskManager::MaskImage() const { return _maskImage.Live(); }

void UIMaskManager::SetMaskColor(Color color) {
    static std::once_flag registered;
    // A class-wide value: the framework's reset puts it back, like the singletons.
    std::call_once(registered, [] {
        // call_once keeps repeated colour changes from registering more callbacks. The callback
        // returns true only if there was a colour to clear.
        VantorFramework::Base::SingletonRegistry::Register([] {
            bool had = _color != Color{0, 0, 0, 0};
            _color = {0, 0, 0, 0};
            return had;
        });
    });
    // Alpha is left out, so MaskColor() keeps reporting 0 for it.
    _color.r = color.r;
    _color.g = color.g;
    _color.b = color.b;
}

void UIMaskManager::SetMaskWindow(Node* displayUIForms, UITransparentEnum transparent) {
    if (Node* root = _rootCanvas.Live()) root->SetAsLastSibling();
    Node* mask = _maskPanel.Live();
    ui::Image* image = MaskImage();
    auto show = [&](float alpha) {
        if (mask) mask->SetActive(true);
        if (image) image->SetColor({_color.r, _color.g, _color.b, alpha});
    };
    // NoPenetratingMiddle, for example, gives an alpha of about 0.39, while NoPenetratingTotal
    // gives 0 but keeps the panel active.
    switch (transparent) {
        case UITransparentEnum::NoPenetratingLow: show(1); break;
        case UITransparentEnum::NoPenetratingMiddle: show(MIDDLE_ALPHA); break;
        case UITransparentEnum::NoPenetratingTotal: show(0); break;
        case UITransparentEnum::Penetrating:
            if (mask && mask->ActiveSelf()) mask->SetActive(false);
            break;
    }
    if (mask) mask->SetAsLastSibling();
    if (displayUIForms) displayUIForms->SetAsLastSibling();
    // Adds to the current depth, not the saved one: from 1, two shows give 101 and then 201, and a
    // single cancel returns to 1.
    if (Camera* camera = _uiCamera.Live()) camera->SetDepth(camera->Depth() + DEPTH_STEP);
}

void UIMaskManager::CancelMaskWindow() {
    if (Node* root = _rootCanvas.Live()) root->SetAsFirstSibling();
    if (Node* mask = _maskPanel.Live(); mask && mask->ActiveSelf()) mask->SetActive(false);
    if (Camera* camera = _uiCamera.Live()) camera->SetDepth(_oriUICameraDepth);
}
