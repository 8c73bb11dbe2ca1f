// A screen's kind: which canvas layer holds it, how showing it affects the other screens, the mask
// behind it while it is a shown pop-up, and whether showing (and closing) it first closes every
// pop-up on the stack. Each screen sets its kind in OnAwake.
#pragma once

#include <cstdint>

#include "framework/UITransparentEnum.h"

/// Which canvas layer holds the screen.
enum class UINodeTypeEnum : std::int32_t { Normal = 0, Fixed = 1, PopUp = 2 };
/// How showing the screen affects the others.
enum class UIShowModeEnum : std::int32_t { Parallel = 0, Stack = 1, Unique = 2 };

class UIType {
public:
    bool isClearPopUp = false;
    UINodeTypeEnum uiNodeType = UINodeTypeEnum::Normal;
    UIShowModeEnum uiShowMode = UIShowModeEnum::Parallel;
    UITransparentEnum uiTransparent = UITransparentEnum::Penetrating;
};
