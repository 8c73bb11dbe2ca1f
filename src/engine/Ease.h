// Easing curves for tweens: the standard in/out families, mapping a tween's linear progress in
// [0, 1] to the eased progress. Every curve takes 0 to exactly 0 and 1 to exactly 1, so a tween
// always starts at its start value and lands exactly on its end value; in between, elastic and
// back curves overshoot.
#pragma once

#include <span>
#include <string>
#include <string_view>

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

/// The eased progress for a linear progress t; t is clamped to [0, 1].
float ApplyEase(Ease ease, float t);
/// "OutQuad" and so on: the enumerator's name.
std::string_view EaseName(Ease ease);
/// The ease of a name, ignoring case ("outQuad", "OUTQUAD"); throws std::invalid_argument naming
/// the unknown name.
Ease EaseFromName(std::string_view name);
/// Every curve, in declaration order.
std::span<const Ease> AllEases();
