/*
 * Combines group alphas along the ancestor chain and gives a node its group on demand.
 */
#include "engine/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Node.h"

namespace ui {

// Disabled groups are left out: 0.5 below another 0.5 gives 0.25, or 0.5 with one disabled.
float CanvasGroup::AlphaAt(const Node& node) {
    float alpha = 1;
    for (const Node* n = &node; n; n = n->Parent())
        for (CanvasGroup* g : n->GetComponents<CanvasGroup>())
            if (g->Enabled()) alpha *= g->_alpha;
    return alpha;
}

CanvasGroup& CanvasGroup::Of(Node& node) {
    if (auto* group = node.GetComponent<CanvasGroup>()) return *group;
    return *node.AddComponent<CanvasGroup>();
}

void CanvasGroup::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"alpha"});
    float a = TemplateValues::GetFloat(values, "alpha", 1);
    // Throws before _alpha changes, whereas SetAlpha clamps.
    if (a < 0 || a > 1) throw std::invalid_argument("field 'alpha': must lie in 0–1");
    _alpha = a;
}

}  // namespace ui
