// Draws one frame of a scene onto an SDL renderer's current target: the jade background (a
// gradient with a faint lattice), then every sprite through the camera in drawing order, then the
// queued texts. Background and sprites come from one atlas and go out in one geometry call; the
// window and the headless screenshots both draw through this class, so they show the same thing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Sprite.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/SpriteAtlas.h"
#include "engine/sdl/TextRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;
class Camera;
class Scene;
class UiRenderer;

class SceneRenderer {
public:
    /// The software renderer's atlas at full size (half as wide and tall with halved pictures):
    /// room for every picture the game draws, so it never grows.
    static constexpr int SOFTWARE_ATLAS_WIDTH = 4096;
    static constexpr int SOFTWARE_ATLAS_HEIGHT = 2560;

    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the frame on a width × height target. Without a camera only the background shows.
    void Render(const Scene& scene, const Camera* camera, int width, int height);
    /// Fills the target with the background's middle colour, with nothing from the atlas or the
    /// files (the gradient and its lattice come with the first real frame): what a window shows
    /// while the game behind it is still being built.
    void RenderBackdrop();
    /// The camera a frame is drawn through: the main camera, else the first active one.
    static const Camera* ChooseCamera();

    TextRenderer& Text() { return _text; }
    SpriteAtlas& Atlas() { return _atlas; }
    const DrawList& LastDrawList() const { return _drawList; }
    /// The widgets, drawn after the sprites and before the overlay.
    UiRenderer& Ui() { return *_ui; }
    /// Drawn after the sprites and before the queued texts (the UI hooks in here).
    void SetOverlay(std::function<void(SDL_Renderer*, int width, int height)> overlay) { _overlay = std::move(overlay); }
    /// The lattice laid over the gradient; by default the "Background/Pattern" resource, looked
    /// up until it is found. An empty sprite turns the lattice off.
    void SetPattern(std::shared_ptr<const Sprite> pattern);

    /// The screen height (in pixels) the pictures were drawn for. On a target at most half as
    /// tall the atlas keeps them at half size; 0 (the default) keeps them at full size always.
    void SetArtHeight(int pixels) { _artHeight = pixels; }

    /// The renderer lost its target textures (a resize on some drivers): draw the background again.
    void InvalidateBackground() { _backgroundDirty = true; }
    /// The renderer lost every texture: make them again from what is kept in memory.
    void DeviceReset();

    struct Stats {
        int sprites = 0;        // sprites drawn
        int geometryCalls = 0;  // batches sent to the renderer
        int vertices = 0;
    };
    const Stats& LastStats() const { return _stats; }

private:
    struct Batch;
    void AddBackground(Batch& batch, int width, int height);
    /// On the software renderer, the background drawn once into a texture of the target's size,
    /// and again only when the size or the pattern changes: a full-screen blend of the lattice
    /// every frame is the most expensive thing it would do. Other renderers draw it with the frame.
    void DrawBackground(int width, int height);

    SDL_Renderer* _renderer;
    SpriteAtlas _atlas;
    TextRenderer _text;
    DrawList _drawList;
    std::unique_ptr<Batch> _batch;
    std::unique_ptr<UiRenderer> _ui;
    std::shared_ptr<const Sprite> _pattern;
    SDL_Texture* _background = nullptr;
    int _backgroundWidth = 0, _backgroundHeight = 0;
    bool _backgroundDirty = true;
    bool _patternChosen = false;
    bool _geometryFailed = false;
    bool _software = false;  // colour modulation is slow there: steady tints are baked
    long long _frames = 0;
    int _artHeight = 0;
    std::function<void(SDL_Renderer*, int, int)> _overlay;
    Stats _stats;
};
