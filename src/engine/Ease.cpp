/*
 * Ties each Ease enumerator to its name and its tweeny curve in one constant table that serves all
 * the lookups below. A lookup by enumerator indexes the table directly, while a lookup by name
 * scans it from the top. Row order therefore has to match the enum, and the build stops when it
 * does not. ApplyEase settles both ends itself and calls a curve only for progress strictly
 * between 0 and 1.
 */
#include "engine/Ease.h"

#include <array>
#include <cctype>
#include <stdexcept>

#include <tweeny/easing.h>  // header-only curves; kept out of every header

namespace {
using E = tweeny::easing;

struct EaseEntry {
    Ease ease;
    std::string_view name;
    float (*curve)(float);
};

// Gives every tweeny curve type the same plain function signature, so that one table can hold
// pointers to them all.
template <class Curve>
float Run(float t) {
    // With start 0 and end 1 the result is the eased progress itself: quadraticInEasing at 0.5
    // gives 0.25.
    return Curve::run(t, 0.0f, 1.0f);
}

// A new curve needs a row at its enumerator's position and a larger array size. A forgotten row
// leaves a zeroed last entry, which reads as Linear and fails the order check.
constexpr std::array<EaseEntry, 31> EASES = {{
    {Ease::Linear, "Linear", Run<E::linearEasing>},
    {Ease::InSine, "InSine", Run<E::sinusoidalInEasing>},
    {Ease::OutSine, "OutSine", Run<E::sinusoidalOutEasing>},
    {Ease::InOutSine, "InOutSine", Run<E::sinusoidalInOutEasing>},
    {Ease::InQuad, "InQuad", Run<E::quadraticInEasing>},
    {Ease::OutQuad, "OutQuad", Run<E::quadraticOutEasing>},
    {Ease::InOutQuad, "InOutQuad", Run<E::quadraticInOutEasing>},
    {Ease::InCubic, "InCubic", Run<E::cubicInEasing>},
    {Ease::OutCubic, "OutCubic", Run<E::cubicOutEasing>},
    {Ease::InOutCubic, "InOutCubic", Run<E::cubicInOutEasing>},
    {Ease::InQuart, "InQuart", Run<E::quarticInEasing>},
    {Ease::OutQuart, "OutQuart", Run<E::quarticOutEasing>},
    {Ease::InOutQuart, "InOutQuart", Run<E::quarticInOutEasing>},
    {Ease::InQuint, "InQuint", Run<E::quinticInEasing>},
    {Ease::OutQuint, "OutQuint", Run<E::quinticOutEasing>},
    {Ease::InOutQuint, "InOutQuint", Run<E::quinticInOutEasing>},
    {Ease::InExpo, "InExpo", Run<E::exponentialInEasing>},
    {Ease::OutExpo, "OutExpo", Run<E::exponentialOutEasing>},
    {Ease::InOutExpo, "InOutExpo", Run<E::exponentialInOutEasing>},
    {Ease::InCirc, "InCirc", Run<E::circularInEasing>},
    {Ease::OutCirc, "OutCirc", Run<E::circularOutEasing>},
    {Ease::InOutCirc, "InOutCirc", Run<E::circularInOutEasing>},
    {Ease::InElastic, "InElastic", Run<E::elasticInEasing>},
    {Ease::OutElastic, "OutElastic", Run<E::elasticOutEasing>},
    {Ease::InOutElastic, "InOutElastic", Run<E::elasticInOutEasing>},
    {Ease::InBack, "InBack", Run<E::backInEasing>},
    {Ease::OutBack, "OutBack", Run<E::backOutEasing>},
    {Ease::InOutBack, "InOutBack", Run<E::backInOutEasing>},
    {Ease::InBounce, "InBounce", Run<E::bounceInEasing>},
    {Ease::OutBounce, "OutBounce", Run<E::bounceOutEasing>},
    {Ease::InOutBounce, "InOutBounce", Run<E::bounceInOutEasing>},
}};

constexpr bool InDeclarationOrder() {
    for (std::size_t i = 0; i < EASES.size(); ++i)
        if (static_cast<std::size_t>(EASES[i].ease) != i) return false;
    return true;
}
static_assert(InDeclarationOrder(), "the table is indexed by the enumerator");
// InOutBounce has the value 30, and 30 + 1 matches the 31 rows; this relies on it staying the last
// enumerator.
static_assert(static_cast<std::size_t>(Ease::InOutBounce) + 1 == EASES.size(), "every curve has an entry");

constexpr std::array<Ease, EASES.size()> ALL_EASES = [] {
    std::array<Ease, EASES.size()> all{};
    for (std::size_t i = 0; i < EASES.size(); ++i) all[i] = EASES[i].ease;
    return all;
}();

const EaseEntry& Entry(Ease ease) {
    // A negative value turns into a huge unsigned index, so the single comparison below covers
    // both ends of the range.
    auto i = static_cast<std::size_t>(ease);
    return i < EASES.size() ? EASES[i] : EASES[0];  // a value cast from outside the enum eases linearly
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range in the loop.
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative char values other than EOF.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
}  // namespace

// The negated comparison also catches NaN, which yields 0.
float ApplyEase(Ease ease, float t) {
    // The ends are pinned: some curves only approach them (the exponential ones stop 2^-10 short).
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Entry(ease).curve(t);
}

std::string_view EaseName(Ease ease) { return Entry(ease).name; }

// An empty name matches no row, so it throws as well.
Ease EaseFromName(std::string_view name) {
    for (auto& entry : EASES)
        if (SameIgnoringCase(entry.name, name)) return entry.ease;
    throw std::invalid_argument("unknown ease '" + std::string(name) + "'");
}

// The span views static data and stays valid for the whole run.
std::span<const Ease> AllEases() { return ALL_EASES; }
