#include "engine/Engine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/Assert.h"
#include "engine/FileLoader.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Tween.h"

namespace {
Engine* g_current = nullptr;
constexpr double kNever = std::numeric_limits<double>::infinity();
}

Engine::Engine()
    : _tweens(std::make_unique<TweenManager>()), _files(std::make_unique<FileLoader>()), _scene(std::make_unique<Scene>()),
      _requestedAt(kNever) {
    _previous = g_current;
    g_current = this;
}

Engine::~Engine() {
    _scene->Clear();
    _routines.StopAll();
    _tweens->KillAll();
    _scene.reset();
    g_current = _previous;
}

Engine& Engine::Current() {
    PAGODA_ASSERT(g_current, "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::Guard(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        Log::Failure(std::string(what) + " failed");
    }
}

void Engine::ForEachComponent(const std::function<void(Component&)>& fn, const char* what) {
    // A snapshot of the count: components added during the pass wait for the next frame; those
    // marked for destruction are skipped (their hooks do not run again).
    auto& all = _scene->AllComponents();
    std::size_t count = all.size();
    for (std::size_t i = 0; i < count && i < all.size(); ++i) {
        Component* c = all[i];
        if (c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        Guard(what, [&] { fn(*c); });
    }
}

void Engine::Step(float dt, bool catchUp) {
    _time.unscaledDeltaTime = dt;
    _time.deltaTime = dt * _time.timeScale;
    _time.unscaledTime += dt;
    _time.time += _time.deltaTime;
    ++_time.frameCount;
    // This frame answers what was asked for before it; hooks ask again for the frames after.
    _frameRequested = false;
    _requestedAt = kNever;

    _input.BeginFrame(!catchUp);
    _files->Publish();

    // Start runs in the frame after a component woke, for all such components before any Update.
    std::vector<Ref<Component>> starting;
    for (Component* c : _scene->AllComponents())
        if (!c->_started && c->IsActiveAndEnabled() && !c->IsDestroying()) starting.emplace_back(c);
    for (auto& ref : starting)
        if (Component* c = ref.Live(); c && !c->_started && c->IsActiveAndEnabled()) {
            c->_started = true;
            Guard("Start", [&] { c->Start(); });
        }

    ForEachComponent([](Component& c) { if (c._started) c.Update(); }, "Update");
    _routines.ResumeAll(_time.frameCount);
    _tweens->Advance(_time);
    ForEachComponent([](Component& c) { if (c._started) c.LateUpdate(); }, "LateUpdate");
    _scene->SweepDestroyed();
    // Whatever the frame stored reaches the file once, now: a frame that wins a level, counts a
    // mission and changes the day costs one rewrite, and all of it survives a crash or none.
    PreferenceStore::CommitCurrent();
    if (_render && !catchUp) Guard("render", _render);
}

void Engine::RequestFrameIn(double seconds) {
    if (!(seconds > 0)) {  // also NaN: asking for nothing sensible asks for the next frame
        _frameRequested = true;
        return;
    }
    _requestedAt = std::min(_requestedAt, _time.unscaledTime + seconds);
}

double Engine::NextFrameIn() const {
    if (_frameRequested || _input.HasPending() || _files->Busy()) return 0;
    double in = _requestedAt - _time.unscaledTime;
    in = std::min(in, _routines.NextResumeIn(_time));
    in = std::min(in, _tweens->NextStepIn(_time));
    return std::max(0.0, in);
}

std::string Engine::FrameDemand() const {
    if (_frameRequested) return "a frame was asked for";
    if (_input.HasPending()) return "input is waiting";
    if (_files->Busy()) return "a file is being read";
    if (_routines.NextResumeIn(_time) == 0) return "a routine waits for a frame";
    if (_tweens->NextStepIn(_time) == 0) return "a tween is playing";
    if (NextFrameIn() < kNever) return "a frame is due later";
    return "";
}

void Engine::SetPaused(bool paused) {
    if (_app.paused == paused) return;
    _app.paused = paused;
    for (Component* c : std::vector<Component*>(_scene->AllComponents()))
        if (c->_awoken && !c->IsDestroying()) Guard("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    // A paused game may be killed by the platform without another frame.
    if (paused) PreferenceStore::CommitCurrent();
}

void Engine::Quit() {
    for (Component* c : std::vector<Component*>(_scene->AllComponents()))
        if (c->_awoken && !c->IsDestroying()) Guard("OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    _scene->Clear();
    PreferenceStore::CommitCurrent();
    _app.quitRequested = true;
}

const FrameTime& Time::Frame() { return Engine::Current().GetTime(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
const InputState& Input::State() { return Engine::Current().GetInput(); }
ApplicationState& Application::State() { return Engine::Current().App(); }
void Application::RequestFrame() { Engine::Current().RequestFrame(); }
void Application::RequestFrameIn(double seconds) { Engine::Current().RequestFrameIn(seconds); }
