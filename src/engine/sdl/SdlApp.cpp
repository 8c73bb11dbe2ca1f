#include "engine/sdl/SdlApp.h"

#include <SDL2/SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/AudioDevice.h"
#include "engine/Log.h"
#include "engine/sdl/GraphicsDevices.h"
#include "engine/sdl/KeptBackBuffer.h"
#include "engine/sdl/NativeWindow.h"
#include "engine/sdl/RetainedFrame.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlEventTranslator.h"

namespace {
// A frame that took longer (a stall, a drag of the window) is seen by the game as this long, so
// nothing jumps across the board.
constexpr float LONGEST_STEP = 0.1f;
// How long one wait for events lasts while the window is hidden or paused.
constexpr int IDLE_WAIT_MS = 250;
// A wait at least this long is a wait for the next event, however long it takes.
constexpr double MAX_WAIT_SECONDS = 1e6;
// The heap is given back at most this often (seconds), when the loop goes idle.
constexpr double TRIM_INTERVAL = 5;
// Blocks this large and larger are mapped on their own (bytes).
constexpr int LARGE_BLOCK = 128 * 1024;

std::runtime_error SdlFailure(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }
}  // namespace

SdlApp::SdlApp(SdlAppOptions options) : _options(std::move(options)) {
#if defined(__GLIBC__)
    // Large blocks (a decoded picture, the driver's buffers) are mapped on their own and go back
    // to the system as they are freed. glibc would otherwise raise that bar after each large free,
    // and such blocks would then stay in the heap once freed, or in the arena of the thread that
    // made them (the pictures' decoders): 1.4 MB of a still game's memory.
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK);
    mallopt(M_TRIM_THRESHOLD, LARGE_BLOCK);
#endif
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");        // the click that focuses the window counts
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");  // a small game need not turn the compositor off
    if (!_options.syntheticTouchMouse) SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) throw SdlFailure("cannot open a window");
    // The software renderer draws into the window's surface. On X11 SDL would show that surface
    // through a GL texture, uploaded and drawn whole at every present (on a software GL driver,
    // most of what a still board costs); X11's own shared-memory image shows it for a copy. Only
    // where the window system has such an image of its own: elsewhere SDL needs the texture.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string(driver) == "x11")
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    _start = Now();
    try {
        int width = std::max(1, _options.width), height = std::max(1, _options.height);
        // A portrait window taller than the screen would hide its bottom: shrink it to fit.
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h * 0.95) {
            double scale = usable.h * 0.95 / height;
            width = std::max(1, static_cast<int>(width * scale));
            height = std::max(1, static_cast<int>(height * scale));
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!_window) throw SdlFailure("cannot open a window");
        SDL_SetWindowMinimumSize(_window, 180, 320);
        if (DrawsWithGl()) {
            // A GL context from EGL can be asked to keep the window's frame between presents.
            KeptBackBuffer::PreferEgl();
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
            if (!_renderer) {
                KeptBackBuffer::FallBackFromEgl();
                _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
            }
        }
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        if (!_renderer) throw SdlFailure("cannot draw in the window");
        // Making the renderer may hide and show the window again; those are not the player's
        // doing and must not pause the game.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);

        _engine = std::make_unique<Engine>();
        _scene = std::make_unique<SceneRenderer>(_renderer);
        // The software renderer draws into the window's surface: a kept frame takes its format.
        SDL_Surface* pixels = RendererName() == "software" ? SDL_GetWindowSurface(_window) : nullptr;
        _retained = std::make_unique<RetainedFrame>(_renderer, KeptBackBuffer::Request(_renderer),
                                                    pixels ? pixels->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
        _events = std::make_unique<SdlEventTranslator>();
        UpdateSizes();
        if (_options.fullscreen) ToggleFullscreen();
        if (_options.audio) {
            // The mixer's library loads meanwhile; the output opens once the first frame is shown.
            auto device = SdlAudioDevice::OpenLater();
            _audio = device.get();
            AudioDevice::Install(std::move(device));
            _ownsAudio = true;
        }
        _engine->SetRenderHook([this] { Present(); });
        const char* kept[] = {"the window", "a texture", "nowhere"};
        Log::Info("window: " + std::to_string(width) + "x" + std::to_string(height) + " drawn with " + RendererName() +
                  ", the last frame kept in " + kept[static_cast<int>(_retained->KeptIn())]);
    } catch (...) {
        _retained.reset();
        _scene.reset();
        _engine.reset();
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_window) SDL_DestroyWindow(_window);
        SDL_Quit();
        throw;
    }
}

SdlApp::~SdlApp() {
    QuitEngine();
    _engine.reset();
    if (_ownsAudio) AudioDevice::Reset();  // the mixer closes before SDL does
    _retained.reset();
    _scene.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    SDL_Quit();
}

TextRenderer& SdlApp::Text() { return _scene->Text(); }

