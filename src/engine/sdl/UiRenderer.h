// Gathers the widgets (ui::WidgetRenderer) into a frame list, on top of the board: shapes and
// pictures as triangles from the sprite atlas, texts as copies of the text renderer's textures
// (cached by string, font, size and colour) at their place in the order, and the clip rectangles
// of lists. SceneRenderer paints the list. It also keeps SDL_ttf's metrics installed for the UI's
// text layout while it lives.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/sdl/FrameList.h"
#include "engine/ui/UiPainter.h"

struct SDL_Renderer;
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

    /// Adds the scene's widgets, on a width × height target, to `frame`.
    void Record(const Scene& scene, int width, int height, FrameList& frame);

    struct Stats {
        int widgets = 0;
        int geometryCalls = 0;  // runs of triangles between texts and clip changes
        int vertices = 0;
        int texts = 0;
    };
    const Stats& LastStats() const { return _stats; }

    void Triangles(const Sprite* sprite, const ui::UiVertex* vertices, int vertexCount, const int* indices, int indexCount) override;
    void Text(const ui::TextDraw& text) override;
    void SetClip(const std::optional<ui::ClipRect>& clip) override;

private:
    SpriteAtlas& _atlas;
    TextRenderer& _text;
    std::shared_ptr<SdlTextMetrics> _metrics;
    FrameList* _frame = nullptr;
    std::vector<FrameVertex> _vertices;
    bool _inRun = false;  // the last item was triangles
    Stats _stats;
};
