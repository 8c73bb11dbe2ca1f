/*
 * Gives drawing widgets their rectangle hit test, their fade and the reading of their common
 * fields.
 */
#include "engine/ui/Graphic.h"

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace ui {

RectTransform& Graphic::GetRectTransform() const { return RectTransform::Of(GetNode()); }

bool Graphic::Raycast(Vector2 screenPoint) const { return GetRectTransform().ContainsScreenPoint(screenPoint); }

void Graphic::Awake() { RectTransform::Of(GetNode()); }

// The tween's callbacks hold a bare pointer to this graphic, so it must be stopped before the
// object goes.
void Graphic::OnDestroy() {
    if (_fade) _fade->Kill();
    _fade = nullptr;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Stopped even when the new alpha is set at once; a fade still running would overwrite it.
    if (_fade) _fade->Kill();
    _fade = nullptr;
    alpha = Mathf::Clamp01(alpha);
    if (duration <= 0) {
        _fadeAlpha = alpha;
        return;
    }
    // The getter reports the present alpha, so a fade that replaces another at 0.4 has 0.4 to
    // start from.
    _fade = Tweens::To([this] { return _fadeAlpha; }, [this](float a) { _fadeAlpha = Mathf::Clamp01(a); }, alpha, duration);
    _fade->SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).SetTarget(this);
}

void Graphic::ConfigureGraphic(const nlohmann::json& values, std::initializer_list<const char*> known) {
    if (!values.is_object()) throw std::invalid_argument("values must be an object, got " + values.dump());
    // Every name is checked before a field is stored, so a misspelt one leaves the graphic
    // unchanged.
    for (auto& [key, value] : values.items()) {
        bool found = key == "color" || key == "alpha" || key == "raycastTarget";
        for (const char* k : known) found = found || key == k;
        if (!found) throw std::invalid_argument("unknown field '" + key + "'");
    }
    _color = TemplateValues::GetColor(values, "color", _color);
    if (TemplateValues::Has(values, "alpha")) {
        float a = TemplateValues::GetFloat(values, "alpha", 1);
        if (a < 0 || a > 1) throw std::invalid_argument("field 'alpha': must lie in 0–1");
        // Applied after "color", so it replaces the alpha that came with the colour.
        _color.a = a;
    }
    _raycastTarget = TemplateValues::GetBool(values, "raycastTarget", _raycastTarget);
}

}  // namespace ui
