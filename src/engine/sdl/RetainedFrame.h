// The last frame kept in a texture of the target's size, so a frame that changes little is drawn
// only where it changed: each frame is gathered (SceneRenderer::Record), compared with the kept
// one's list (FrameDamage), painted into the texture inside the damage alone, and the texture is
// copied to the window. A still board whose clock turns once a second redraws the clock's
// digits, not the board. The whole frame is drawn instead for the first frame, after a resize or
// a loss of the renderer's textures, when the damage is large, and straight onto the window
// where the renderer has no render targets.
#pragma once

#include "engine/sdl/FrameList.h"

struct SDL_Renderer;
struct SDL_Texture;
class Camera;
class Scene;
class SceneRenderer;

class RetainedFrame {
public:
    /// Keeps frames in textures of `pixelFormat` (an SDL_PixelFormatEnum): the format of the
    /// window's own pixels, so blending into the texture gives what blending into the window would
    /// (the software renderer blends each format with its own rounding).
    RetainedFrame(SDL_Renderer* renderer, unsigned pixelFormat);
    ~RetainedFrame();
    RetainedFrame(const RetainedFrame&) = delete;
    RetainedFrame& operator=(const RetainedFrame&) = delete;

    /// Draws the scene's frame, width × height pixels, onto the renderer's window target.
    void Render(SceneRenderer& scene, const Scene& world, const Camera* camera, int width, int height);
    /// The kept pixels are lost (SDL_RENDER_TARGETS_RESET): the next frame is drawn whole.
    void Invalidate() { _valid = false; }
    /// Every texture is lost (SDL_RENDER_DEVICE_RESET): the texture is made again.
    void DeviceReset();
    /// Whether frames are kept at all (where the renderer can draw into a texture); without,
    /// every frame is drawn whole onto the window.
    void UseTargets(bool use);

    enum class Kind {
        Whole,    // drawn whole into the kept texture
        Partial,  // drawn into the kept texture inside the damage only
        Same,     // nothing changed: the kept texture shown again
        Direct,   // drawn whole straight onto the window (no render targets)
    };
    struct Stats {
        Kind kind = Kind::Direct;
        int rects = 0;         // damaged rectangles drawn (Partial)
        long long pixels = 0;  // pixels drawn into
    };
    const Stats& LastStats() const { return _stats; }

private:
    /// The texture for a width × height frame, made (and the kept frame forgotten) when the size
    /// changes; nullptr when the renderer cannot draw into one.
    SDL_Texture* Target(int width, int height);

    SDL_Renderer* _renderer;
    SDL_Texture* _target = nullptr;
    int _width = 0, _height = 0;
    unsigned _format;
    bool _supported;  // the renderer draws into textures, and frames are to be kept
    bool _valid = false;
    FrameList _kept;
    Stats _stats;
};
