// The desktop backend: an engine in a resizable, high-DPI aware window (portrait 540 × 960 by
// default, F11 for full screen), drawn with SDL's renderer (hardware where there is one), with
// SDL input turned into engine events, SDL_mixer sound, and pause/resume when the window loses
// focus or is minimised. Frames are drawn on demand (Engine.h): while something moves they are
// paced at Application::TargetFrameRate, by the display's refresh where the renderer waits for it
// and by sleeping otherwise; while nothing does, and while the window is hidden or paused, the
// loop sleeps in SDL's event wait until an event or the engine's next deadline.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
class RetainedFrame;
class SceneRenderer;
class SdlAudioDevice;
class SdlEventTranslator;
class TextRenderer;

struct SdlAppOptions {
    std::string title = "Pagoda";
    int width = 540;   // window size in points
    int height = 960;
    bool fullscreen = false;
    bool audio = true;              // open the sound device (silence when there is none)
    // GL where the machine has a graphics device, SDL's software renderer where it has none (or
    // where SDL_RENDER_DRIVER names one); or either, always.
    enum class Renderer { Automatic, Hardware, Software };
    Renderer renderer = Renderer::Automatic;
    bool runInBackground = false;   // keep playing while the window has lost focus
    bool pacedByHost = false;       // the caller paces Frame (a browser's animation frames): never sleep
    bool syntheticTouchMouse = true;  // SDL's mouse events made from touches (off where touch is the input)
};

class SdlApp {
public:
    /// Opens the window and its renderer; throws std::runtime_error when there is no display.
    explicit SdlApp(SdlAppOptions options = {});
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    Engine& GetEngine() { return *_engine; }
    Scene& GetScene() { return _engine->GetScene(); }
    SceneRenderer& Renderer() { return *_scene; }
    /// The kept last frame the window's frames are drawn into.
    RetainedFrame& Retained() { return *_retained; }
    TextRenderer& Text();

    /// Frames until the window is closed or Application::Quit is asked; then OnApplicationQuit.
    /// Returns the process exit code.
    int Run();
    /// Handles pending events and, unless hidden or paused, runs and presents one frame when one
    /// is wanted, then sleeps out the rest of the frame time; when none is wanted it sleeps until
    /// an event or the next deadline (at most `longestWait` seconds) instead. False once quitting
    /// was asked for.
    bool Frame(double longestWait = 1e9);
    /// Frames for `seconds` of real time (tests).
    void RunFor(double seconds);

    /// Fullscreen as the window manager grants it; with no window manager to ask, the window
    /// itself is moved over the whole display and back.
    void ToggleFullscreen();
    bool IsFullscreen() const;
    /// The window's size as the windowing system has it (SDL's own where it cannot be asked).
    void WindowSize(int& width, int& height) const;
    /// The renderer's name ("opengl", "software", …).
    std::string RendererName() const;
    /// Presents the background's colour at once, before the first frame: the window shows the
    /// game's colours while the game is being built behind them.
    void PresentBackdrop();
    /// Seconds from this object's construction to the backdrop (−1 before it, or without one).
    double BackdropSeconds() const { return _backdropSeconds; }
    /// Seconds from this object's construction to the first presented frame of the scene (−1
    /// before it).
    double FirstFrameSeconds() const { return _firstFrameSeconds; }
    /// Called once, right after the first frame of the scene is presented.
    void SetFirstFrameHook(std::function<void()> hook) { _firstFrameHook = std::move(hook); }
    /// Reads back the last presented frame: RGBA bytes, top row first.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    /// Frames presented so far, the backdrop included.
    long long FramesPresented() const { return _presented; }
    /// Times the heap's free memory went back to the system: when the loop goes idle after a
    /// frame, at most once every few seconds.
    long long HeapTrims() const { return _heapTrims; }

private:
    void HandleEvent(const SDL_Event& event);
    void UpdateSizes();
    void SetPaused(bool paused);
    void QuitEngine();
    void Draw();
    void Present();
    void TrimHeap();
    double Now() const;
    /// Whether the window draws through GL (else with SDL's software renderer).
    bool DrawsWithGl() const;

    SdlAppOptions _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<SceneRenderer> _scene;
    std::unique_ptr<RetainedFrame> _retained;
    std::unique_ptr<SdlEventTranslator> _events;
    bool _hidden = false;
    bool _unfocused = false;
    bool _quit = false;
    bool _redraw = false;   // uncovered: present the last frame again
    bool _resized = false;  // a new size or shown again: run a frame for the layout
    bool _waited = false;   // the last frame asked for no frame right after it
    bool _ownsAudio = false;
    SdlAudioDevice* _audio = nullptr;  // the installed device while this app owns it
    bool _engineQuit = false;
    double _start = 0;
    double _lastFrame = -1;
    double _nextFrame = 0;
    double _firstFrameSeconds = -1;
    double _backdropSeconds = -1;
    long long _presented = 0;
    long long _heapTrims = 0;
    double _lastTrim = -1;
    std::function<void()> _firstFrameHook;
    bool _coversDisplay = false;  // fullscreen made by hand, without a window manager
    int _windowedRect[4] = {};    // x, y, width, height to go back to from it
};
