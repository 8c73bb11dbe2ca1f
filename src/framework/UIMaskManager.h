// The dimming mask behind a pop-up. Showing a pop-up brings the root canvas to the front, turns the
// mask panel on with the alpha its kind asks for, puts the mask and then the pop-up last among
// their siblings (so the pop-up is drawn just above the mask) and raises the UI camera's depth by
// 100 — again with every pop-up shown over another. Cancelling hides the mask and puts the depth
// back to what it was when the manager was made. Created on first use; lives with the scene.
#pragma once

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/SingletonMono.h"
#include "framework/UITransparentEnum.h"

namespace ui {
class Image;
}

class UIMaskManager : public VantorFramework::Base::SingletonMono<UIMaskManager> {
public:
    void SetMaskWindow(Node* displayUIForms, UITransparentEnum transparent);
    void CancelMaskWindow();
    /// The mask's red, green and blue (its alpha comes from the mask kind).
    static void SetMaskColor(Color color);
    static Color MaskColor() { return _color; }

    /// The camera of the node tagged "UICamera" when the manager was made, or nullptr.
    Camera* UICamera() const { return _uiCamera.Live(); }
    float OriginalUICameraDepth() const { return _oriUICameraDepth; }
    Node* MaskPanel() const { return _maskPanel.Live(); }
    ui::Image* MaskImage() const;

    void Awake() override;

private:
    Ref<Node> _transScriptNode;
    Ref<Node> _rootCanvas;
    Ref<Node> _topPanel;
    Ref<Node> _maskPanel;
    Ref<ui::Image> _maskImage;
    Ref<Camera> _uiCamera;
    float _oriUICameraDepth = 0;
    static inline Color _color{0, 0, 0, 0};
};
