#include "engine/sdl/RetainedFrame.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/Log.h"
#include "engine/sdl/FrameDamage.h"
#include "engine/sdl/SceneRenderer.h"

RetainedFrame::RetainedFrame(SDL_Renderer* renderer, unsigned pixelFormat)
    : _renderer(renderer), _format(pixelFormat), _supported(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}

RetainedFrame::~RetainedFrame() {
    if (_target) SDL_DestroyTexture(_target);
}

void RetainedFrame::DeviceReset() {
    if (_target) SDL_DestroyTexture(_target);
    _target = nullptr;
    _valid = false;
}

void RetainedFrame::UseTargets(bool use) {
    DeviceReset();
    _supported = use && SDL_RenderTargetSupported(_renderer) == SDL_TRUE;
}

SDL_Texture* RetainedFrame::Target(int width, int height) {
    if (!_supported) return nullptr;
    if (_target && width == _width && height == _height) return _target;
    if (_target) SDL_DestroyTexture(_target);
    _valid = false;
    _target = SDL_CreateTexture(_renderer, _format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!_target) {
        // Drawn straight onto the window from now on.
        Log::Warning(std::string("render: no texture to keep the frame in, every frame is drawn whole: ") + SDL_GetError());
        _supported = false;
        return nullptr;
    }
    SDL_SetTextureBlendMode(_target, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_target, SDL_ScaleModeNearest);
    _width = width;
    _height = height;
    return _target;
}

void RetainedFrame::Render(SceneRenderer& scene, const Scene& world, const Camera* camera, int width, int height) {
    scene.Record(world, camera, width, height);
    const FrameList& frame = scene.LastFrame();
    const long long whole = static_cast<long long>(width) * height;
    SDL_Texture* target = Target(width, height);
    if (!target) {
        scene.Paint();
        scene.EndFrame();
        _stats = {Kind::Direct, 0, whole};
        return;
    }
    FrameDamage damage;
    if (_valid) damage = FrameDamage::Between(_kept, frame);
    else damage.full = true;

    SDL_Texture* window = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, target);
    if (damage.full) {
        scene.Paint();
        _stats = {Kind::Whole, 0, whole};
    } else if (!damage.rects.empty()) {
        scene.Paint(&damage.rects);
        _stats = {Kind::Partial, static_cast<int>(damage.rects.size()), damage.Area()};
    } else {
        _stats = {Kind::Same, 0, 0};
    }
    SDL_SetRenderTarget(_renderer, window);
    SDL_RenderCopy(_renderer, target, nullptr, nullptr);
    _kept = frame;
    _valid = true;
    scene.EndFrame();
}
