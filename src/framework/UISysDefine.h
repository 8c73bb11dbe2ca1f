// The fixed names and tags of the scene's screen infrastructure: the root canvas (by tag), its four
// layers (by name, somewhere below it), and the camera that renders the screens (by tag). The start
// scene also holds "Image_fadeBG" below the global layer and "Panel_Mask" below the root.
#pragma once

class UISysDefine {
public:
    static constexpr const char* SYS_TAG_ROOTCANVAS = "Canvas_Root";
    static constexpr const char* SYS_TAG_NORMALCANVAS = "Canvas_RootNormal";
    static constexpr const char* SYS_TAG_FIXEDCANVAS = "Canvas_RootFixed";
    static constexpr const char* SYS_TAG_POPUPCANVAS = "Canvas_RootPopUp";
    static constexpr const char* SYS_TAG_GLOBALCANVAS = "Canvas_RootGlobal";
    static constexpr const char* SYS_TAG_UICAMERA = "UICamera";
};
