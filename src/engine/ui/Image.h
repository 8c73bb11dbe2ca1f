// A picture or a plain coloured shape: a sprite tinted by the colour, or, without one, a rectangle
// of the colour with optionally rounded corners (pop-up panels), drawn whole or as an outline.
// A filled image shows only a part, by its fill amount, from one side (gauges and progress
// bars). A sliced image keeps the borders of its sprite at their size and stretches the middle
// (panels and buttons of any size from one small picture). It may carry a soft drop shadow.
// Native size makes the rectangle the sprite's size.
#pragma once

#include <memory>
#include <optional>

#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiMesh.h"

namespace ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled, Sliced };
    /// Nine-slice borders in sprite pixels (one pixel is one local unit).
    struct Slice {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    enum class FillMethod { Horizontal, Vertical };
    struct Shadow {
        Color color{0, 0, 0, 0.3f};
        Vector2 offset{8, -12};  // local units, y up: down-right by default
        float softness = 24;     // local units of blur
    };

    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    /// 0 fills from the left (or bottom), 1 from the right (or top).
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin == 1 ? 1 : 0; }
    float FillAmount() const { return _fillAmount; }
    /// Clamped to 0–1.
    void SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = std::max(0.0f, radius); }
    /// 0 draws the whole shape; more draws only an outline that wide (shapes without a sprite).
    float BorderWidth() const { return _borderWidth; }
    void SetBorderWidth(float width) { _borderWidth = std::max(0.0f, width); }
    const std::optional<Shadow>& GetShadow() const { return _shadow; }
    void SetShadow(std::optional<Shadow> shadow) { _shadow = shadow; }
    const Slice& SliceBorders() const { return _slice; }
    void SetSliceBorders(Slice slice) { _slice = slice; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    /// The rectangle takes the sprite's pixel size (nothing happens without a sprite).
    void SetNativeSize();

    void Paint(UiPainter& painter, const PaintContext& ctx) override;
    void Awake() override;

    /// {"sprite": "UI/Star", "color": "#FBF6E9", "alpha": 1, "raycastTarget": true,
    ///  "imageType": "Simple" | "Filled" | "Sliced", "slice": [left, bottom, right, top], "fillMethod": "Horizontal" | "Vertical", "fillOrigin": 0,
    ///  "fillAmount": 1, "cornerRadius": 36, "border": 0, "preserveAspect": false,
    ///  "nativeSize": false, "shadow": {"color": "#0000004D", "offset": [8, -12], "softness": 24}}
    /// A sprite path that holds nothing leaves no sprite (and a warning in the log).
    void Configure(const nlohmann::json& values) override;

private:
    void AddSliced(const PaintContext& ctx, Rect r, Color color);

    std::shared_ptr<const Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    Slice _slice;
    float _cornerRadius = 0;
    float _borderWidth = 0;
    std::optional<Shadow> _shadow;
    bool _preserveAspect = false;
    bool _nativeSizeOnAwake = false;
    UiMesh _mesh;
};

}  // namespace ui
