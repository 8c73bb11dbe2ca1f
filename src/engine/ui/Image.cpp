/*
 * Draws a sprite or a plain shape into the widget's rectangle and reads its settings from a
 * template. Paint sends the shadow first, then narrows the rectangle and the picture coordinates
 * in turn, by aspect and then by fill, before it picks one way to draw. The shadow and the picture
 * go through the same _mesh but are flushed separately, since the shadow has no texture. Local y
 * runs up while v runs down the picture, so the fill and slice code both have to turn the vertical
 * direction round. Configure checks and stores the settings, and Awake applies the native size.
 */
#include "engine/ui/Image.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"

namespace ui {

// Writes the size delta, which is the whole size only where the two anchors coincide; between
// stretched anchors the parent's share is added to it.
void Image::SetNativeSize() {
    if (!_sprite) return;
    GetRectTransform().SetSizeDelta({static_cast<float>(_sprite->pixelWidth), static_cast<float>(_sprite->pixelHeight)});
}

// Configure only stores the native size flag; the rectangle itself is changed here.
void Image::Awake() {
    Graphic::Awake();
    if (_nativeSizeOnAwake) SetNativeSize();
}

void Image::Paint(UiPainter& painter, const PaintContext& ctx) {
    float alpha = DrawnAlpha(ctx.alpha);
    if (alpha <= 0) return;
    Rect r = GetRectTransform().LocalRect();
    if (r.width <= 0 || r.height <= 0) return;
    const float ppu = ctx.PixelsPerUnit();
    // A node scaled to nothing gives 0 here, and the division below needs a positive value. At 2
    // target pixels per unit the soft edge is 0.5 units wide.
    if (ppu <= 0) return;
    const float pixel = 1 / ppu;  // one target pixel in local units: the width of the soft edge

    // The shadow takes the rectangle as it stands before aspect and fill narrow it, so it keeps
    // its full size behind a half-filled bar.
    if (_shadow && _shadow->color.a > 0) {
        Rect s{r.x + _shadow->offset.x, r.y + _shadow->offset.y, r.width, r.height};
        Color c = _shadow->color;
        // The shadow fades with the widget: at the default 0.3 and a drawn alpha of 0.5 it comes
        // out at 0.15.
        c.a *= alpha;
        // The edge is at least one target pixel wide, so a softness of 0 still gives a smooth
        // outline.
        _mesh.AddRoundedRect(ctx, s, _cornerRadius + _shadow->softness / 2, c, std::max(_shadow->softness, pixel));
        _mesh.Flush(painter, nullptr);
    }

    // The part shown, and the matching part of the picture (u right, v down).
    Rect uv{0, 0, 1, 1};
    // Fits the picture inside the rectangle and centres it. A square sprite in a 200 by 100
    // rectangle has aspect 1 against 2, so the width becomes 100 and x moves right by 50. The size
    // checks keep the aspect from dividing by zero.
    if (_sprite && _preserveAspect && _sprite->pixelWidth > 0 && _sprite->pixelHeight > 0) {
        float aspect = static_cast<float>(_sprite->pixelWidth) / static_cast<float>(_sprite->pixelHeight);
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    // Rectangle and picture are cut by the same share, so the part shown is cropped, not squeezed.
    // From the right at 0.25, a 200 wide rectangle moves 150 right and becomes 50 wide, and u runs
    // from 0.75 to 1.
    if (_type == Type::Filled) {
        if (_fillAmount <= 0) return;
        if (_fillMethod == FillMethod::Horizontal) {
            float w = r.width * _fillAmount;
            if (_fillOrigin == 1) {
                r.x += r.width - w;
                uv.x = 1 - _fillAmount;
            }
            r.width = w;
            uv.width = _fillAmount;
        } else {
            float h = r.height * _fillAmount;
            if (_fillOrigin == 1) {
                r.y += r.height - h;
                uv.height = _fillAmount;  // from the top of the picture
            } else {
                // Filling from the bottom shows the last rows of the picture, which lie at the
                // high end of v: at 0.25, v runs from 0.75 to 1.
                uv.y = 1 - _fillAmount;
                uv.height = _fillAmount;
            }
            r.height = h;
        }
    }

    Color color{_color.r, _color.g, _color.b, alpha};
    // A sliced image without a sprite falls through to the plain shapes below, and so does a
    // filled one, with its rectangle already cut.
    if (_sprite && _type == Type::Sliced) {
        AddSliced(ctx, r, color);
        _mesh.Flush(painter, _sprite.get());
    } else if (_sprite) {
        _mesh.AddRect(ctx, r, color, uv);
        _mesh.Flush(painter, _sprite.get());
    } else if (_borderWidth > 0) {
        _mesh.AddRoundedBorder(ctx, r, _cornerRadius, _borderWidth, color, pixel);
        _mesh.Flush(painter, nullptr);
    } else {
        _mesh.AddRoundedRect(ctx, r, _cornerRadius, color, pixel);
        _mesh.Flush(painter, nullptr);
    }
}

// Draws up to nine parts: the corners keep their size, the edges stretch one way and the middle
// both ways. It only adds to the mesh; Paint flushes it.
void Image::AddSliced(const PaintContext& ctx, Rect r, Color color) {
    const float w = static_cast<float>(_sprite->pixelWidth), h = static_cast<float>(_sprite->pixelHeight);
    if (w <= 0 || h <= 0) return;
    // Borders wider than the rectangle shrink together, so the corners still meet.
    float sx = std::min(1.0f, r.width / std::max(_slice.left + _slice.right, 1e-6f));
    // With borders of 20 and 20 in a rectangle 30 wide the factor is 30 / 40 = 0.75: both borders
    // become 15 and the middle column has no width. The tiny lower bound stands in for a divisor
    // of 0 when there are no borders.
    float sy = std::min(1.0f, r.height / std::max(_slice.bottom + _slice.top, 1e-6f));
    const float xs[4] = {r.x, r.x + _slice.left * sx, r.x + r.width - _slice.right * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + _slice.bottom * sy, r.y + r.height - _slice.top * sy, r.y + r.height};
    // u runs right; v runs down the picture, so the bottom row of the rectangle is the picture's last.
    const float us[4] = {0, _slice.left / w, 1 - _slice.right / w, 1};
    // For a picture 64 high with bottom 8 and top 16 this is 1, 0.875, 0.25, 0. It falls as ys
    // rises, so each part takes its v start from row + 1.
    const float vs[4] = {1, 1 - _slice.bottom / h, _slice.top / h, 0};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect part{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Skips parts without area, such as the border columns when the slice is 0 or the
            // middle when the borders fill the rectangle.
            if (part.width <= 0 || part.height <= 0) continue;
            Rect uv{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            _mesh.AddRect(ctx, part, color, uv);
        }
}

// Sprite, slice and shadow keep their present value when the template leaves them out; the type,
// fill, corner, border, aspect and native size settings go back to the defaults given here.
void Image::Configure(const nlohmann::json& values) {
    ConfigureGraphic(values, {"sprite", "imageType", "slice", "fillMethod", "fillOrigin", "fillAmount", "cornerRadius", "border",
                              "preserveAspect", "nativeSize", "shadow"});
    if (TemplateValues::Has(values, "sprite")) {
        std::string path = TemplateValues::GetString(values, "sprite", "");
        _sprite = Resources::LoadSprite(path);
        if (!_sprite) Log::Warning("Image: no sprite at '" + path + "'");
    }
    std::string type = TemplateValues::GetString(values, "imageType", "Simple");
    if (type == "Simple") _type = Type::Simple;
    else if (type == "Filled") _type = Type::Filled;
    else if (type == "Sliced") _type = Type::Sliced;
    else throw std::invalid_argument("field 'imageType': \"Simple\", \"Filled\" or \"Sliced\", not \"" + type + "\"");
    if (auto it = values.find("slice"); it != values.end()) {
        if (!it->is_array() || it->size() != 4) throw std::invalid_argument("field 'slice': [left, bottom, right, top]");
        float b[4];
        for (int i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number() || (*it)[i].get<float>() < 0)
                throw std::invalid_argument("field 'slice': four numbers, none negative");
            b[i] = (*it)[i].get<float>();
        }
        _slice = {b[0], b[1], b[2], b[3]};
    }
    std::string method = TemplateValues::GetString(values, "fillMethod", "Horizontal");
    if (method == "Horizontal") _fillMethod = FillMethod::Horizontal;
    else if (method == "Vertical") _fillMethod = FillMethod::Vertical;
    else throw std::invalid_argument("field 'fillMethod': \"Horizontal\" or \"Vertical\", not \"" + method + "\"");
    int origin = TemplateValues::GetInt(values, "fillOrigin", 0);
    // Stricter than SetFillOrigin, which turns other values into 0; the amount below is likewise
    // refused outside its range where its setter clamps.
    if (origin != 0 && origin != 1) throw std::invalid_argument("field 'fillOrigin': 0 or 1");
    _fillOrigin = origin;
    float amount = TemplateValues::GetFloat(values, "fillAmount", 1);
    if (amount < 0 || amount > 1) throw std::invalid_argument("field 'fillAmount': must lie in 0–1");
    _fillAmount = amount;
    float radius = TemplateValues::GetFloat(values, "cornerRadius", 0);
    float border = TemplateValues::GetFloat(values, "border", 0);
    if (radius < 0) throw std::invalid_argument("field 'cornerRadius': must not be negative");
    if (border < 0) throw std::invalid_argument("field 'border': must not be negative");
    _cornerRadius = radius;
    _borderWidth = border;
    _preserveAspect = TemplateValues::GetBool(values, "preserveAspect", false);
    _nativeSizeOnAwake = TemplateValues::GetBool(values, "nativeSize", false);
    if (auto it = values.find("shadow"); it != values.end()) {
        try {
            TemplateValues::CheckFields(*it, {"color", "offset", "softness"});
            Shadow s;
            s.color = TemplateValues::GetColor(*it, "color", s.color);
            s.offset = TemplateValues::GetVector2(*it, "offset", s.offset);
            s.softness = TemplateValues::GetFloat(*it, "softness", s.softness);
            if (s.softness < 0) throw std::invalid_argument("field 'softness': must not be negative");
            // Stored only once its fields have passed, so a bad shadow leaves the earlier one in
            // place.
            _shadow = s;
        } catch (const std::invalid_argument& e) {
            // Puts the outer field's name in front, giving for example "field 'shadow': field
            // 'softness': must not be negative".
            throw std::invalid_argument(std::string("field 'shadow': ") + e.what());
        }
    }
}

}  // namespace ui
