// Routines: waits resume in the right frame, nested routines, stopping, and the host's lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineTest.h"
#include "engine/Scene.h"

namespace {
// Adds nothing to Component, since starting routines comes from there; a type of its own lets a
// test find and destroy just this component.
class Host : public Component {};

class RoutineTest : public EngineTest {
protected:
    // Initialised after the EngineTest base, so the scene already exists. One frame is 0.01 s here
    // unless a test sets another step, so Step(0.03) runs three frames.
    Host* host = GetScene().CreateNode("host")->AddComponent<Host>();
    long long Frame() const { return Time::FrameCount(); }
};

/// Counts the frames it is resumed in, for ever.
Routine CountFrames(int& n) {
    // Has no end of its own and runs until it is stopped or its host goes, so n must live that
    // long. The wait comes before the count, so the frame it starts in is not counted.
    for (;;) {
        co_await NextFrame{};
        ++n;
    }
}

/// Counts how many of its locals are alive, so a destroyed frame shows.
struct Alive {
    // Points to a counter outside the coroutine, which can still be read once the coroutine's
    // locals are gone.
    int* count;
    explicit Alive(int* c) : count(c) { ++*count; }
    ~Alive() { --*count; }
};
}  // namespace

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    std::vector<long long> seen;
    // The lambda captures nothing and takes what it needs as parameters, here and in the tests
    // below. The lambda object dies at the end of this statement while the coroutine lives on, so
    // captures would dangle; parameters are kept in the coroutine's own frame.
    host->StartRoutine([](std::vector<long long>& s) -> Routine {
        s.push_back(Time::FrameCount());
        co_await NextFrame{};
        s.push_back(Time::FrameCount());
        co_await NextFrame{};
        s.push_back(Time::FrameCount());
    }(seen));
    // No frame has run yet, so only the part before the first wait has happened, in frame 0.
    EXPECT_EQ(seen, (std::vector<long long>{0}));
    App().Frame();
    App().Frame();
    App().Frame();
    EXPECT_EQ(seen, (std::vector<long long>{0, 1, 2}));
}

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFirstFrameAtOrAfterTheWait) {
    struct Case {
        double wait;
        float step;
        long long frame;  // frame in which the routine resumes
    };
    // With a step of 0.03, 16 frames give 0.48 and 17 give 0.51, so the wait ends in frame 17. A
    // wait of zero still takes one frame. As a float, 0.01 is slightly below 0.01, so 50 steps
    // fall just short of 0.5; expecting frame 50 rather than 51 checks that such rounding costs no
    // extra frame.
    for (Case c : {Case{0.5, 0.01f, 50}, Case{0.5, 0.03f, 17}, Case{0.0, 0.01f, 1}, Case{2.25, 0.01f, 225}, Case{1.0, 1.0f / 60, 60}}) {
        SCOPED_TRACE(testing::Message() << "wait " << c.wait << " step " << c.step);
        // A new app per case, so frames count from zero again with the step of that case.
        HeadlessApp app;
        app.SetFrameStep(c.step);
        auto* h = app.GetScene().CreateNode("h")->AddComponent<Host>();
        long long resumed = -1;
        h->StartRoutine([](double w, long long& out) -> Routine {
            co_await WaitForSeconds{w};
            out = Time::FrameCount();
        }(c.wait, resumed));
        // The limit keeps a routine that never resumes from hanging the test; the longest case
        // needs 225 frames. Frame 0 is a real frame, hence -1 for "not yet".
        for (int i = 0; i < 400 && resumed < 0; ++i) app.Frame();
        EXPECT_EQ(resumed, c.frame);
    }
}

TEST_F(RoutineTest, WaitForSecondsFollowsTimeScaleAndRealtimeDoesNot) {
    App().GetEngine().SetTimeScale(0.5f);
    long long scaled = -1, real = -1;
    host->StartRoutine([](long long& out) -> Routine {
        co_await WaitForSeconds{0.5};
        out = Time::FrameCount();
    }(scaled));
    host->StartRoutine([](long long& out) -> Routine {
        co_await WaitForSecondsRealtime{0.5};
        out = Time::FrameCount();
    }(real));
    // Runs 100 frames. At half speed each adds 0.005 s of scaled time, so 0.5 s takes all 100,
    // while real time gets there in 50.
    App().Step(1.0);
    EXPECT_EQ(scaled, 100);
    EXPECT_EQ(real, 50);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerLaterFrame) {
    int checks = 0;
    // Already true at the start, so only the rule that the first check waits for the next frame
    // can delay the routine.
    bool open = true;
    long long resumed = -1;
    host->StartRoutine([](int& n, bool& o, long long& out) -> Routine {
        // Capturing by reference is fine inside the coroutine: its parameters stay in its frame
        // while it waits.
        co_await WaitUntil{[&] {
            ++n;
            return o;
        }};
        out = Time::FrameCount();
    }(checks, open, resumed));
    EXPECT_EQ(checks, 0) << "not checked in the frame it began";
    App().Frame();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(resumed, 1);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    std::vector<std::string> trace;
    auto child = [](std::vector<std::string>& t) -> Routine {
        t.push_back("child begins " + std::to_string(Time::FrameCount()));
        co_await WaitForSeconds{0.02};
        t.push_back("child ends " + std::to_string(Time::FrameCount()));
    };
    host->StartRoutine([](std::vector<std::string>& t, auto makeChild) -> Routine {
        t.push_back("parent begins");
        // The child starts in the same frame as the await, and the parent goes on in the very
        // frame the child ends, 2, so nesting costs no frame.
        co_await makeChild(t);
        t.push_back("parent goes on " + std::to_string(Time::FrameCount()));
        co_await NextFrame{};
        t.push_back("parent ends " + std::to_string(Time::FrameCount()));
    }(trace, child));
    App().Step(0.05);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent begins", "child begins 0", "child ends 2", "parent goes on 2", "parent ends 3"}));
}

