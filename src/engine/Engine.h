// The frame loop. Tick(dt) runs one frame in a fixed order:
//   input → Start (components new since last frame) → Update → routines → tweens → LateUpdate
//   → sweep of destroyed objects → commit of the preferences changed in the frame → render hook.
// An exception escaping a hook, routine, tween callback or loader callback is logged with its
// message and the frame goes on. One engine is current at a time (the running game, or a test's).
#pragma once

#include <functional>
#include <memory>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

class TweenManager;
class FileLoader;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; asserts there is one.
    static Engine& Current();
    static bool HasCurrent();

    void Tick(float dt);
    /// Pause or resume from the platform (focus loss, minimising): OnApplicationPause to every
    /// component; a pause then commits the preferences.
    void SetPaused(bool paused);
    /// OnApplicationQuit to every component, then the scene is torn down and the preferences committed.
    void Quit();

    Scene& GetScene() { return *_scene; }
    const FrameTime& GetTime() const { return _time; }
    void SetTimeScale(float scale) { _time.timeScale = scale; }
    InputState& GetInput() { return _input; }
    ApplicationState& App() { return _app; }
    RoutineScheduler& Routines() { return _routines; }
    TweenManager& Tweens() { return *_tweens; }
    FileLoader& Files() { return *_files; }
    /// Drawn after each frame by the backend; none in plain tests.
    void SetRenderHook(std::function<void()> hook) { _render = std::move(hook); }

    /// Runs fn, logging (not propagating) what it throws; `what` names the hook in the log line.
    static void Guard(const char* what, const std::function<void()>& fn);

private:
    void ForEachComponent(const std::function<void(Component&)>& fn, const char* what);

    FrameTime _time;
    InputState _input;
    ApplicationState _app;
    RoutineScheduler _routines;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<FileLoader> _files;
    std::unique_ptr<Scene> _scene;  // last member: torn down first, while the rest still exists
    std::function<void()> _render;
    Engine* _previous = nullptr;
};
