// Draws frames with SDL's software renderer onto a surface in memory: no display, no window, and
// the same pixels every time for the same scene. Headless screenshots (`--screenshot out.png`),
// tests and the render benchmark draw through it; it uses the window's SceneRenderer, so a
// screenshot shows what the window would. Made to keep its frames, it draws as the window does:
// each frame only where it differs from the last (RetainedFrame), which the surface keeps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
class Engine;
class Scene;
class RetainedFrame;
class SceneRenderer;

class OffscreenRenderer {
public:
    /// A width × height target; throws std::runtime_error when SDL cannot make it.
    OffscreenRenderer(int width, int height, bool keepFrames = false);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// Draws the scene through its main camera (the scene of the current engine).
    void Render(const Scene& scene);
    /// Writes what was drawn last as a PNG; false with `error` set when it cannot be written.
    bool SavePng(const std::string& path, std::string& error) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// A pixel of the last frame at a screen point (origin bottom-left, y up, like the engine).
    Color PixelAt(int x, int y) const;
    /// The last frame as RGBA bytes, top row first.
    std::vector<std::uint8_t> Pixels() const;
    SceneRenderer& Renderer() { return *_scene; }
    /// The kept frame, when made to keep its frames; else nullptr.
    RetainedFrame* Retained() { return _retained.get(); }

private:
    int _width, _height;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SceneRenderer> _scene;
    std::unique_ptr<RetainedFrame> _retained;
};

/// Draws the engine's scene at its screen size (Application screen width × height) with the
/// software renderer and writes it to `path` as a PNG. The engine must be the current one. Returns
/// false with `error` set when the frame cannot be made or written.
bool SaveScreenshot(Engine& engine, const std::string& path, std::string& error);