TEST_F(RoutineTest, ChildFailureReachesTheParent) {
    std::string caught;
    host->StartRoutine([](std::string& out) -> Routine {
        try {
            // The child waits before it throws, so the error has to travel through a later resume
            // in frame 1 and not simply out of the first call.
            co_await []() -> Routine {
                co_await NextFrame{};
                throw std::runtime_error("file missing");
            }();
        } catch (const std::exception& e) {
            out = e.what();
        }
    }(caught));
    App().Frame();
    EXPECT_EQ(caught, "file missing");
}

TEST_F(RoutineTest, AnUncaughtFailureIsLoggedAndEndsOnlyThatRoutine) {
    int after = 0;
    host->StartRoutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("level 12 is broken");
    }());
    // Started after the failing routine and so resumed after it in the same frame; a count of 3
    // shows that the failure did not cut that frame short.
    host->StartRoutine(CountFrames(after));
    App().Step(0.03);
    EXPECT_EQ(log.Count(LogLevel::Error, "level 12 is broken"), 1);
    EXPECT_EQ(after, 3);
}

TEST_F(RoutineTest, AWaitConditionThatThrowsEndsOnlyItsRoutineWhateverItThrows) {
    struct Case {
        const char* what;
        std::function<bool()> condition;
        const char* logged;
    };
    // Only the first throws a std::exception, whose text can be logged; an int and a plain string
    // have none to ask for, so they are reported as unknown.
    for (const Case& c : {Case{"std", [] () -> bool { throw std::runtime_error("no board"); }, "wait condition failed: no board"},
                          Case{"int", [] () -> bool { throw 42; }, "wait condition failed: an unknown error"},
                          Case{"string", [] () -> bool { throw "text"; }, "wait condition failed: an unknown error"}}) {
        SCOPED_TRACE(c.what);
        LogCapture caseLog;
        int alive = 0, after = 0, others = 0;
        host->StartRoutine([](int& a, int& n, std::function<bool()> condition) -> Routine {
            Alive guard(&a);
            WaitUntil until{std::move(condition)};
            co_await std::move(until);
            ++n;
        }(alive, after, c.condition));
        auto other = host->StartRoutine(CountFrames(others));
        App().Step(0.03);
        EXPECT_EQ(caseLog.Count(LogLevel::Error, c.logged), 1);
        EXPECT_EQ(alive, 0) << "the failed routine is ended and its frame freed";
        EXPECT_EQ(after, 0);
        EXPECT_EQ(others, 3) << "the frame and the other routines go on";
        // The host outlives this pass of the loop but the counter does not, so the routine must be
        // stopped before its reference dangles.
        other.Stop();
    }
}

TEST_F(RoutineTest, ARoutineTiedToALifetimeNeverResumesOnceItEnds) {
    // On the heap so that the test can end it at a chosen moment while the host lives on.
    auto owner = std::make_unique<Lifetime>();
    int alive = 0, steps = 0, untied = 0;
    auto handle = host->StartRoutine([](int& a, int& s) -> Routine {
        Alive guard(&a);
        for (;;) {
            co_await WaitForSeconds{0.01};
            ++s;
        }
    }(alive, steps), *owner);
    host->StartRoutine(CountFrames(untied));
    App().Step(0.02);
    EXPECT_EQ(steps, 2);
    owner.reset();  // the owner goes between frames, as a reset singleton does
    App().Step(0.05);
    EXPECT_EQ(steps, 2) << "never resumed after its owner went";
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(handle.IsRunning());
    // Two frames before the owner went and five after.
    EXPECT_EQ(untied, 7) << "routines of the same host not tied to it go on";
}

