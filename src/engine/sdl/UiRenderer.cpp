/*
 * Translates the widget renderer's drawing calls into frame list items. Record sets the target
 * list and runs ui::WidgetRenderer, which calls back into Triangles, Text and SetClip in drawing
 * order. Outside Record there is no target and these three do nothing. The statistics start afresh
 * with each Record.
 */
#include "engine/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/FrameList.h"
#include "engine/sdl/SdlTextMetrics.h"
#include "engine/sdl/SpriteAtlas.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/ui/WidgetRenderer.h"

namespace {
unsigned char Byte(float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

UiRenderer::UiRenderer(SDL_Renderer*, SpriteAtlas& atlas, TextRenderer& text)
    : _atlas(atlas), _text(text), _metrics(SdlTextMetrics::Acquire()) {}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Record(const Scene& scene, int width, int height, FrameList& frame) {
    _stats = {};
    _frame = &frame;
    _inRun = false;
    _stats.widgets = ui::WidgetRenderer::Draw(scene, *this, width, height).widgets;
    // Lifts a clip left by the last widgets, so that it does not cut what is added to the list
    // later.
    frame.SetClip(std::nullopt);
    _frame = nullptr;
}

void UiRenderer::Triangles(const Sprite* sprite, const ui::UiVertex* vertices, int vertexCount, const int* indices, int indexCount) {
    if (!_frame || vertexCount <= 0 || indexCount <= 0) return;
    const AtlasRegion* region = sprite ? _atlas.Find(*sprite) : &_atlas.White();
    if (!region) return;  // a picture that cannot be drawn
    _vertices.clear();
    for (int i = 0; i < vertexCount; ++i) {
        const ui::UiVertex& v = vertices[i];
        float u, w;
        if (sprite) {
            // Picture coordinates from 0 to 1 become atlas pixels: u = 0.25 in a region at x =
            // 100, 64 wide, gives 116.
            u = static_cast<float>(region->x) + v.uv.x * static_cast<float>(region->width);
            w = static_cast<float>(region->y) + v.uv.y * static_cast<float>(region->height);
        } else {
            // Untextured: the middle of the white block.
            u = static_cast<float>(region->x) + static_cast<float>(region->width) / 2;
            w = static_cast<float>(region->y) + static_cast<float>(region->height) / 2;
        }
        _vertices.push_back({v.position.x, v.position.y, Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a), u, w});
    }
    // The vertex array is refilled by the next call, so this pointer holds good only during this
    // one.
    _frame->AddTriangles(_vertices.data(), vertexCount, indices, indexCount);
    // Counts only the first call of a run: two triangle calls, a text and another triangle call
    // make 2.
    if (!_inRun) ++_stats.geometryCalls;
    _inRun = true;
    _stats.vertices += vertexCount;
}

void UiRenderer::Text(const ui::TextDraw& text) {
    if (!_frame) return;
    TextStyle style;
    style.font = text.font;
    style.size = text.pixelSize;
    style.color = text.color;
    _text.AddTopLeft(*_frame, text.text, style, text.topLeft);
    // Ends the run even when the text had no texture and nothing was added.
    _inRun = false;
    ++_stats.texts;
}

void UiRenderer::SetClip(const std::optional<ui::ClipRect>& clip) {
    if (!_frame) return;
    // A negative size becomes 0, giving an empty clip rather than an inverted one.
    if (clip) _frame->SetClip(ui::ClipRect{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)});
    else _frame->SetClip(std::nullopt);
    _inRun = false;
}
