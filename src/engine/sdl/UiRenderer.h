// Draws the widgets (ui::WidgetRenderer) onto an SDL renderer, on top of the board: shapes and
// pictures go out through the sprite atlas in as few geometry calls as the drawing order allows,
// texts through the text renderer (cached by string, font, size and colour) at the moment they
// come in the order, and lists clip with the renderer's clip rectangle. It also keeps SDL_ttf's
// metrics installed for the UI's text layout while it lives.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/UiPainter.h"

struct SDL_Renderer;
struct SDL_Vertex;
class Scene;
class SdlTextMetrics;
class SpriteAtlas;
class TextRenderer;

class UiRenderer final : public ui::UiPainter {
public:
    UiRenderer(SDL_Renderer* renderer, SpriteAtlas& atlas, TextRenderer& text);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Draws the scene's widgets onto the renderer's target, width × height pixels.
    void Draw(const Scene& scene, int width, int height);

    struct Stats {
        int widgets = 0;
        int geometryCalls = 0;
        int vertices = 0;
        int texts = 0;
    };
    const Stats& LastStats() const { return _stats; }

    void Triangles(const Sprite* sprite, const ui::UiVertex* vertices, int vertexCount, const int* indices, int indexCount) override;
    void Text(const ui::TextDraw& text) override;
    void SetClip(const std::optional<ui::ClipRect>& clip) override;

private:
    struct Vertex {
        float x, y;
        unsigned char r, g, b, a;
        float u, v;  // atlas pixels
    };
    void FlushGeometry();
    void FlushTexts();

    SDL_Renderer* _renderer;
    SpriteAtlas& _atlas;
    TextRenderer& _text;
    std::shared_ptr<SdlTextMetrics> _metrics;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<SDL_Vertex> _sdlVertices;
    bool _software = false;  // its large triangles are cut to a size it samples right
    int _pendingTexts = 0;
    int _height = 0;
    Stats _stats;
};
