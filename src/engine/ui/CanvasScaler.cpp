/*
 * Turns a screen size into one scale for both axes, from the width and height ratios to the
 * reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"

namespace ui {

float CanvasScaler::ScaleFactor(Vector2 screen) const {
    if (_reference.x <= 0 || _reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float byWidth = screen.x / _reference.x, byHeight = screen.y / _reference.y;
    // The smaller ratio keeps the whole reference area visible: 540 × 1200 against 1080 × 1920
    // gives min(0.5, 0.625) = 0.5.
    if (!_match) return std::min(byWidth, byHeight);
    // Blended in log space, so halfway between a width that doubles and one that halves is 1.
    float m = Mathf::Clamp01(*_match);
    // Ratios 4 and 1 at m = 0.5 have logs 2 and 0, so the result is 2, not the plain mean 2.5.
    return std::pow(2.0f, Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), m));
}

void CanvasScaler::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"referenceResolution", "matchWidthOrHeight"});
    _reference = TemplateValues::GetVector2(values, "referenceResolution", _reference);
    if (_reference.x <= 0 || _reference.y <= 0) throw std::invalid_argument("field 'referenceResolution': both sides must be positive");
    // Without the field, an earlier match value or its absence stays.
    if (TemplateValues::Has(values, "matchWidthOrHeight")) {
        float m = TemplateValues::GetFloat(values, "matchWidthOrHeight", 0);
        if (m < 0 || m > 1) throw std::invalid_argument("field 'matchWidthOrHeight': must lie in 0–1");
        _match = m;
    }
}

}  // namespace ui
