// An alpha for a widget and everything below it: the drawn alpha of each image and text is
// multiplied by every group above it. Fades of whole panels (the "alpha" animations) act on this,
// so the widgets keep their own colours.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ui {

class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }

    /// The product of the alphas of the groups on this node and its ancestors.
    static float AlphaAt(const Node& node);
    static CanvasGroup& Of(Node& node);

    /// {"alpha": 1}
    void Configure(const nlohmann::json& values) override;

private:
    float _alpha = 1;
};

}  // namespace ui
