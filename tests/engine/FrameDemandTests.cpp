// Drawing on demand: what asks the engine for a frame and when (NextFrameIn), and the headless
// backend's Idle, which runs only the frames asked for, catching the clock up on the time slept.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/FileLoader.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace {
// Pairs NextFrameIn, the seconds until a frame is wanted, with Idle, which returns the number of
// frames it ran. An answer of 0 means a frame is wanted at once, and infinity that nothing is
// waiting for one. The tests start a tween, routine, file read or request, then read the demand or
// let the clock run and count frames. Host carries the routines, and Stopwatch records what its
// Update sees in each pass. Pending starts are run off first, since they would ask for a frame
// themselves.
constexpr double kNever = std::numeric_limits<double>::infinity();

class Host : public Component {};

/// Adds up the frame time in its Update, as a clock text does, and notes each frame's step.
class Stopwatch : public Component {
public:
    double seconds = 0;
    std::vector<float> steps;
    std::vector<bool> keyDown;
    void Update() override {
        seconds += Time::DeltaTime();
        steps.push_back(Time::DeltaTime());
        keyDown.push_back(Input::GetKeyDown(Key::H));
    }
};

struct Rig {
    HeadlessApp& app;
    Host& host;
};

class FrameDemandTest : public EngineTest {
protected:
    FrameDemandTest() {
        // The host member is initialised before this body runs, so this frame already includes it.
        // Without the frame, the still engine tested below would not be still.
        App().Frame();  // the host's Start
    }
    Engine& E() { return App().GetEngine(); }
    Host* host = GetScene().CreateNode("host")->AddComponent<Host>();
};
}  // namespace

TEST_F(FrameDemandTest, AStillEngineAsksForNoFrameAndIdlesWithoutRunningAny) {
    EXPECT_EQ(E().NextFrameIn(), kNever);
    EXPECT_EQ(E().FrameDemand(), "");
    long long before = Time::FrameCount();
    EXPECT_EQ(App().Idle(2.0), 0);
    EXPECT_EQ(Time::FrameCount(), before);
}

