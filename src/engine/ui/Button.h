// A tappable widget: the event system delivers a tap that begins and ends on it (and was not taken
// over by a drag) as a click, which calls its listeners in the order they were added. While
// pressed it shrinks a little (0.94 by default) and springs back on release, and its image may
// take a pressed colour. Screens bind listeners when enabled and remove them all when disabled.
#pragma once

#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace ui {

class Graphic;

class Button : public Component {
public:
    EventToken AddListener(std::function<void()> listener);
    void RemoveListener(EventToken token);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return _onClick.SubscriberCount(); }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Calls the listeners, as a tap would; nothing happens while not interactable or not shown.
    void Click();

    bool IsPressed() const { return _pressed; }
    float PressedScale() const { return _pressedScale; }
    void SetPressedScale(float scale) { _pressedScale = scale; }
    const std::optional<Color>& PressedColor() const { return _pressedColor; }
    void SetPressedColor(std::optional<Color> color) { _pressedColor = color; }
    /// The image or text on the button's own node whose colour a press changes.
    Graphic* TargetGraphic() const;

    // -- from the event system
    void OnPointerDown();
    /// The press ends, with or without a click.
    void OnPointerUp();

    void OnDisable() override;
    void OnDestroy() override;

    /// {"interactable": true, "pressedScale": 0.94, "pressedColor": "#C2412D"}
    void Configure(const nlohmann::json& values) override;

private:
    void Release(bool animate);

    Event<> _onClick;
    bool _interactable = true;
    float _pressedScale = 0.94f;
    std::optional<Color> _pressedColor;
    bool _pressed = false;
    Vector3 _restScale = Vector3::One();
    Color _restColor;
    TweenPtr _pressTween;
};

}  // namespace ui
