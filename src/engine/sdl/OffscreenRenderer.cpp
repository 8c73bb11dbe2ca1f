/*
 * Owns a memory surface, a software renderer drawing into it and the scene painter on top, made in
 * that order and torn down in reverse. Render draws through the painter, or through the kept frame
 * when there is one, and SavePng, PixelAt and Pixels then read the surface's memory directly.
 * SaveScreenshot does the whole round once for an engine's scene.
 */
#include "engine/sdl/OffscreenRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/RegularFile.h"
#include "engine/sdl/RetainedFrame.h"
#include "engine/sdl/SceneRenderer.h"

OffscreenRenderer::OffscreenRenderer(int width, int height, bool keepFrames) : _width(width), _height(height) {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("a screenshot needs a positive size, not " + std::to_string(width) + "x" + std::to_string(height));
    // RGBA32 means the bytes lie in the order R, G, B, A on any processor, which PixelAt and
    // Pixels rely on.
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!_surface) throw std::runtime_error(std::string("cannot make a frame surface: ") + SDL_GetError());
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        // The destructor does not run when the constructor throws, so the surface is freed here.
        SDL_FreeSurface(_surface);
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    _scene = std::make_unique<SceneRenderer>(_renderer);
    // Passing true says the drawing surface itself keeps its pixels, so no texture is needed to
    // hold the last frame.
    if (keepFrames) _retained = std::make_unique<RetainedFrame>(_renderer, true, _surface->format->format);
}

OffscreenRenderer::~OffscreenRenderer() {
    _retained.reset();  // their textures belong to the renderer
    _scene.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
}

void OffscreenRenderer::Render(const Scene& scene) {
    if (_retained) _retained->Render(*_scene, scene, SceneRenderer::ChooseCamera(), _width, _height);
    else _scene->Render(scene, SceneRenderer::ChooseCamera(), _width, _height);
    // SDL may queue drawing commands; without the flush, reading the surface could miss the latest
    // ones.
    SDL_RenderFlush(_renderer);
}

bool OffscreenRenderer::SavePng(const std::string& path, std::string& error) const {
    // Encoded in memory first, then written by a checked atomic replace: a full disk or a target
    // that is no file fails with its reason instead of leaving a cut picture reported as saved.
    std::string png;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) {
        error = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    // This stream appends to the string that data1 points to, so png must outlive it. It has no
    // size and cannot seek or be read.
    sink->hidden.unknown.data1 = &png;
    sink->size = [](SDL_RWops*) -> Sint64 { return -1; };
    sink->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written, not bytes.
        return count;
    };
    sink->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    int encoded = IMG_SavePNG_RW(_surface, sink, 0);
    // The 0 above leaves the stream open after encoding, so it is freed here. Passing 1 would run
    // the close function, which frees it as well, and this line would free it twice.
    SDL_FreeRW(sink);
    if (encoded != 0) {
        error = "cannot write " + path + ": the picture could not be encoded (" + IMG_GetError() + ")";
        return false;
    }
    // The process number keeps two programs saving to the same path from sharing a temporary file.
    // An empty result means success.
    std::string failed = RegularFile::Replace(path, path + ".tmp-" + std::to_string(::getpid()), png);
    if (!failed.empty()) {
        error = "cannot write " + path + ": " + failed;
        return false;
    }
    return true;
}

Color OffscreenRenderer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    // In a frame 100 high, y = 0 is row 99 and y = 99 is row 0.
    int row = _height - 1 - y;  // screen y is up
    const auto* p = static_cast<const Uint8*>(_surface->pixels) + row * _surface->pitch + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::vector<std::uint8_t> OffscreenRenderer::Pixels() const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(_width) * _height * 4);
    // Copied row by row because the surface's pitch may be larger than width × 4, while the result
    // has no gaps.
    for (int y = 0; y < _height; ++y)
        std::memcpy(out.data() + static_cast<std::size_t>(y) * _width * 4,
                    static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch, static_cast<std::size_t>(_width) * 4);
    return out;
}

bool SaveScreenshot(Engine& engine, const std::string& path, std::string& error) {
    // The OffscreenRenderer constructor reports failure by throwing; here that becomes false and a
    // message.
    try {
        OffscreenRenderer frame(engine.App().screenWidth, engine.App().screenHeight);
        frame.Render(engine.GetScene());
        return frame.SavePng(path, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}