TEST_F(FrameDemandTest, EachSourceAsksForTheFrameItNeeds) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> make;
        double expected;  // seconds until the next frame is wanted
    };
    const std::vector<Case> cases = {
        {"a playing tween", [](Rig&) { Tweens::FromTo([](float) {}, 0, 1, 1); }, 0},
        {"a tween waiting out its delay", [](Rig&) { Tweens::FromTo([](float) {}, 0, 1, 1)->SetDelay(0.5f); }, 0.5},
        {"a paused tween", [](Rig&) { Tweens::FromTo([](float) {}, 0, 1, 1)->Pause(); }, kNever},
        {"an endless tween on a hidden node",
         [](Rig& r) {
             Node* hidden = r.app.GetScene().CreateNode("hidden");
             hidden->SetActive(false);
             // It has no end to reach and its node is hidden, so it gives no reason for a frame.
             Tweens::Scale(hidden, 2, 1)->SetLoops(-1, LoopType::Yoyo);
         },
         kNever},
        {"a tween with an end on a hidden node: its end may matter",
         [](Rig& r) {
             Node* hidden = r.app.GetScene().CreateNode("hidden");
             hidden->SetActive(false);
             Tweens::Scale(hidden, 2, 1);
         },
         0},
        {"a routine waiting a frame",
         [](Rig& r) { r.host.StartRoutine([]() -> Routine { co_await NextFrame{}; }()); }, 0},
        {"a routine polling a condition",
         [](Rig& r) { r.host.StartRoutine([]() -> Routine { co_await WaitUntil{[] { return false; }}; }()); }, 0},
        {"a routine waiting two seconds",
         [](Rig& r) { r.host.StartRoutine([]() -> Routine { co_await WaitForSeconds{2}; }()); }, 2},
        {"a game-time wait at half speed",
         [](Rig& r) {
             Time::SetTimeScale(0.5f);
             // Two seconds of game time at half speed last 2 / 0.5 = 4 seconds of real time, the
             // unit NextFrameIn answers in.
             r.host.StartRoutine([]() -> Routine { co_await WaitForSeconds{2}; }());
         },
         4},
        {"a game-time wait while time stands still",
         [](Rig& r) {
             Time::SetTimeScale(0);
             r.host.StartRoutine([]() -> Routine { co_await WaitForSeconds{2}; }());
         },
         kNever},
        {"a real-time wait while time stands still",
         [](Rig& r) {
             Time::SetTimeScale(0);
             // This wait ignores the time scale, so a scale of 0 leaves its 1.5 seconds as they
             // are.
             r.host.StartRoutine([]() -> Routine { co_await WaitForSecondsRealtime{1.5}; }());
         },
         1.5},
        {"a request", [](Rig& r) { r.app.GetEngine().RequestFrame(); }, 0},
        {"a request for later, the nearest of two",
         [](Rig& r) {
             r.app.GetEngine().RequestFrameIn(3);
             // Both calls reach the same engine, and the smaller of 3 and 1.25 counts, though it
             // came second.
             Application::RequestFrameIn(1.25);
         },
         1.25},
        {"a key pressed", [](Rig& r) { r.app.Push(InputEvent::KeyDown(Key::H)); }, 0},
        {"the mouse passing over with no button held",
         [](Rig& r) { r.app.Push(InputEvent::MouseMove({10, 10})); }, kNever},
        {"a component not started yet", [](Rig& r) { r.app.GetScene().CreateNode("new")->AddComponent<Host>(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new app for each case, so that a tween or request left by one cannot answer for the
        // next.
        HeadlessApp app;
        Host& h = *app.GetScene().CreateNode("host")->AddComponent<Host>();
        // Starts the host before the source is made; otherwise its pending start would give 0 in
        // every case.
        app.Frame();
        Rig rig{app, h};
        c.make(rig);
        // Infinity is compared exactly: the difference of two infinities is not a number, so a
        // tolerance has no meaning there.
        if (c.expected == kNever) EXPECT_EQ(app.GetEngine().NextFrameIn(), kNever);
        else EXPECT_NEAR(app.GetEngine().NextFrameIn(), c.expected, 1e-6);
    }
}

TEST_F(FrameDemandTest, ARequestHoldsForTheNextFrameOnly) {
    E().RequestFrameIn(0.5);
    App().Frame();
    EXPECT_EQ(E().NextFrameIn(), kNever) << "a hook that still wants frames asks again in each frame";
}

TEST_F(FrameDemandTest, AFileBeingReadKeepsFramesComingUntilItIsDone) {
    std::string path = TempDir() + "/level.dat";
    // The temporary stream is closed at the end of this statement, so the contents are written out
    // before the load begins.
    std::ofstream(path) << "{}";
    auto request = E().Files().Load(path);
    EXPECT_EQ(E().NextFrameIn(), 0);
    App().Frame();
    EXPECT_TRUE(request->done);
    EXPECT_EQ(E().NextFrameIn(), kNever);
}

TEST_F(FrameDemandTest, IdleRunsATimedWaitInTheOneFrameAtItsEnd) {
    double resumedAt = -1;
    // The target is a reference parameter, not a capture: the lambda is a temporary that is gone
    // when the routine resumes, while the routine keeps its parameters in its own frame.
    host->StartRoutine([](double& at) -> Routine {
        co_await WaitForSeconds{0.5};
        at = Time::Now();
    }(resumedAt));
    double start = Time::Now();
    EXPECT_EQ(App().Idle(2.0), 1);
    // The routine resumes on a whole frame, so it may be off by up to one frame step.
    EXPECT_NEAR(resumedAt - start, 0.5, App().FrameStep() + 1e-6);
}

TEST_F(FrameDemandTest, AnAnimationRunsEveryFrameThenTheEngineSleeps) {
    float value = 0;
    Tweens::FromTo([&value](float v) { value = v; }, 0, 1, 0.5f);
    int frames = App().Idle(2.0);
    EXPECT_EQ(value, 1);
    // Made in the last frame, it steps from the next: 50 frames at 100 a second, and one after
    // which it is known to be over.
    int expected = static_cast<int>(std::lround(0.5 / App().FrameStep()));
    EXPECT_GE(frames, expected);
    EXPECT_LE(frames, expected + 2);
    EXPECT_EQ(E().NextFrameIn(), kNever);
}

TEST_F(FrameDemandTest, TimeSleptIsCaughtUpApartSoTheNextFrameSeesOneStepAndItsInput) {
    auto* watch = GetScene().CreateNode("watch")->AddComponent<Stopwatch>();
    App().Frame();
    watch->seconds = 0;
    watch->steps.clear();
    watch->keyDown.clear();
    // No frame runs, but the three seconds are kept as a debt that the next Frame call pays first.
    EXPECT_EQ(App().Idle(3.0), 0);
    App().Push(InputEvent::KeyDown(Key::H));
    App().Frame();
    // Two passes: the catch-up with the time slept (and no input), then one ordinary frame.
    ASSERT_EQ(watch->steps.size(), 2u);
    EXPECT_NEAR(watch->steps[0], 3.0, 1e-4);
    EXPECT_FLOAT_EQ(watch->steps[1], App().FrameStep());
    EXPECT_EQ(watch->keyDown, (std::vector<bool>{false, true}));
    EXPECT_NEAR(watch->seconds, 3.0 + App().FrameStep(), 1e-4) << "a clock made of frame times keeps true time";
}

TEST_F(FrameDemandTest, APressFromBeforeTheSleepIsNotSeenAgainAfterIt) {
    auto* watch = GetScene().CreateNode("watch")->AddComponent<Stopwatch>();
    App().Frame();
    App().Push(InputEvent::KeyDown(Key::H));
    App().Frame();
    ASSERT_TRUE(watch->keyDown.back());
    watch->keyDown.clear();
    EXPECT_EQ(App().Idle(1.0), 0);
    E().RequestFrame();
    App().Frame();
    // Both passes, the catch-up and the ordinary frame, must read the key as not newly pressed,
    // although no release was sent.
    EXPECT_EQ(watch->keyDown, (std::vector<bool>{false, false}));
}
