/*
 * Works out a sprite's size and reads a renderer's settings from a template's JSON object, where a
 * field left out keeps the value the renderer already has.
 */
#include "engine/SpriteRenderer.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"

Vector2 SpriteRenderer::Size() const {
    if (_size) return *_size;
    if (_sprite) return _sprite->WorldSize();
    return {};
}

Vector2 SpriteRenderer::WorldSize() const {
    Vector2 size = Size();
    Vector3 scale = GetNode().LossyScale();
    // A node mirrored by a negative scale still has a positive extent: width 2 at scale -1.5 gives
    // 3.
    return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

void SpriteRenderer::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"sprite", "sortingOrder", "color", "alpha", "flipX", "size"});
    if (TemplateValues::Has(values, "sprite")) {
        std::string path = TemplateValues::GetString(values, "sprite", "");
        _sprite = path.empty() ? nullptr : Resources::LoadSprite(path);
        // An empty path means "no sprite" and isn't missing; only a named path that loads nothing
        // is.
        _spriteMissing = !path.empty() && !_sprite;
    }
    _sortingOrder = TemplateValues::GetInt(values, "sortingOrder", _sortingOrder);
    _color = TemplateValues::GetColor(values, "color", _color);
    float alpha = TemplateValues::GetFloat(values, "alpha", _materialAlpha);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(alpha >= 0 && alpha <= 1)) throw std::invalid_argument("field 'alpha': expected a number in 0–1");
    _materialAlpha = alpha;
    _flipX = TemplateValues::GetBool(values, "flipX", _flipX);
    if (TemplateValues::Has(values, "size")) {
        Vector2 size = TemplateValues::GetVector2(values, "size", {});
        if (size.x < 0 || size.y < 0) throw std::invalid_argument("field 'size': a size cannot be negative");
        _size = size;
    }
}
