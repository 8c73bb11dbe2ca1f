// A slider: a value between a minimum and a maximum shown by a fill rectangle growing from the
// left and a handle at the value's place; pressing or dragging on it sets the value from the
// pointer. The fill and handle are nodes below the slider, named under "refs".
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/References.h"

namespace ui {

class RectTransform;

class Slider : public Component {
public:
    float Value() const { return _value; }
    /// Clamped (and rounded with whole numbers); listeners hear of a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    /// The value's place between minimum (0) and maximum (1).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    Event<float> DelValueChanged;

    RectTransform* FillRect() const;
    RectTransform* HandleRect() const;

    // -- from the event system: the value follows the pointer
    void OnPointerDown(Vector2 screenPoint);
    void OnDrag(Vector2 screenPoint);

    void Awake() override;
    /// {"value": 0, "minValue": 0, "maxValue": 1, "wholeNumbers": false, "interactable": true,
    ///  "refs": {"fill": {"node": "Fill Area/Fill"}, "handle": {"node": "Handle Area/Handle"}}}
    void Configure(const nlohmann::json& values) override;

private:
    float Clean(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    /// The rectangle the pointer is measured along: the handle's area, else the fill's, else the slider's.
    RectTransform* TrackRect() const;

    float _value = 0, _min = 0, _max = 1;
    bool _wholeNumbers = false;
    bool _interactable = true;
    References _refs;
    Node* _fill = nullptr;
    Node* _handle = nullptr;
};

}  // namespace ui