double SdlApp::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlApp::QuitEngine() {
    if (_engineQuit || !_engine) return;
    _engineQuit = true;
    _engine->Quit();
}

void SdlApp::UpdateSizes() {
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(_renderer, &pixelWidth, &pixelHeight) != 0) {
        pixelWidth = windowWidth;
        pixelHeight = windowHeight;
    }
    _events->SetSizes(windowWidth, windowHeight, pixelWidth, pixelHeight);
    ApplicationState& app = _engine->App();
    app.screenWidth = std::max(1, pixelWidth);
    app.screenHeight = std::max(1, pixelHeight);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(_window)), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        app.dpi = ddpi * static_cast<float>(pixelWidth) / static_cast<float>(std::max(1, windowWidth));
}

void SdlApp::SetPaused(bool paused) {
    _engine->SetPaused(paused);
    AudioDevice::Current().Suspend(paused);
    _lastFrame = -1;  // the time spent away is not a frame the game sees
}

void SdlApp::HandleEvent(const SDL_Event& event) {
    bool wasPaused = _hidden || (_unfocused && !_options.runInBackground);
    switch (event.type) {
        case SDL_QUIT: _quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: _hidden = true; break;
        case SDL_APP_DIDENTERFOREGROUND: _hidden = false; break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: _unfocused = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: _unfocused = false; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: _hidden = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    _hidden = false;
                    _resized = true;
                    _retained->Invalidate();  // the window's pixels may have been made anew
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateSizes();
                    _resized = true;  // the layout follows the new size in a frame of its own
                    _retained->Invalidate();
                    break;
                case SDL_WINDOWEVENT_EXPOSED: _redraw = true; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullscreen();
            break;
        case SDL_RENDER_TARGETS_RESET:
            _scene->InvalidateBackground();
            _retained->Invalidate();
            _redraw = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            _scene->DeviceReset();
            _retained->DeviceReset();
            _redraw = true;
            break;
        default: break;
    }
    bool paused = _hidden || (_unfocused && !_options.runInBackground);
    if (paused != wasPaused) SetPaused(paused);
    if (auto input = _events->Translate(event)) _engine->GetInput().Push(*input);
}

bool SdlApp::Frame(double longestWait) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (_engine->App().quitRequested) _quit = true;
    if (_quit) return false;

    // A window that lost the focus before its first frame still shows the game, not the backdrop.
    if (_hidden || (_unfocused && !_options.runInBackground && _firstFrameSeconds >= 0)) {
        // Nothing moves while paused: show the last frame again when the window asks for it, and
        // otherwise sleep until something happens.
        if (_redraw && !_hidden) Present();
        _redraw = false;
        const int waitMs = static_cast<int>(std::min<double>(IDLE_WAIT_MS, longestWait * 1000));
        if (!_options.pacedByHost && SDL_WaitEventTimeout(&event, waitMs)) HandleEvent(event);
        return !_quit;
    }

    const int fps = _engine->App().targetFrameRate > 0 ? _engine->App().targetFrameRate : 60;
    const double period = 1.0 / fps;
    double now = Now();
    // Drawing on demand: a frame runs when the engine asked for one (input, motion, a due
    // timer) or the window needs it; otherwise the loop sleeps in the event wait until the
    // engine's next deadline or an event, whichever comes first.
    double in = _lastFrame < 0 ? 0 : _engine->NextFrameIn();
    if (in > 0 && !_resized) {
        if (_redraw) Present();  // uncovered: the last frame again, nothing to simulate
        _redraw = false;
        double wait = std::min(longestWait, _lastFrame + in - now);
        // The sound output closes once the game has been quiet a while; until then the loop
        // wakes to let it.
        if (_audio && &AudioDevice::Current() == _audio) wait = std::min(wait, _audio->RestWhenQuiet(now));
        // A host that paces the loop (a browser's animation frames) calls again soon: a frame
        // not yet due is skipped instead of waited for.
        if (_options.pacedByHost) {
            if (_lastFrame + in > now) return !_quit;
        } else if (wait > 0) {
            bool woken = wait >= MAX_WAIT_SECONDS ? SDL_WaitEvent(&event) != 0
                                                  : SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(wait * 1000))) != 0;
            if (woken) HandleEvent(event);
            if (!woken && Now() < _lastFrame + in) return !_quit;
            if (woken && _engine->NextFrameIn() > 0 && !_resized) return !_quit;  // an event that asks for nothing
        }
    }

    now = Now();
    float dt = static_cast<float>(period);
    if (_lastFrame >= 0) {
        double gap = now - _lastFrame;
        if (_waited && gap > 2 * period) {
            // The engine's clock catches up on the time it slept through in a step of its own, not
            // drawn, so timers keep true time and what this frame starts sees one ordinary step.
            _engine->CatchUp(static_cast<float>(gap - period));
        } else {
            dt = std::clamp(static_cast<float>(gap), 0.0f, LONGEST_STEP);
        }
    }
    _lastFrame = now;
    _redraw = _resized = false;
    _engine->Tick(dt);  // the render hook draws and presents
    _waited = _engine->NextFrameIn() > 0;
    if (_waited) {
        _nextFrame = 0;
        _retained->ReleaseScratch();  // at rest the game holds no more than its kept frame
        TrimHeap();
        return !_quit && !_engine->App().quitRequested;
    }

    // Animating: sleep out the rest of the frame (where the renderer waits for the display's
    // refresh, presenting has done that already). The schedule advances by whole periods, so the
    // rate holds on average even though a sleep is only as fine as a millisecond; after a slow
    // frame it starts afresh rather than rushing to catch up.
    if (_nextFrame <= 0 || now - _nextFrame > period) _nextFrame = now;
    _nextFrame += period;
    double wait = _nextFrame - Now();
    if (wait > 0.001 && !_options.pacedByHost) SDL_Delay(static_cast<Uint32>(wait * 1000));
    return !_quit && !_engine->App().quitRequested;
}