TEST_F(RoutineTest, EndingALifetimeEndsWhatWasTiedSoFarButNotWhatIsTiedAfter) {
    Lifetime owner;
    int first = 0, second = 0;
    host->StartRoutine(CountFrames(first), owner);
    App().Frame();
    // End() leaves the object usable: the first routine stays at the one frame it had, and the
    // second, tied afterwards, gets all three.
    owner.End();
    host->StartRoutine(CountFrames(second), owner);
    App().Step(0.03);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumesAndFreesItsLocals) {
    int alive = 0, steps = 0;
    auto handle = host->StartRoutine([](int& a, int& s) -> Routine {
        Alive guard(&a);
        for (;;) {
            co_await NextFrame{};
            ++s;
        }
    }(alive, steps));
    App().Frame();
    // The guard sits in the suspended coroutine, so one alive means its frame still exists.
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(handle.IsRunning());
    handle.Stop();
    EXPECT_EQ(alive, 0) << "the coroutine frame is destroyed at once";
    EXPECT_FALSE(handle.IsRunning());
    App().Step(0.05);
    EXPECT_EQ(steps, 1);
    handle.Stop();  // stopping twice is harmless
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    int alive = 0;
    // The routine needs its own handle, which StartRoutine returns only after running it to its
    // first wait. Sharing the handle lets it be filled in by then, so the routine may touch it
    // only after that wait.
    auto handle = std::make_shared<RoutineHandle>();
    *handle = host->StartRoutine([](int& a, std::shared_ptr<RoutineHandle> self) -> Routine {
        Alive guard(&a);
        co_await NextFrame{};
        self->Stop();
        // C++ does not allow a running coroutine to be destroyed, so after stopping itself it
        // still reaches this wait; it can be freed only once suspended here.
        co_await NextFrame{};
        ADD_FAILURE() << "resumed after stopping itself";
    }(alive, handle));
    App().Step(0.05);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(handle->IsRunning());
}

TEST_F(RoutineTest, DestroyedOrDeactivatedHostEndsItsRoutines) {
    struct Case {
        const char* what;
        std::function<void(Scene&, Node&)> end;
    };
    for (const Case& c : {Case{"destroyed", [](Scene& s, Node& n) { s.Destroy(&n); }},
                          Case{"deactivated", [](Scene&, Node& n) { n.SetActive(false); }},
                          Case{"component destroyed", [](Scene& s, Node& n) { s.Destroy(n.GetComponent<Host>()); }}}) {
        SCOPED_TRACE(c.what);
        // A node of its own for each case, since the case destroys or deactivates it.
        Node* node = GetScene().CreateNode(c.what);
        auto* h = node->AddComponent<Host>();
        int alive = 0, steps = 0;
        h->StartRoutine([](int& a, int& s) -> Routine {
            Alive guard(&a);
            for (;;) {
                co_await WaitForSeconds{0.01};
                ++s;
            }
        }(alive, steps));
        App().Frame();
        EXPECT_EQ(steps, 1);
        c.end(GetScene(), *node);
        // The locals are checked only after these frames, so this test does not settle whether
        // they go at once or in the next frame.
        App().Step(0.05);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(alive, 0);
    }
}

TEST_F(RoutineTest, DisablingTheHostComponentKeepsItsRoutinesRunning) {
    int steps = 0;
    host->StartRoutine([](int& s) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++s;
        }
    }(steps));
    // Unlike deactivating the node, which ends its routines in the test above, this only switches
    // off the component.
    host->SetEnabled(false);
    App().Step(0.03);
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderAndNewOnesWaitForTheNextFrame) {
    std::vector<std::string> order;
    host->StartRoutine([](std::vector<std::string>& o, Host* h) -> Routine {
        co_await NextFrame{};
        o.push_back("first");
        // Started while the routines of this frame are being resumed. Its first part runs on the
        // spot, before "second", but its wait is not met in the same pass.
        h->StartRoutine([](std::vector<std::string>& o2) -> Routine {
            o2.push_back("spawned runs at once");
            co_await NextFrame{};
            o2.push_back("spawned next frame");
        }(o));
    }(order, host));
    host->StartRoutine([](std::vector<std::string>& o) -> Routine {
        co_await NextFrame{};
        o.push_back("second");
    }(order));
    App().Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "spawned runs at once", "second"}));
    App().Frame();
    EXPECT_EQ(order.back(), "spawned next frame");
}

TEST_F(RoutineTest, AnInactiveHostCannotStartARoutine) {
    Node* n = GetScene().CreateNode("off");
    auto* h = n->AddComponent<Host>();
    n->SetActive(false);
    bool ran = false;
    // Calling the lambda only creates the coroutine; its body does not begin until the host starts
    // it, so a refused start leaves ran false.
    auto handle = h->StartRoutine([](bool& r) -> Routine {
        r = true;
        co_return;
    }(ran));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Warning, "inactive"), 1);
}
