#include "engine/headless/HeadlessApp.h"

#include <algorithm>

#include "engine/FileLoader.h"

HeadlessApp::HeadlessApp(int width, int height) : _engine(std::make_unique<Engine>()) {
    SetScreenSize(width, height);
    // Frames here run far faster than real time: a file asked for is read by the next frame.
    _engine->Files().SetWaitForRequests(true);
}

HeadlessApp::~HeadlessApp() {
    _engine->Quit();
    _engine.reset();
}

float HeadlessApp::FrameStep() const {
    if (_step > 0) return _step;
    int fps = _engine->App().targetFrameRate;
    return fps > 0 ? 1.0f / static_cast<float>(fps) : 1.0f / 60.0f;
}

void HeadlessApp::Frame() {
    if (_slept > 0) _engine->CatchUp(static_cast<float>(_slept));
    _slept = 0;
    _engine->Tick(FrameStep());
}

int HeadlessApp::Idle(double seconds) {
    const double step = FrameStep();
    int frames = 0;
    for (double left = seconds;;) {
        // The next frame comes one step after the last one while something moves, else when due.
        double wait = std::max(0.0, std::max(_engine->NextFrameIn(), step) - step - _slept);
        if (wait + step > left + 1e-9) {
            _slept += left;
            return frames;
        }
        _slept += wait;
        left -= wait + step;
        Frame();
        ++frames;
    }
}

int HeadlessApp::Step(double seconds) {
    // Counted in frames, not summed floats, so Step(0.5) at 100 frames per second is 50 frames.
    double step = FrameStep();
    // The step is a float (0.01f is a hair under 0.01), so whole frames are found with a tolerance.
    int frames = static_cast<int>(seconds / step + 0.5);
    if (frames * step + 1e-6 < seconds) ++frames;
    for (int i = 0; i < frames; ++i) Frame();
    return frames;
}

void HeadlessApp::Click(Vector2 p) {
    Push(InputEvent::MouseMove(p));
    Push(InputEvent::MouseDown(p));
    Frame();
    Push(InputEvent::MouseUp(p));
    Frame();
}

void HeadlessApp::Tap(Vector2 p, int finger) {
    Push(InputEvent::TouchDown(p, finger));
    Frame();
    Push(InputEvent::TouchUp(p, finger));
    Frame();
}

void HeadlessApp::Key(::Key key) {
    Push(InputEvent::KeyDown(key));
    Frame();
    Push(InputEvent::KeyUp(key));
    Frame();
}

void HeadlessApp::SetScreenSize(int width, int height) {
    _engine->App().screenWidth = width;
    _engine->App().screenHeight = height;
}
