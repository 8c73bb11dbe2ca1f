/*
 * Keeps a button's pressed state and shows it by scaling the node and recolouring its graphic.
 * OnPointerDown starts the pressed look, and Release ends it, whether the pointer went up, the
 * button was disabled or it stopped being interactable. Listeners are called from Click alone,
 * which neither needs nor changes the pressed state.
 */
#include "engine/ui/Button.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Node.h"
#include "engine/ui/Graphic.h"

namespace ui {

namespace {
constexpr float PRESS_SECONDS = 0.08f;
constexpr float SPRING_SECONDS = 0.18f;
}  // namespace

EventToken Button::AddListener(std::function<void()> listener) { return _onClick.Subscribe(std::move(listener)); }
void Button::RemoveListener(EventToken token) { _onClick.Unsubscribe(token); }
void Button::RemoveAllListeners() { _onClick.Clear(); }

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // A button switched off while held gets its look back at once, as no later pointer event
    // should be needed for it.
    if (!interactable && _pressed) Release(false);
}

Graphic* Button::TargetGraphic() const { return GetNode().GetComponent<Graphic>(); }

void Button::Click() {
    if (!_interactable || !IsActiveAndEnabled()) return;
    _onClick.Raise();
}

void Button::OnPointerDown() {
    // A second press while held is ignored; it would store the pressed colour as the one to go
    // back to.
    if (!_interactable || !IsActiveAndEnabled() || _pressed) return;
    _pressed = true;
    Node& node = GetNode();
    if (_pressTween) _pressTween->Kill();
    _restScale = node.LocalScale();
    if (_pressedScale != 1) {
        // The factor multiplies the node's own scale and leaves z alone: (2, 2, 1) with 0.9
        // shrinks to (1.8, 1.8, 1).
        _pressTween = Tweens::Scale(&node, Vector3::Scale(_restScale, {_pressedScale, _pressedScale, 1}), PRESS_SECONDS);
        _pressTween->SetEase(Ease::OutQuad).SetUpdate(true);
    }
    if (Graphic* g = TargetGraphic(); g && _pressedColor) {
        _restColor = g->GetColor();
        g->SetColor(*_pressedColor);
    }
}

void Button::OnPointerUp() {
    // Does nothing if the press has already been released, for instance by OnDisable.
    if (_pressed) Release(true);
}

void Button::Release(bool animate) {
    _pressed = false;
    // Stops the shrinking first, so that two tweens never drive the scale together.
    if (_pressTween) _pressTween->Kill();
    _pressTween = nullptr;
    Node& node = GetNode();
    if (_pressedScale != 1) {
        if (animate && IsActiveAndEnabled()) {
            _pressTween = Tweens::Scale(&node, _restScale, SPRING_SECONDS);
            _pressTween->SetEase(Ease::OutBack).SetUpdate(true);
        } else {
            node.SetLocalScale(_restScale);
        }
    }
    // The colour returns at once, even when the scale springs back.
    if (Graphic* g = TargetGraphic(); g && _pressedColor) g->SetColor(_restColor);
}

void Button::OnDisable() {
    if (_pressed) Release(false);
}

void Button::OnDestroy() {
    // The tween targets this node and must not outlive it.
    if (_pressTween) _pressTween->Kill();
    _pressTween = nullptr;
}

void Button::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"interactable", "pressedScale", "pressedColor"});
    // The current value is the default, so a field left out changes nothing.
    _interactable = TemplateValues::GetBool(values, "interactable", _interactable);
    _pressedScale = TemplateValues::GetFloat(values, "pressedScale", _pressedScale);
    if (_pressedScale <= 0 || _pressedScale > 2) throw std::invalid_argument("field 'pressedScale': must be above 0 and at most 2");
    if (TemplateValues::Has(values, "pressedColor")) _pressedColor = TemplateValues::GetColor(values, "pressedColor", {});
}

}  // namespace ui
