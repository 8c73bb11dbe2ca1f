// The dimming mask put behind a pop-up while it is shown.
#pragma once

#include <cstdint>

enum class UITransparentEnum : std::int32_t {
    NoPenetratingLow = 0,     // opaque mask
    NoPenetratingMiddle = 1,  // translucent mask (100/255)
    NoPenetratingTotal = 2,   // invisible mask that still blocks touches
    Penetrating = 3,          // no mask
};
