// Draws one frame of a scene onto an SDL renderer's current target: the jade background (a
// gradient with a faint lattice), then every sprite through the camera in drawing order, then the
// widgets and the queued texts. A frame is first gathered into a frame list (nothing drawn yet),
// then painted: whole, or only inside a few rectangles (RetainedFrame redraws just what changed).
// Background, sprites and widgets come from one atlas and go out in as few geometry calls as the
// order allows; the window and the headless screenshots both draw through this class, so they show
// the same thing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Sprite.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/FrameList.h"
#include "engine/sdl/SpriteAtlas.h"
#include "engine/sdl/TextRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
class Camera;
class Scene;
class UiRenderer;

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the frame on a width × height target. Without a camera only the background shows.
    /// The same as Record, Paint and EndFrame.
    void Render(const Scene& scene, const Camera* camera, int width, int height);
    /// Gathers the frame into LastFrame() without drawing it.
    void Record(const Scene& scene, const Camera* camera, int width, int height);
    /// Draws the recorded frame onto the current target: whole, or only inside `rects` (each
    /// cleared first, then drawn with just the items that touch it). Given `scratch`, a texture of
    /// the target's size and format (for where a clip changes how pictures are drawn:
    /// !ClipsExactly), each rectangle is painted there with the pictures uncut and copied over.
    void Paint(const std::vector<PixelBox>* rects = nullptr, SDL_Texture* scratch = nullptr);
    /// Whether a picture drawn under a clip gives, inside it, the pixels of the picture drawn
    /// whole. Not so on SDL's software renderer, whose scaled copies sample from where the clip cuts.
    bool ClipsExactly() const { return !_software; }
    /// After the frame is on its target: texts left undrawn for a while leave the cache.
    void EndFrame();
    const FrameList& LastFrame() const { return _frame; }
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
        int sprites = 0;        // sprites in the frame
        int geometryCalls = 0;  // batches sent to the renderer by the last paint
        int vertices = 0;
    };
    const Stats& LastStats() const { return _stats; }

private:
    void AddBackground(FrameList& frame, int width, int height);
    /// On the software renderer, the background drawn once into a texture of the target's size,
    /// and again only when the size or the pattern changes: a full-screen blend of the lattice
    /// every frame is the most expensive thing it would do. Other renderers draw it with the frame.
    void RecordBackground(int width, int height);
    /// Draws `frame`'s items (only those touching `within`, when given, and clipped to it unless
    /// `uncut`: then only pictures copied at their own size, which a clip cannot change, are).
    void PaintItems(const FrameList& frame, const PixelBox* within, bool uncut = false);
    void FlushTriangles(const FrameList& frame);
    /// Changes only when the atlas may hold other pictures at the same texels.
    std::uint64_t AtlasVersion() const;
    void PrefetchPictures();

    SDL_Renderer* _renderer;
    SpriteAtlas _atlas;
    TextRenderer _text;
    DrawList _drawList;
    FrameList _frame;
    FrameList _backgroundFrame;
    std::vector<int> _run;  // the items of the geometry call being gathered
    std::vector<SDL_Vertex> _sdlVertices;
    std::vector<int> _sdlIndices;
    std::vector<const Sprite*> _prefetch;  // this frame's pictures, for the atlas to decode together
    std::unique_ptr<UiRenderer> _ui;
    std::shared_ptr<const Sprite> _pattern;
    SDL_Texture* _background = nullptr;
    std::uint64_t _backgroundVersion = 0;
    int _backgroundWidth = 0, _backgroundHeight = 0;
    bool _backgroundDirty = true;
    bool _patternChosen = false;
    bool _geometryFailed = false;
    bool _software = false;  // colour modulation is slow there: steady tints are baked
    long long _frames = 0;
    std::uint64_t _resets = 0;
    int _artHeight = 0;
    Stats _stats;
};
