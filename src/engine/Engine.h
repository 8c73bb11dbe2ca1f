// The frame loop. Tick(dt) runs one frame in a fixed order:
//   input → Start (components new since last frame) → Update → routines → tweens → LateUpdate
//   → sweep of destroyed objects → commit of the preferences changed in the frame → render hook.
// An exception escaping a hook, routine, tween callback or loader callback is logged with its
// message and the frame goes on. One engine is current at a time (the running game, or a test's).
//
// Frames run on demand: a window backend runs (and presents) a frame only when something asked
// for one, and otherwise sleeps in the platform's event wait. Asking is automatic for input,
// playing tweens and sequences, routines (each frame for NextFrame and WaitUntil, at its end for
// WaitForSeconds), components not yet started and files being read. A frame hook (Update,
// LateUpdate, a screen's OnUpdate) that changes the picture over time must ask itself, in every
// frame it runs: RequestFrame() while it moves, RequestFrameIn(s) for its next change (a clock
// whose text turns at the next second). A still game asks for nothing and costs nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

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

    void Tick(float dt) { Step(dt, false); }
    /// A frame that catches the engine's clock up on `dt` seconds the backend slept through: not
    /// drawn, and input queued meanwhile waits for the next frame, which then sees one ordinary
    /// step. So timers keep true time, and nothing started after the sleep jumps.
    void CatchUp(float dt) { Step(dt, true); }

    // -- drawing on demand
    /// Asks for the next frame at the frame rate. A request holds until the next frame starts.
    void RequestFrame() { _frameRequested = true; }
    /// Asks for a frame `seconds` of real time from now (or sooner); held until the next frame.
    void RequestFrameIn(double seconds);
    /// After a frame: seconds of real time from it until the next frame is wanted; 0 for the next
    /// frame at the frame rate, infinity when nothing waits (the backend then waits for events).
    double NextFrameIn() const;
    /// What keeps frames coming, for diagnostics ("a playing tween", "a routine", …; "" when idle).
    std::string FrameDemand() const;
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
    void Step(float dt, bool catchUp);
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
    bool _frameRequested = false;
    double _requestedAt = 0;  // unscaled time of the earliest frame asked for with RequestFrameIn
};
