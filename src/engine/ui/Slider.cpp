/*
 * Keeps one number inside a range and shows it through the anchors of a fill and a handle
 * rectangle. Setters and pointer input meet in Set, which cleans the value, moves the visuals and
 * then tells listeners; Configure writes the fields directly and raises nothing. The fill and
 * handle are looked up in Awake, so before that only the value changes.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace ui {

float Slider::Clean(float value) const {
    // The bounds are sorted because std::clamp needs its low bound not to exceed its high one; a
    // range from 10 to 0 therefore works and runs backwards.
    value = std::clamp(value, std::min(_min, _max), std::max(_min, _max));
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    value = Clean(value);
    bool changed = value != _value;
    _value = value;
    // Needed even when the value is unchanged: after a range of 0 to 10 becomes 0 to 20, a value
    // of 5 raises nothing, but its place moves from 0.5 to 0.25.
    UpdateVisuals();
    if (changed && notify) DelValueChanged.Raise(_value);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = max;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

float Slider::NormalizedValue() const {
    if (_max == _min) return 0;
    return Mathf::Clamp01((_value - _min) / (_max - _min));
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(_min, _max, Mathf::Clamp01(t))); }

RectTransform* Slider::FillRect() const { return _fill ? _fill->GetComponent<RectTransform>() : nullptr; }
RectTransform* Slider::HandleRect() const { return _handle ? _handle->GetComponent<RectTransform>() : nullptr; }

RectTransform* Slider::TrackRect() const {
    // A handle directly under the slider has no area of its own, so the fill's parent is tried
    // next.
    if (RectTransform* h = HandleRect(); h && h->ParentRect() && &h->ParentRect()->GetNode() != &GetNode()) return h->ParentRect();
    if (RectTransform* f = FillRect(); f && f->ParentRect()) return f->ParentRect();
    return GetNode().GetComponent<RectTransform>();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (RectTransform* fill = FillRect()) {
        fill->SetAnchorMin({0, fill->AnchorMin().y});
        fill->SetAnchorMax({t, fill->AnchorMax().y});
    }
    if (RectTransform* handle = HandleRect()) {
        handle->SetAnchorMin({t, handle->AnchorMin().y});
        handle->SetAnchorMax({t, handle->AnchorMax().y});
    }
}

void Slider::OnPointerDown(Vector2 screenPoint) { OnDrag(screenPoint); }

void Slider::OnDrag(Vector2 screenPoint) {
    if (!_interactable || !IsActiveAndEnabled()) return;
    RectTransform* track = TrackRect();
    if (!track) return;
    Rect r = track->LocalRect();
    if (r.width <= 0) return;
    Vector2 local = track->ScreenToLocal(screenPoint);
    // For a track whose local x runs from -100 to 100, a pointer at 50 gives (50 + 100) / 200 =
    // 0.75; past the ends the fraction is clamped.
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::Awake() {
    RectTransform::Of(GetNode());
    if (_refs.Has("fill")) _fill = _refs.GetNode(GetNode(), "fill");
    if (_refs.Has("handle")) _handle = _refs.GetNode(GetNode(), "handle");
    UpdateVisuals();
}

void Slider::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"value", "minValue", "maxValue", "wholeNumbers", "interactable", "refs"});
    _min = TemplateValues::GetFloat(values, "minValue", _min);
    _max = TemplateValues::GetFloat(values, "maxValue", _max);
    _wholeNumbers = TemplateValues::GetBool(values, "wholeNumbers", _wholeNumbers);
    _interactable = TemplateValues::GetBool(values, "interactable", _interactable);
    // Read after the range and rounding, which Clean uses: a value of 7 with a maxValue of 10
    // would otherwise be cut to the default maximum of 1.
    _value = Clean(TemplateValues::GetFloat(values, "value", _value));
    if (auto it = values.find("refs"); it != values.end()) _refs.Parse(*it);
}

}  // namespace ui
