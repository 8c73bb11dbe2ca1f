// Scales a root canvas to the window: the layout is authored at a reference resolution
// (1080 × 1920, portrait) and shown at the scale that fits it in the window while keeping its
// aspect; the canvas then spans the whole window in reference units. With a match value the
// scale instead follows the width (0) or the height (1), or a blend of the two.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace ui {

class CanvasScaler : public Component {
public:
    Vector2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vector2 r) { _reference = r; }
    std::optional<float> MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(std::optional<float> match) { _match = match; }

    /// Screen pixels per reference unit for a screen of this size.
    float ScaleFactor(Vector2 screenSize) const;

    /// {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5 (optional, 0–1)}
    void Configure(const nlohmann::json& values) override;

private:
    Vector2 _reference{1080, 1920};
    std::optional<float> _match;
};

}  // namespace ui
