#include "engine/sdl/UiRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/sdl/SdlTextMetrics.h"
#include "engine/sdl/SoftwareGeometry.h"
#include "engine/sdl/SpriteAtlas.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/ui/WidgetRenderer.h"

namespace {
unsigned char Byte(float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, SpriteAtlas& atlas, TextRenderer& text)
    : _renderer(renderer), _atlas(atlas), _text(text), _metrics(SdlTextMetrics::Acquire()) {
    SDL_RendererInfo info{};
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(const Scene& scene, int width, int height) {
    _stats = {};
    _height = height;
    _stats.widgets = ui::WidgetRenderer::Draw(scene, *this, width, height).widgets;
    FlushGeometry();
    FlushTexts();
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void UiRenderer::Triangles(const Sprite* sprite, const ui::UiVertex* vertices, int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    const AtlasRegion* region = sprite ? _atlas.Find(*sprite) : &_atlas.White();
    if (!region) return;  // a picture that cannot be drawn
    FlushTexts();  // what came before in the order stays below
    int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < vertexCount; ++i) {
        const ui::UiVertex& v = vertices[i];
        float u, w;
        if (sprite) {
            u = static_cast<float>(region->x) + v.uv.x * static_cast<float>(region->width);
            w = static_cast<float>(region->y) + v.uv.y * static_cast<float>(region->height);
        } else {
            // Untextured: the middle of the white block.
            u = static_cast<float>(region->x) + static_cast<float>(region->width) / 2;
            w = static_cast<float>(region->y) + static_cast<float>(region->height) / 2;
        }
        _vertices.push_back({v.position.x, v.position.y, Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a), u, w});
    }
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= 0 && indices[i] < vertexCount) _indices.push_back(base + indices[i]);
}

void UiRenderer::Text(const ui::TextDraw& text) {
    FlushGeometry();
    TextStyle style;
    style.font = text.font;
    style.size = text.pixelSize;
    style.color = text.color;
    _text.DrawTopLeft(text.text, style, text.topLeft);
    ++_pendingTexts;
    ++_stats.texts;
}

void UiRenderer::SetClip(const std::optional<ui::ClipRect>& clip) {
    FlushGeometry();
    FlushTexts();
    if (clip) {
        SDL_Rect r{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)};
        SDL_RenderSetClipRect(_renderer, &r);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
}

void UiRenderer::FlushGeometry() {
    if (_indices.empty()) {
        _vertices.clear();
        return;
    }
    SDL_Texture* texture = _atlas.Texture();
    const float width = static_cast<float>(_atlas.Width()), height = static_cast<float>(_atlas.Height());
    _sdlVertices.clear();
    _sdlVertices.reserve(_vertices.size());
    for (const Vertex& v : _vertices)
        _sdlVertices.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u / width, v.v / height}});
    if (_software) SoftwareGeometry::Split(_sdlVertices, _indices, _atlas.Width(), _atlas.Height());
    if (SDL_RenderGeometry(_renderer, texture, _sdlVertices.data(), static_cast<int>(_sdlVertices.size()), _indices.data(),
                           static_cast<int>(_indices.size())) != 0)
        Log::Error(std::string("render: drawing the widgets failed: ") + SDL_GetError());
    ++_stats.geometryCalls;
    _stats.vertices += static_cast<int>(_vertices.size());
    _vertices.clear();
    _indices.clear();
}

void UiRenderer::FlushTexts() {
    if (_pendingTexts == 0) return;
    _text.Flush(_height, false);
    _pendingTexts = 0;
}
