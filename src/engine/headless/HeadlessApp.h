// The headless backend: an engine with no window and no audio device, driven by the caller with a
// fixed frame step. Tests, tools and benchmarks use it; it injects mouse and touch input at screen
// points (pixels, origin at the bottom left). A file asked for in one frame is read by the next,
// however fast the frames are stepped. Step runs every frame; Idle runs only those the engine asks
// for, as the window does when it draws on demand.
#pragma once

#include <memory>

#include "engine/Engine.h"

class HeadlessApp {
public:
    /// A headless engine at the given screen size, as the desktop (mouse) platform.
    explicit HeadlessApp(int width = 540, int height = 960);
    ~HeadlessApp();

    Engine& GetEngine() { return *_engine; }
    Scene& GetScene() { return _engine->GetScene(); }

    /// The fixed step: one frame at the target frame rate unless set.
    float FrameStep() const;
    void SetFrameStep(float seconds) { _step = seconds; }
    /// One frame (after catching up on time that Idle let pass without frames).
    void Frame();
    /// Lets `seconds` pass as the window does: only the frames the engine asks for run, each after
    /// the time slept before it is caught up; time left over is caught up by the next frame.
    /// Returns the frames run (0 for a still game).
    int Idle(double seconds);
    /// Frames of the fixed step until at least `seconds` have passed; returns the frames run.
    int Step(double seconds);
    /// Runs frames until `condition` holds or `maxSeconds` pass; returns whether it held.
    template <class Condition>
    bool StepUntil(Condition condition, double maxSeconds) {
        double end = _engine->GetTime().unscaledTime + maxSeconds;
        while (!condition()) {
            if (_engine->GetTime().unscaledTime >= end) return false;
            Frame();
        }
        return true;
    }

    // -- input, delivered in the next frame
    void Push(const InputEvent& e) { _engine->GetInput().Push(e); }
    /// Mouse press in one frame, release in the next.
    void Click(Vector2 screenPoint);
    /// Touch begins in one frame and ends in the next.
    void Tap(Vector2 screenPoint, int finger = 0);
    void Key(::Key key);

    void SetScreenSize(int width, int height);

private:
    std::unique_ptr<Engine> _engine;
    float _step = 0;
    double _slept = 0;  // time Idle let pass since the last frame
};
