// The last frame kept, so a frame that changes little is drawn only where it changed: each frame is
// gathered (SceneRenderer::Record), compared with the kept one's list (FrameDamage) and painted
// inside the damage alone. Where the window keeps its back buffer from one present to the next
// (KeptBackBuffer) the frame is kept there and nothing else is drawn; elsewhere it is kept in a
// texture of the window's size, painted there and copied to the window. A still board whose clock
// turns once a second redraws the clock's digits, not the board. The whole frame is drawn instead
// for the first frame, after a resize or a loss of the renderer's textures, when the damage is
// large, and straight onto the window where the renderer can keep no frame at all.
//
// SDL's software renderer samples a scaled picture cut by a clip otherwise than the whole picture,
// so there a damaged rectangle is painted into a scratch texture with the pictures uncut (only
// their own clips) and copied over pixel for pixel: the frame stays exactly the frame drawn whole.
#pragma once

#include "engine/sdl/FrameList.h"

struct SDL_Renderer;
struct SDL_Texture;
class Camera;
class Scene;
class SceneRenderer;

class RetainedFrame {
public:
    /// Where the last frame is kept.
    enum class Keeping {
        Window,   // in the window's back buffer, which presenting leaves as it is
        Texture,  // in a texture, copied to the window each frame
        Nowhere,  // every frame drawn whole (no render targets)
    };
    /// Keeps frames in the window when `windowKeepsPixels`, else in textures of `pixelFormat` (an
    /// SDL_PixelFormatEnum): the format of the window's own pixels, so blending into the texture
    /// gives what blending into the window would (the software renderer blends each format with
    /// its own rounding).
    RetainedFrame(SDL_Renderer* renderer, bool windowKeepsPixels, unsigned pixelFormat);
    ~RetainedFrame();
    RetainedFrame(const RetainedFrame&) = delete;
    RetainedFrame& operator=(const RetainedFrame&) = delete;

    /// Draws the scene's frame, width × height pixels, onto the renderer's window target.
    void Render(SceneRenderer& scene, const Scene& world, const Camera* camera, int width, int height);
    /// The kept pixels are lost (SDL_RENDER_TARGETS_RESET, or something else drawn on the
    /// window): the next frame is drawn whole.
    void Invalidate() { _valid = false; }
    /// Every texture is lost (SDL_RENDER_DEVICE_RESET): the texture is made again.
    void DeviceReset();
    /// Keeps frames there from now on (a texture only where the renderer has render targets;
    /// nowhere otherwise). The next frame is drawn whole.
    void KeepIn(Keeping keeping);
    Keeping KeptIn() const { return _keeping; }
    /// Lets the software renderer's scratch texture go (the loop is idle; a frame makes it again).
    void ReleaseScratch();

    enum class Kind {
        Whole,    // drawn whole
        Partial,  // drawn inside the damage only
        Same,     // nothing changed: the kept frame shown again
        Direct,   // drawn whole, nothing kept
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
    /// The scratch texture the software renderer paints damaged rectangles in, made as needed.
    SDL_Texture* Scratch(int width, int height);
    /// `texture` as a width × height target of the kept frame's format (made again for another size).
    SDL_Texture* TargetTexture(SDL_Texture*& texture, int width, int height);
    /// Paints the frame recorded in `scene` as it differs from the kept one.
    void PaintChanges(SceneRenderer& scene, int width, int height);

    SDL_Renderer* _renderer;
    Keeping _keeping;
    SDL_Texture* _target = nullptr;
    SDL_Texture* _scratch = nullptr;
    int _width = 0, _height = 0;
    unsigned _format;
    bool _valid = false;
    FrameList _kept;
    Stats _stats;
};
