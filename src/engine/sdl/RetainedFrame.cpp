/*
 * Draws a scene by repainting what changed since the last frame, on top of pixels kept in the
 * window or in a texture. Render records the new frame list, picks the surface and lets
 * PaintChanges compare the list with the kept one. That comparison holds while _valid is true,
 * meaning the kept pixels show exactly what _kept lists; whatever loses the pixels must clear it.
 * With nowhere to keep them, each frame is painted whole.
 */
#include "engine/sdl/RetainedFrame.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/Log.h"
#include "engine/sdl/FrameDamage.h"
#include "engine/sdl/SceneRenderer.h"

namespace {
RetainedFrame::Keeping TextureOrNowhere(SDL_Renderer* renderer) {
    return SDL_RenderTargetSupported(renderer) == SDL_TRUE ? RetainedFrame::Keeping::Texture : RetainedFrame::Keeping::Nowhere;
}
}  // namespace

RetainedFrame::RetainedFrame(SDL_Renderer* renderer, bool windowKeepsPixels, unsigned pixelFormat)
    : _renderer(renderer), _keeping(windowKeepsPixels ? Keeping::Window : TextureOrNowhere(renderer)), _format(pixelFormat) {}

RetainedFrame::~RetainedFrame() {
    if (_target) SDL_DestroyTexture(_target);
    if (_scratch) SDL_DestroyTexture(_scratch);
}

// Clearing _valid makes the next PaintChanges draw everything, since the pixels that _kept
// describes are gone.
void RetainedFrame::DeviceReset() {
    if (_target) SDL_DestroyTexture(_target);
    if (_scratch) SDL_DestroyTexture(_scratch);
    _target = _scratch = nullptr;
    _valid = false;
}

// The kept frame stays valid: the scratch texture is a work area, and Scratch makes it again when
// needed.
void RetainedFrame::ReleaseScratch() {
    if (_scratch) SDL_DestroyTexture(_scratch);
    _scratch = nullptr;
}

void RetainedFrame::KeepIn(Keeping keeping) {
    DeviceReset();
    _keeping = keeping == Keeping::Texture ? TextureOrNowhere(_renderer) : keeping;
}

// The pointer is taken by reference, so _target or _scratch itself is replaced. After a failure it
// is null, not left pointing at the destroyed texture.
SDL_Texture* RetainedFrame::TargetTexture(SDL_Texture*& texture, int width, int height) {
    int w = 0, h = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 && w == width && h == height) return texture;
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(_renderer, _format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return nullptr;
    // Copying then replaces the pixels under it, alpha included, instead of blending with them.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

SDL_Texture* RetainedFrame::Target(int width, int height) {
    if (_target && width == _width && height == _height) return _target;
    // A new texture does not hold the last frame, so the next paint must be whole.
    _valid = false;
    if (!TargetTexture(_target, width, height)) {
        Log::Warning(std::string("render: no texture to keep the frame in, every frame is drawn whole: ") + SDL_GetError());
        // Later frames go straight to direct drawing instead of trying and warning again, until
        // KeepIn chooses anew.
        _keeping = Keeping::Nowhere;
        return nullptr;
    }
    _width = width;
    _height = height;
    return _target;
}

SDL_Texture* RetainedFrame::Scratch(int width, int height) {
    if (SDL_RenderTargetSupported(_renderer) != SDL_TRUE) return nullptr;
    return TargetTexture(_scratch, width, height);
}

void RetainedFrame::PaintChanges(SceneRenderer& scene, int width, int height) {
    const FrameList& frame = scene.LastFrame();
    FrameDamage damage;
    if (_valid) damage = FrameDamage::Between(_kept, frame);
    else damage.full = true;
    SDL_Texture* scratch = nullptr;
    // Scratch space is sought just for a partial paint whose clips are not exact; a whole or
    // unchanged frame does without.
    if (!damage.full && !damage.rects.empty() && !scene.ClipsExactly()) {
        scratch = Scratch(width, height);
        damage.full = !scratch;  // with nowhere to paint uncut pictures, the frame is drawn whole
    }
    if (damage.full) {
        scene.Paint();
        _stats = {Kind::Whole, 0, static_cast<long long>(width) * height};
    } else if (!damage.rects.empty()) {
        scene.Paint(&damage.rects, scratch);
        _stats = {Kind::Partial, static_cast<int>(damage.rects.size()), damage.Area()};
    } else {
        _stats = {Kind::Same, 0, 0};
    }
    // Stored even when nothing was painted, so the next comparison starts from the newest list.
    _kept = frame;
    _valid = true;
}

void RetainedFrame::Render(SceneRenderer& scene, const Scene& world, const Camera* camera, int width, int height) {
    // Recording comes first because PaintChanges reads the result through LastFrame.
    scene.Record(world, camera, width, height);
    SDL_Texture* target = _keeping == Keeping::Texture ? Target(width, height) : nullptr;
    if (_keeping == Keeping::Window) {
        PaintChanges(scene, width, height);
    } else if (target) {
        // The caller's render target is remembered, as it may be something other than the window,
        // and is put back before the copy.
        SDL_Texture* window = SDL_GetRenderTarget(_renderer);
        SDL_SetRenderTarget(_renderer, target);
        PaintChanges(scene, width, height);
        SDL_SetRenderTarget(_renderer, window);
        // Needed for an unchanged frame too: in this mode the window is not counted on to keep its
        // pixels.
        SDL_RenderCopy(_renderer, target, nullptr, nullptr);
    } else {
        scene.Paint();
        _stats = {Kind::Direct, 0, static_cast<long long>(width) * height};
    }
    scene.EndFrame();
}
