// Draws a sprite at its node: sorting order (higher in front), a colour tint, a material alpha kept
// apart from the tint's alpha (fades act on it without touching the tint), a horizontal flip and
// an optional size. Without a sprite it draws nothing but still has a size, so the board works
// with no art at all.
#pragma once

#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

class SpriteRenderer : public Component {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) {
        _sprite = std::move(sprite);
        _spriteMissing = false;
    }
    /// The template asked for a sprite by a path that holds no picture: drawn as a placeholder.
    bool SpriteMissing() const { return _spriteMissing; }

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    /// The material's own alpha in 0–1; drawn alpha = tint alpha × material alpha.
    float MaterialAlpha() const { return _materialAlpha; }
    void SetMaterialAlpha(float alpha) { _materialAlpha = Mathf::Clamp01(alpha); }
    /// Tint and material alpha together, as drawn.
    Color DrawnColor() const { return {_color.r, _color.g, _color.b, _color.a * _materialAlpha}; }

    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }

    /// The size at scale 1: the override when set, else the sprite's world size, else 0 × 0.
    Vector2 Size() const;
    void SetSize(Vector2 size) { _size = size; }
    void ClearSize() { _size.reset(); }
    bool HasSizeOverride() const { return _size.has_value(); }
    /// Size() times the node's lossy scale (absolute), the extent drawn in the world.
    Vector2 WorldSize() const;

    /// {"sprite": "Faces/12", "sortingOrder": 3, "color": [1, 1, 1, 1] or "#rrggbb", "alpha": 1,
    ///  "flipX": false, "size": [w, h]}. A sprite path that holds nothing leaves no sprite.
    void Configure(const nlohmann::json& values) override;

private:
    std::shared_ptr<const Sprite> _sprite;
    bool _spriteMissing = false;
    int _sortingOrder = 0;
    Color _color = Color::White();
    float _materialAlpha = 1;
    bool _flipX = false;
    std::optional<Vector2> _size;
};