void SdlApp::TrimHeap() {
    // Loading a screen and the first frames (a software GL driver compiles its drawing code then)
    // leave freed memory in the middle of the heap, which stays resident until handed back.
    const double now = Now();
    if (_lastTrim >= 0 && now - _lastTrim < TRIM_INTERVAL) return;
    _lastTrim = now;
    ++_heapTrims;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

int SdlApp::Run() {
    while (Frame()) {
    }
    QuitEngine();
    return 0;
}

void SdlApp::RunFor(double seconds) {
    double end = Now() + seconds;
    for (double now = Now(); now < end && Frame(end - now); now = Now()) {
    }
}

void SdlApp::Draw() {
    _retained->Render(*_scene, GetScene(), SceneRenderer::ChooseCamera(), _engine->App().screenWidth, _engine->App().screenHeight);
}

void SdlApp::PresentBackdrop() {
    _retained->Invalidate();  // the window no longer holds the last frame
    _scene->RenderBackdrop();
    SDL_RenderPresent(_renderer);
    ++_presented;
    if (_backdropSeconds < 0) _backdropSeconds = Now() - _start;
}

void SdlApp::Present() {
    Draw();
    SDL_RenderPresent(_renderer);
    ++_presented;
    if (_firstFrameSeconds < 0) {
        _firstFrameSeconds = Now() - _start;
        Log::Info("window: first frame after " + std::to_string(static_cast<int>(_firstFrameSeconds * 1000)) + " ms");
        if (_firstFrameHook) std::exchange(_firstFrameHook, nullptr)();
        if (_audio && &AudioDevice::Current() == _audio) _audio->FinishOpening();
    }
}

void SdlApp::ToggleFullscreen() {
    if (!_coversDisplay && !NativeWindow::HasWindowManager(_window)) {
        // SDL would take the request as granted and draw for the display's size in the window
        // as it stands. With no window manager the window can simply be moved over the display.
        SDL_Rect display{};
        if (!IsFullscreen() && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &display) == 0) {
            SDL_GetWindowPosition(_window, &_windowedRect[0], &_windowedRect[1]);
            SDL_GetWindowSize(_window, &_windowedRect[2], &_windowedRect[3]);
            SDL_SetWindowPosition(_window, display.x, display.y);
            SDL_SetWindowSize(_window, display.w, display.h);
            _coversDisplay = true;
        }
    } else if (_coversDisplay) {
        SDL_SetWindowSize(_window, _windowedRect[2], _windowedRect[3]);
        SDL_SetWindowPosition(_window, _windowedRect[0], _windowedRect[1]);
        _coversDisplay = false;
    } else {
        SDL_SetWindowFullscreen(_window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    UpdateSizes();
    _redraw = true;
}

bool SdlApp::IsFullscreen() const { return _coversDisplay || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlApp::WindowSize(int& width, int& height) const {
    if (!NativeWindow::Size(_window, width, height)) SDL_GetWindowSize(_window, &width, &height);
}

bool SdlApp::DrawsWithGl() const {
    using Renderer = SdlAppOptions::Renderer;
    switch (_options.renderer) {
        case Renderer::Hardware: return true;
        case Renderer::Software: return false;
        case Renderer::Automatic: break;
    }
    // A renderer asked for by name is SDL's to find; otherwise GL only on a graphics device.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return (named && *named) || GraphicsDevices::Present();
}

std::string SdlApp::RendererName() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(_renderer, &info) == 0 && info.name ? info.name : "unknown";
}

bool SdlApp::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // What a presented buffer holds afterwards is up to the driver, so draw the frame once more
    // and read it before presenting.
    UpdateSizes();
    width = _engine->App().screenWidth;
    height = _engine->App().screenHeight;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    Draw();
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
    SDL_RenderPresent(_renderer);
    if (!ok) Log::Error(std::string("window: cannot read the frame back: ") + SDL_GetError());
    return ok;
}
