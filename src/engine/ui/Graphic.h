// Base of the widgets that draw (Image, Text): a colour, whether it catches the pointer (a ray-cast
// target), and a fade alpha of its own on top of the colour, which CrossFadeAlpha tweens — the
// fade image fades this way without touching its colour. Drawn alpha = colour alpha × fade alpha ×
// the alpha of every CanvasGroup above.
#pragma once

#include <initializer_list>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/ui/PaintContext.h"

namespace ui {

class RectTransform;
class UiPainter;

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    float FadeAlpha() const { return _fadeAlpha; }
    void SetFadeAlpha(float alpha) { _fadeAlpha = Mathf::Clamp01(alpha); }
    /// Tweens the fade alpha to `alpha` over `duration` seconds (scaled time unless
    /// ignoreTimeScale), replacing a fade still running; a zero duration sets it at once.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = false);

    RectTransform& GetRectTransform() const;
    /// Whether a screen point lands on this graphic for the event system (its rectangle).
    virtual bool Raycast(Vector2 screenPoint) const;
    /// Adds what it shows to the painter.
    virtual void Paint(UiPainter& painter, const PaintContext& ctx) = 0;

    void Awake() override;
    void OnDestroy() override;

protected:
    /// Reads "color", "alpha" (the colour's alpha) and "raycastTarget"; `known` lists the
    /// subclass's own fields, which it reads itself.
    void ConfigureGraphic(const nlohmann::json& values, std::initializer_list<const char*> known);
    /// Colour alpha × fade alpha × `groupAlpha`.
    float DrawnAlpha(float groupAlpha) const { return _color.a * _fadeAlpha * groupAlpha; }

    Color _color = Color::White();
    bool _raycastTarget = true;

private:
    float _fadeAlpha = 1;
    TweenPtr _fade;
};

}  // namespace ui
