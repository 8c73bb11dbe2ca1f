// Tweens and sequences: exact frame timing at 100 frames per second, eases, delays, loops,
// killing (by hand, by target, by the target dying), restart and pause, sequence timelines,
// guarded callbacks, and shakes that leave the game's random stream alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"

namespace {

/// Runs a job in its next Update: a tween made there is made mid-frame, before tweens step.
class Maker : public Component {
public:
    // Left empty except when a test sets it; an empty job makes Update do nothing.
    std::function<void()> job;
    void Update() override {
        // The field is emptied before the call, so a job runs once even if it throws, and a job
        // that sets a new one does not have it wiped afterwards.
        if (auto f = std::exchange(job, nullptr)) f();
    }
};

// Counts frames that got as far as LateUpdate, which shows whether a failure in a tween callback
// cut the frame short.
class LateCounter : public Component {
public:
    int lateUpdates = 0;
    void LateUpdate() override { ++lateUpdates; }
};

class TweenTest : public EngineTest {
protected:
    // Shared by the tweens that Linear makes. Tests that run several cases set it back to 0 first,
    // because a new tween starts from whatever it holds.
    float value = 0;

    /// value → end, linearly, so positions in time are easy to check.
    TweenPtr Linear(float end, float duration) {
        // The getter and setter use the fixture's field directly, so a test can change the value
        // from outside while the tween waits, and the tween will see it.
        auto t = Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
        t->SetEase(Ease::Linear);
        return t;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) App().Frame();
    }
    /// Frames until `done` holds (at most `limit`); returns how many ran.
    int FramesUntil(const std::function<bool()>& done, int limit = 2000) {
        int n = 0;
        // The condition is tested before each frame, so the result is 0 if it already holds. A
        // result equal to the limit means it may never have come true, which the exact comparisons
        // in the tests catch.
        while (!done() && n < limit) {
            App().Frame();
            ++n;
        }
        return n;
    }
    TweenManager& Manager() { return App().GetEngine().Tweens(); }
    double Now() { return App().GetEngine().GetTime().time; }
};

}  // namespace

// [SECTION] Timing

TEST_F(TweenTest, OneSecondTweenEndsExactlyOnItsEndValueInTheHundredthFrameAfterItWasMade) {
    Frames(3);  // not at time zero: the count is from the frame it was made in
    double t0 = Now();
    int completions = 0;
    double completedAt = -1;
    auto t = Linear(10, 1);
    t->OnComplete([&] {
        ++completions;
        completedAt = Now();
    });

    Frames(50);
    EXPECT_NEAR(value, 5.0f, 1e-4) << "halfway in time is halfway in value for a linear ease";
    // Frame 99 stands at 0.99 s. Rounding in a hundred added steps must neither finish the tween
    // here nor push the end into frame 101.
    Frames(49);
    EXPECT_FALSE(t->IsComplete());
    EXPECT_LT(value, 10.0f);
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 10.0f) << "the last step lands exactly on the end value";
    EXPECT_NEAR(completedAt, t0 + 1.0, 1e-6);
    EXPECT_FALSE(t->IsActive()) << "a completed tween is killed by default";
    // The tween is inactive at once on completion; the manager's count is read one frame later.
    Frames(1);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenMadeDuringAFrameTakesItsFirstStepInTheNextOne) {
    auto* maker = GetScene().CreateNode("maker")->AddComponent<Maker>();
    TweenPtr t;
    // Update comes before the tweens step, so this tween already exists when the same frame's step
    // runs and still has to sit it out.
    maker->job = [&] { t = Linear(10, 1); };
    Frames(1);
    // Stops the test if the job did not run, since the pointer is used further down.
    ASSERT_TRUE(t);
    EXPECT_EQ(value, 0.0f) << "no step in the frame it was made";
    Frames(1);
    EXPECT_NEAR(value, 0.1f, 1e-5);
    // One step has been taken, so 99 more make the full 100, counted from the frame after the one
    // it was made in.
    Frames(99);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, OvershootIsClampedToTheEndValue) {
    // Three steps of 0.3 s reach 0.9 s and a value of 9; the fourth would give 12 without
    // clamping.
    App().SetFrameStep(0.3f);
    auto t = Linear(10, 1);
    Frames(3);
    EXPECT_NEAR(value, 9.0f, 1e-4);
    Frames(1);  // 1.2 s: past the end
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    float other = 0;
    // The returned pointer is dropped on purpose: the manager drives the tween whether or not the
    // caller keeps it.
    Linear(10, 1);
    auto unscaled = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 10, 1);
    // SetUpdate(true) puts the tween on unscaled time, so it covers half its second while the
    // scaled one stands still.
    unscaled->SetEase(Ease::Linear).SetUpdate(true);
    App().GetEngine().SetTimeScale(0);
    Frames(50);
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(other, 5.0f, 1e-4);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenTheDelayEnds) {
    int starts = 0;
    auto t = Linear(10, 1);
    t->SetDelay(0.5f).OnStart([&] { ++starts; });
    Frames(30);
    EXPECT_EQ(value, 0.0f);
    value = 4;  // changed while the tween waits: it must start from here
    // This reaches frame 49, one short of the 0.5 s delay, so OnStart must not have run yet.
    Frames(19);
    EXPECT_EQ(starts, 0);
    Frames(1);
    EXPECT_EQ(starts, 1) << "starts in the frame the delay is reached";
    Frames(50);
    EXPECT_NEAR(value, 7.0f, 1e-4) << "halfway from 4 to 10";
    // The frames so far are 30 + 19 + 1 + 50 = 100, and the remaining 50 bring the total to 150.
    EXPECT_EQ(FramesUntil([&] { return t->IsComplete(); }), 50) << "delay + duration = 150 frames";
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, ZeroDurationTweenCompletesOnItsFirstStep) {
    auto t = Linear(3, 0);
    // Making a tween applies nothing, not even one with no duration; the value changes in the
    // first step.
    EXPECT_EQ(value, 0.0f);
    Frames(1);
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, RoutineWaitingForATweenResumesInTheFrameAfterItCompletes) {
    // The component only serves as the routine's host here; its job stays empty.
    auto* host = GetScene().CreateNode("host")->AddComponent<Maker>();
    long long completedIn = -1, resumedIn = -1;
    auto t = Linear(10, 1);
    t->OnComplete([&] { completedIn = Time::FrameCount(); });
    // The lambda captures nothing and takes its data as parameters, because parameters are kept in
    // the coroutine's frame while captures would die with this temporary lambda. The tween is held
    // by value, and the reference is to a local that outlives the frames run below.
    host->StartRoutine([](TweenPtr tween, long long& resumed) -> Routine {
        co_await Tweens::WaitFor(tween);
        resumed = Time::FrameCount();
    }(t, resumedIn));
    // Leaves room for completion in frame 100 and the resume one frame later.
    Frames(110);
    EXPECT_GT(completedIn, 0);
    EXPECT_EQ(resumedIn, completedIn + 1);
}

// [SECTION] Eases

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndIsFoundByItsName) {
    // Adding or removing a curve means changing this number; the assertion stops the test before
    // the loop passes on an incomplete list.
    ASSERT_EQ(AllEases().size(), 31u);
    for (Ease ease : AllEases()) {
        std::string name(EaseName(ease));
        SCOPED_TRACE(name);
        // The comparison is exact because some curves miss their ends by formula: 2^(10(t - 1))
        // gives about 0.001 at t = 0, and a tween would then jump at its start.
        EXPECT_EQ(ApplyEase(ease, 0), 0.0f);
        EXPECT_EQ(ApplyEase(ease, 1), 1.0f);
        EXPECT_EQ(ApplyEase(ease, -0.5f), 0.0f) << "clamped below";
        EXPECT_EQ(ApplyEase(ease, 1.5f), 1.0f) << "clamped above";
        EXPECT_EQ(EaseFromName(name), ease);
        std::string lower = name;
        // The cast to unsigned char is needed because std::tower-style character functions are
        // undefined for negative char values.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(EaseFromName(lower), ease);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (name.rfind("InOut", 0) == 0) {
            EXPECT_NEAR(ApplyEase(ease, 0.5f), 0.5f, 1e-5) << "in-out curves are symmetric";
        }
    }
}

TEST(EaseTest, CurvesHaveTheirShapes) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The sine and the cosine of 45 degrees, which the sine curves pass through at their midpoint.
    const float s45 = std::sqrt(0.5f);
    // Out curves mirror In curves, Out(t) = 1 - In(1 - t), so the pairs at 0.5 add up to 1: 0.25
    // and 0.75 for quad, 0.234375 and 0.765625 for bounce. InOutQuad at 0.25 is 2 * 0.25^2 =
    // 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InSine, 0.5f, 1 - s45},     {Ease::OutSine, 0.5f, s45},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5);
    }
    EXPECT_LT(ApplyEase(Ease::InBack, 0.2f), 0.0f) << "back curves pull back before going";
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.8f), 1.0f) << "and overshoot before landing";
    EXPECT_GT(ApplyEase(Ease::OutElastic, 0.2f), 1.0f);
}

TEST(EaseTest, UnknownNameThrowsNamingIt) {
    try {
        EaseFromName("OutWobble");
        FAIL() << "no throw";
    } catch (const std::invalid_argument& e) {
        // The message has to carry the rejected name, so that a typing error in a template can be
        // found from the log.
        EXPECT_NE(std::string(e.what()).find("OutWobble"), std::string::npos);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    // Built without the Linear helper, which would replace the default ease. At half time OutQuad
    // gives 1 - 0.5^2 = 0.75, hence 7.5.
    auto t = Tweens::To([this] { return value; }, [this](float v) { value = v; }, 10, 1);
    EXPECT_EQ(t->GetEase(), Ease::OutQuad);
    Frames(50);
    EXPECT_NEAR(value, 7.5f, 1e-3);
}

// [SECTION] Loops

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthAndEndWhereTheirCountSays) {
    // Frames in valueAtFrame must be in rising order, because the loop below runs only the
    // difference between one entry and the next.
    struct Case {
        LoopType type;
        int loops;
        std::vector<std::pair<int, float>> valueAtFrame;  // frames since it was made → value
        float final;
    };
    // At frame 125 the second loop is a quarter done: Restart is at 2.5 again and Yoyo at 10 - 2.5
    // = 7.5. Yo-yo loops end at the start value after an even count and at the end value after an
    // odd one.
    const Case cases[] = {
        {LoopType::Restart, 2, {{50, 5}, {125, 2.5f}}, 10},
        {LoopType::Yoyo, 2, {{50, 5}, {125, 7.5f}, {175, 2.5f}}, 0},
        {LoopType::Yoyo, 3, {{125, 7.5f}, {225, 2.5f}, {250, 5}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yo-yo" : " restart") + " loops");
        value = 0;
        int stepCompletes = 0, completes = 0;
        auto t = Linear(10, 1);
        t->SetLoops(c.loops, c.type).OnStepComplete([&] { ++stepCompletes; }).OnComplete([&] { ++completes; });
        int frame = 0;
        for (auto [at, expected] : c.valueAtFrame) {
            Frames(at - frame);
            frame = at;
            EXPECT_NEAR(value, expected, 1e-3) << "at frame " << at;
        }
        // Runs up to one frame before the end, whatever frame the last check stopped at: for two
        // restart loops that is 200 - 1 - 125 = 74.
        Frames(c.loops * 100 - 1 - frame);
        EXPECT_EQ(completes, 0) << "one frame before the end";
        Frames(1);
        EXPECT_EQ(completes, 1);
        // The last loop counts as a step as well, so two loops give two calls besides the single
        // OnComplete.
        EXPECT_EQ(stepCompletes, c.loops);
        EXPECT_EQ(value, c.final);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndCannotBeCompleted) {
    int completes = 0, stepCompletes = 0;
    auto t = Linear(10, 0.5f);
    t->SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; }).OnStepComplete([&] { ++stepCompletes; });
    Frames(1000);
    // An endless tween has no end to jump to, so this call must leave it playing with its
    // callbacks unrun.
    t->Complete();
    Frames(1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(stepCompletes, 20);
    EXPECT_TRUE(t->IsPlaying());
    // Twenty loops are an even number, so the next one runs forward: 0.01 s of 0.5 s is a fiftieth
    // of 10, which is 0.2.
    EXPECT_NEAR(value, 0.2f, 1e-3) << "10 s of half-second yo-yo loops, one frame into the next";
    t->Kill();
    EXPECT_FALSE(t->IsActive());
}

// [SECTION] Kill, restart, pause

TEST_F(TweenTest, KillStopsWhereItIsUnlessAskedToComplete) {
    struct Case {
        bool complete;
        float value;
        int completes;
    };
    for (const Case c : {Case{false, 5, 0}, Case{true, 10, 1}}) {
        SCOPED_TRACE(c.complete ? "kill with complete" : "kill");
        value = 0;
        int completes = 0, kills = 0;
        auto t = Linear(10, 1);
        t->OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        Frames(50);
        // Halfway through, a plain kill leaves the value at 5, while a kill with complete first
        // moves it to 10 and runs OnComplete. OnKill runs once either way.
        t->Kill(c.complete);
        // Longer than the 50 frames that were left, so a tween that survived the kill would have
        // reached its end by now.
        Frames(60);
        EXPECT_NEAR(value, c.value, 1e-4);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t->IsActive());
        t->Restart();
        t->Play();
        Frames(10);
        EXPECT_NEAR(value, c.value, 1e-4) << "a killed tween stays dead";
        EXPECT_EQ(Manager().ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, KillByTargetKillsOnlyThatTargetsTweens) {
    Node* a = GetScene().CreateNode("a");
    Node* b = GetScene().CreateNode("b");
    // The node passed in becomes the tween's target, which is what the manager's Kill and
    // IsTweening look for.
    auto moveA = Tweens::LocalMove(a, {10, 0, 0}, 1);
    auto scaleA = Tweens::Scale(a, 2.0f, 1);
    auto moveB = Tweens::LocalMove(b, {10, 0, 0}, 1);
    Frames(50);
    Vector3 stoppedAt = a->LocalPosition();
    EXPECT_TRUE(Manager().IsTweening(a));
    EXPECT_EQ(Manager().Kill(a), 2);
    EXPECT_FALSE(Manager().IsTweening(a));
    Frames(50);
    EXPECT_EQ(a->LocalPosition(), stoppedAt);
    EXPECT_EQ(b->LocalPosition(), (Vector3{10, 0, 0}));
    EXPECT_FALSE(scaleA->IsActive());
    // The killed tweens are still held by this test's pointers, but they are not found or counted
    // a second time.
    EXPECT_EQ(Manager().Kill(a, true), 0);
}

TEST_F(TweenTest, TweenWhoseTargetDiesIsDroppedSilentlyWithoutTouchingIt) {
    using Kill = std::function<void(Scene&, Node* parent, Node* node, Tween& tween, bool& dead)>;
    // Each case marks the node dead as soon as its destruction is asked for, so a step taken
    // between that request and the actual deletion counts as an error.
    const std::pair<const char*, Kill> cases[] = {
        {"node destroyed", [](Scene& s, Node*, Node* n, Tween&, bool& dead) {
             s.Destroy(n);
             dead = true;
         }},
        {"parent destroyed", [](Scene& s, Node* p, Node*, Tween&, bool& dead) {
             s.Destroy(p);
             dead = true;
         }},
        {"node deleted at once", [](Scene& s, Node*, Node* n, Tween&, bool& dead) {
             s.DestroyImmediate(n);
             dead = true;
         }},
        {"deleted by its own tween's callback",
         [](Scene& s, Node*, Node* n, Tween& t, bool& dead) {
             // Here death comes later, from inside the tween's own step at the end of its first
             // loop, 25 frames on. The tween must notice on return from the callback, since an
             // OnUpdate later in the same step would be counted too.
             t.OnStepComplete([&s, n, &dead] {
                 s.DestroyImmediate(n);
                 dead = true;
             });
         }},
    };
    for (auto& [name, kill] : cases) {
        SCOPED_TRACE(name);
        Node* parent = GetScene().CreateNode("parent");
        Node* node = GetScene().CreateNode("node", parent);
        int callbacks = 0, stepsAfterDeath = 0;
        bool dead = false;
        auto t = Tweens::Move(node, {10, 10, 0}, 0.5f);
        // Four loops of 50 frames last 200 in all, and the test runs 225, so a tween that outlived
        // its node would reach OnComplete and be noticed.
        t->SetLoops(4)
            .OnComplete([&] { ++callbacks; })
            .OnKill([&] { ++callbacks; })
            .OnUpdate([&] { stepsAfterDeath += dead ? 1 : 0; });
        Frames(25);
        kill(GetScene(), parent, node, *t, dead);
        Frames(200);  // under the address sanitizer, any touch of the freed node fails here
        EXPECT_TRUE(dead);
        EXPECT_EQ(stepsAfterDeath, 0) << "not one step once its target is going";
        EXPECT_FALSE(t->IsActive());
        // A dead target is not a normal end: neither OnComplete nor OnKill may run.
        EXPECT_EQ(callbacks, 0);
        EXPECT_EQ(Manager().ActiveCount(), 0u);
        // Only the case that destroys the parent leaves none behind; the others must remove it
        // before the next pass makes one of the same name.
        if (Node* left = GetScene().Find("parent")) GetScene().DestroyImmediate(left);
    }
}

TEST_F(TweenTest, RestartGoesBackToTheStartValueAndReplaysTheDelay) {
    int starts = 0, completes = 0;
    auto t = Linear(10, 1);
    // Auto-kill is turned off because this test restarts after completion, and a killed tween does
    // not come back.
    t->SetDelay(0.2f).SetAutoKill(false).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
    // Seventy frames are 20 of delay and 50 of movement, hence 5.
    Frames(70);
    EXPECT_NEAR(value, 5.0f, 1e-4);
    t->Restart();
    EXPECT_EQ(value, 0.0f) << "back at once";
    Frames(20);
    EXPECT_EQ(value, 0.0f) << "the delay plays again";
    EXPECT_EQ(FramesUntil([&] { return t->IsComplete(); }), 100);
    // The run cut short by the restart never completed, so only the second one counts.
    EXPECT_EQ(completes, 1);
    value = 3;  // a restart goes back to the start value read the first time, not to this
    auto* maker = GetScene().CreateNode("maker")->AddComponent<Maker>();
    maker->job = [&] { t->Restart(); };
    Frames(1);  // restarted in this frame's Update: its first step is in the next frame
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(FramesUntil([&] { return t->IsComplete(); }), 120) << "a completed, kept tween replays";
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(starts, 1) << "OnStart is for the first start only";
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
    auto t = Linear(10, 1);
    Frames(30);
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    Frames(100);
    EXPECT_NEAR(value, 3.0f, 1e-4);
    t->Play();
    // Waits for the tween to become inactive, as auto-kill ends it on completion. With 30 of 100
    // frames played before the pause, 70 are left.
    EXPECT_EQ(FramesUntil([&] { return !t->IsActive(); }), 70);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, CompleteJumpsToTheEndOnce) {
    int completes = 0;
    auto t = Linear(10, 1);
    t->SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completes; });
    Frames(10);
    // Jumps over the rest of this loop and the whole second one, so the value is that of the final
    // loop's end.
    t->Complete();
    EXPECT_EQ(value, 0.0f) << "two yo-yo loops end at the start";
    // The first call completed and killed the tween, so this one must not run OnComplete again.
    t->Complete();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    auto* counter = GetScene().CreateNode("counter")->AddComponent<LateCounter>();
    float other = 0;
    int kills = 0;
    std::vector<std::string> calls;
    // Made before the other tweens on purpose: its throw in frame 10 comes while they still have
    // to step in that frame.
    auto failing = Linear(10, 0.1f);
    failing->OnComplete([] { throw std::runtime_error("boom at the end"); }).OnKill([&] { ++kills; });
    auto seq = Sequence::Create();
    // Both callbacks sit at 0.05 s, so the second runs only if the sequence carries on within the
    // same step after the first one throws.
    seq->InsertCallback(0.05f, [] { throw std::runtime_error("boom in a sequence"); })
        .InsertCallback(0.05f, [&] { calls.push_back("after"); })
        .AppendInterval(0.1f)
        .OnComplete([&] { calls.push_back("done"); });
    auto later = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1, 0.1f);
    Frames(15);
    EXPECT_EQ(log.Count(LogLevel::Error, "boom at the end"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "boom in a sequence"), 1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(failing->IsActive());
    EXPECT_EQ(kills, 1) << "it still completes and goes the usual way";
    EXPECT_EQ(calls, (std::vector<std::string>{"after", "done"})) << "the sequence went on past the failed callback";
    EXPECT_EQ(other, 1.0f) << "tweens after it in the same frame still step";
    EXPECT_EQ(counter->lateUpdates, 15) << "LateUpdate ran in those frames too";
}

TEST_F(TweenTest, ThrowingSetterKillsItsTweenWithALogLine) {
    // A setter that throws cannot get any further, unlike a throwing callback, so the tween is
    // killed. Over three frames a surviving tween would log three times.
    auto t = Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("no such widget"); }, 1, 1);
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "no such widget"), 1) << "once, not every frame";
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, BadSettingsThrow) {
    Node* n = GetScene().CreateNode("n");
    // Stepped for one frame below, so it is already running under the manager when a case tries to
    // nest it.
    auto started = Linear(1, 1);
    Frames(1);
    // A sequence must know its length and be the sole driver of its children, which rules out
    // endless, started and already nested tweens. Only the fact of a throw is checked, not its
    // type.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"negative delay", [&] { Linear(1, 1)->SetDelay(-1); }},
        {"negative duration", [&] { Linear(1, -1); }},
        {"loops below -1", [&] { Linear(1, 1)->SetLoops(-2); }},
        {"no setter", [&] { Tweens::To([] { return 0.0f; }, nullptr, 1, 1); }},
        {"no node", [&] { Tweens::Move(nullptr, {}, 1); }},
        {"started tween into a sequence", [&] { Sequence::Create()->Append(started); }},
        {"endless tween into a sequence", [&] { Sequence::Create()->Append(Linear(1, 1)->SetLoops(-1)); }},
        {"a tween in two sequences", [&] {
             auto t = Tweens::Scale(n, 2.0f, 1);
             Sequence::Create()->Append(t);
             Sequence::Create()->Append(t);
         }},
        {"sequence into itself", [&] {
             auto s = Sequence::Create();
             s->Append(s);
         }},
    };
    for (auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        EXPECT_ANY_THROW(make());
    }
}

// [SECTION] Sequences

TEST_F(TweenTest, SequenceEndsInTheFrameWhoseTimeReachesItsLength) {
    Node* n = GetScene().CreateNode("n");
    Frames(7);
    double t0 = Now();
    long long f0 = App().GetEngine().GetTime().frameCount;
    double completedAt = -1;
    long long completedFrame = -1;
    auto seq = Sequence::Create();
    // The looped child counts with both its loops: 1 + 0.25 + 2 * 0.5 = 2.25 s, or 225 frames.
    seq->Append(Tweens::LocalMove(n, {1, 0, 0}, 1))
        .AppendInterval(0.25f)
        .Append(Tweens::Scale(n, 2.0f, 0.5f)->SetLoops(2, LoopType::Yoyo))
        .OnComplete([&] {
            completedAt = Now();
            completedFrame = App().GetEngine().GetTime().frameCount;
        });
    EXPECT_DOUBLE_EQ(seq->Duration(), 2.25);
    // Runs 75 frames beyond the end, so a late completion would still be recorded and show up as a
    // wrong frame number.
    Frames(300);
    EXPECT_NEAR(completedAt, t0 + 2.25, 1e-6);
    EXPECT_EQ(completedFrame, f0 + 225);
    EXPECT_EQ(n->LocalPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(n->LocalScale(), Vector3::One()) << "the yo-yo child ends back at its start";
}

TEST_F(TweenTest, SequenceCallbacksRunInTheFrameTheirTimeIsReachedInTheOrderAdded) {
    std::vector<std::pair<std::string, int>> calls;
    int frame = 0;
    // Each callback copies its name but refers to the frame counter, so it records the frame in
    // which it runs and not the one in which it was added.
    auto note = [&](std::string name) { return [&calls, &frame, name] { calls.emplace_back(name, frame); }; };
    auto seq = Sequence::Create();
    seq->Append(Linear(10, 1))
        .InsertCallback(0.5f, note("a"))
        .InsertCallback(0.25f, note("b"))
        .InsertCallback(0.5f, note("c"))
        .AppendCallback(note("end"))
        .InsertCallback(0, note("zero"));
    // Uses the captured variable as the loop counter, which is how the callbacks see frame numbers
    // that start at 1.
    for (frame = 1; frame <= 120; ++frame) App().Frame();
    using Calls = std::vector<std::pair<std::string, int>>;
    // Time decides first and order of adding second: the callback at 0 was added last but runs
    // first, in frame 1 and not on creation, and the two at 0.5 keep their order.
    EXPECT_EQ(calls, (Calls{{"zero", 1}, {"b", 25}, {"a", 50}, {"c", 50}, {"end", 100}}));
}

TEST_F(TweenTest, ATweenTiedToALifetimeDiesSilentlyWhenItEnds) {
    auto owner = std::make_unique<Lifetime>();
    std::vector<std::string> calls;
    auto seq = Sequence::Create();
    // Tying the sequence covers its child and its callbacks, as none of them may act once the
    // owner is gone.
    seq->TieTo(*owner);
    seq->Append(Linear(10, 1))
        .InsertCallback(0.25f, [&] { calls.push_back("quarter"); })
        .InsertCallback(0.5f, [&] { calls.push_back("half"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    float other = 0;
    auto untied = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1);
    // Frame 30 lies past the callback at 0.25 s and before the one at 0.5 s, with the value at 3.
    Frames(30);
    owner.reset();
    Frames(100);
    EXPECT_EQ(calls, (std::vector<std::string>{"quarter"})) << "nothing after the owner went";
    EXPECT_FALSE(seq->IsActive());
    EXPECT_NEAR(value, 3, 0.01) << "the value stays where the last step left it";
    EXPECT_EQ(other, 1.0f) << "an untied tween goes on";
}

TEST_F(TweenTest, JoinStartsWithThePreviousItemAndAppendAfterTheLongest) {
    Node* n = GetScene().CreateNode("n");
    int scaleCompletes = 0;
    auto seq = Sequence::Create();
    // The timeline is move 0 to 1 and scale 0 to 0.5, then rotation 1 to 2 and the second move 1
    // to 1.5. Append starts after the longest item so far, not after the one added last.
    seq->Append(Tweens::LocalMove(n, {10, 0, 0}, 1)->SetEase(Ease::Linear))
        .Join(Tweens::Scale(n, 3.0f, 0.5f)->OnComplete([&] { ++scaleCompletes; }))
        .Append(Tweens::Rotate(n, 90, 1)->SetEase(Ease::Linear))
        .Join(Tweens::LocalMove(n, {20, 0, 0}, 0.5f)->SetEase(Ease::Linear));
    EXPECT_DOUBLE_EQ(seq->Duration(), 2.0);
    Frames(50);
    EXPECT_EQ(n->LocalScale(), (Vector3{3, 3, 3})) << "the joined scale ran alongside the first move";
    EXPECT_NEAR(n->LocalPosition().x, 5.0f, 1e-4);
    EXPECT_EQ(n->LocalRotation(), 0.0f);
    // Frame 125 is 0.25 s into the second pair: a quarter of 90 degrees is 22.5, and half of the
    // way from 10 to 20 is 15.
    Frames(75);
    EXPECT_NEAR(n->LocalRotation(), 22.5f, 1e-3) << "the rotation began when the move ended";
    EXPECT_NEAR(n->LocalPosition().x, 15.0f, 1e-3) << "and the joined move with it";
    Frames(75);
    EXPECT_EQ(n->LocalRotation(), 90.0f);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(scaleCompletes, 1) << "a nested tween completes once, not in every later frame";
}

TEST_F(TweenTest, NestedTweensReadTheirStartValuesWhenTheTimelineReachesThem) {
    Node* n = GetScene().CreateNode("n");
    auto seq = Sequence::Create();
    // Had the second move read its start when it was made, it would run from 0 and stand at 5 in
    // frame 150 instead of 7.5.
    seq->Append(Tweens::LocalMove(n, {5, 0, 0}, 1)->SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(n, {10, 0, 0}, 1)->SetEase(Ease::Linear))
        .InsertCallback(2.25f, [n] { n->SetLocalScale({4, 4, 4}); })
        .Insert(2.5f, Tweens::Scale(n, 2.0f, 1)->SetEase(Ease::Linear));
    Frames(150);
    EXPECT_NEAR(n->LocalPosition().x, 7.5f, 1e-3) << "the second move starts from 5, where the first ended";
    // Frame 300 is halfway through the scale from 4 to 2, hence 3. A start read at creation would
    // be 1 and give 1.5.
    Frames(150);
    EXPECT_NEAR(n->LocalScale().x, 3.0f, 1e-3) << "the scale starts from 4, set just before it began";
}

TEST_F(TweenTest, SequenceLoopsReplayTheirTimelineFromTheStartValues) {
    Node* n = GetScene().CreateNode("n");
    int calls = 0, atZero = 0;
    auto seq = Sequence::Create();
    seq->Append(Tweens::LocalMove(n, {10, 0, 0}, 1)->SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { ++calls; })
        .InsertCallback(0, [&] { ++atZero; })
        .SetLoops(3);
    // Time 1.5 s is the middle of the second loop. The callback at 0.5 has run at 0.5 and 1.5 s,
    // the one at 0 at the start of both loops.
    Frames(150);
    EXPECT_NEAR(n->LocalPosition().x, 5.0f, 1e-3) << "the second loop restarted from 0";
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(atZero, 2);
    Frames(150);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(atZero, 3);
    EXPECT_EQ(n->LocalPosition().x, 10.0f);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysItsTimelineBackwards) {
    Node* n = GetScene().CreateNode("n");
    auto seq = Sequence::Create();
    seq->Append(Tweens::LocalMove(n, {10, 0, 0}, 1)->SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(n, {10, 10, 0}, 1)->SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // One pass takes 2 s, so frame 250 is 0.5 s into the way back and inside the second move,
    // where y has dropped from 10 to 5.
    Frames(250);
    EXPECT_NEAR(n->LocalPosition().x, 10.0f, 1e-3);
    EXPECT_NEAR(n->LocalPosition().y, 5.0f, 1e-3) << "half way back down the second move";
    Frames(100);
    EXPECT_NEAR(n->LocalPosition().x, 5.0f, 1e-3) << "then back along the first";
    EXPECT_EQ(n->LocalPosition().y, 0.0f);
    Frames(50);
    EXPECT_EQ(n->LocalPosition(), Vector3::Zero());
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, RestartedSequenceRewindsItsTweensAndRunsItsCallbacksAgain) {
    Node* n = GetScene().CreateNode("n");
    int calls = 0;
    auto seq = Sequence::Create();
    seq->Append(Tweens::LocalMove(n, {10, 0, 0}, 1))
        .Append(Tweens::Scale(n, 2.0f, 1))
        .InsertCallback(0, [&] { ++calls; })
        .SetAutoKill(false);
    // The timeline ends in frame 200; without auto-kill the sequence stays complete and can be
    // restarted 50 frames later.
    Frames(250);
    ASSERT_TRUE(seq->IsComplete());
    seq->Restart();
    // Both children are back at their starts before any frame has run, including the move that
    // ended a second before the sequence did.
    EXPECT_EQ(n->LocalPosition(), Vector3::Zero());
    EXPECT_EQ(n->LocalScale(), Vector3::One());
    Frames(1);
    // The callback at time 0 runs in the first step of the replay.
    EXPECT_EQ(calls, 2);
    Frames(199);
    EXPECT_TRUE(seq->IsComplete());
    EXPECT_EQ(n->LocalScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, EmptySequenceCompletesOnItsFirstStep) {
    int completes = 0;
    auto seq = Sequence::Create();
    // With nothing added the length is zero, yet completion waits for a step, so a callback set
    // after Create is still in time.
    seq->OnComplete([&] { ++completes; });
    Frames(1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillingASequenceKillsItsTweens) {
    Node* n = GetScene().CreateNode("n");
    int childKills = 0;
    auto child = Tweens::LocalMove(n, {10, 0, 0}, 1);
    child->OnKill([&] { ++childKills; });
    auto seq = Sequence::Create();
    // Kill by target finds the sequence only because a target is set on it. The child aims at the
    // same node but is not counted on its own, so the result is 1.
    seq->Append(child).SetTarget(n);
    EXPECT_EQ(Manager().ActiveCount(), 1u) << "the child is driven by the sequence, not the manager";
    Frames(50);
    Vector3 at = n->LocalPosition();
    EXPECT_EQ(Manager().Kill(n), 1);
    Frames(10);
    EXPECT_FALSE(child->IsActive());
    EXPECT_EQ(childKills, 1);
    EXPECT_EQ(n->LocalPosition(), at);
}

TEST_F(TweenTest, NestedTweenWhoseTargetDiesIsSkippedAndTheSequenceGoesOn) {
    Node* doomed = GetScene().CreateNode("doomed");
    int completes = 0;
    auto seq = Sequence::Create();
    seq->Append(Tweens::LocalMove(doomed, {10, 0, 0}, 1)).Join(Linear(10, 1)).OnComplete([&] { ++completes; });
    Frames(50);
    // The move is half done when its node goes. The sequence must skip that child without touching
    // the node and still keep its full length for the joined tween.
    GetScene().DestroyImmediate(doomed);
    Frames(50);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 10.0f);
}

// [SECTION] Shakes

TEST_F(TweenTest, ShakeMovesAroundAndEndsExactlyWhereItStarted) {
    struct Case {
        const char* name;
        bool snapping;
        bool fadeOut;
    };
    for (const Case c : {Case{"plain", false, false}, Case{"snapping", true, false}, Case{"fading", false, true}}) {
        SCOPED_TRACE(c.name);
        Node* n = GetScene().CreateNode(c.name);
        // Whole numbers away from the origin, so that snapped positions stay whole and a return to
        // zero would not pass for a return to the start.
        Vector3 start{3, 4, 0};
        n->SetLocalPosition(start);
        auto t = Tweens::Shake(n, 1, 20.0f, 10, 90, c.snapping, c.fadeOut);
        float farthest = 0, farthestEarly = 0, farthestLate = 0;
        bool whole = true;
        for (int frame = 1; frame <= 100; ++frame) {
            App().Frame();
            Vector3 p = n->LocalPosition();
            float d = Vector3::Distance(p, start);
            farthest = std::max(farthest, d);
            if (frame <= 30) farthestEarly = std::max(farthestEarly, d);
            // Frame 100 is left out because the node is already back at its start there.
            if (frame >= 80 && frame < 100) farthestLate = std::max(farthestLate, d);
            whole = whole && p.x == std::round(p.x) && p.y == std::round(p.y);
            EXPECT_EQ(p.z, 0.0f);
        }
        EXPECT_FALSE(t->IsActive());
        EXPECT_EQ(n->LocalPosition(), start);
        EXPECT_GT(farthest, 5.0f);
        // Rounding to whole numbers can shift each axis by 0.5, about 0.71 along the diagonal, so
        // a strength of 20 may show as nearly 20.71.
        EXPECT_LE(farthest, c.snapping ? 21.0f : 20.001f) << "no farther than the strength (and the rounding)";
        if (c.snapping) {
            EXPECT_TRUE(whole);
        }
        if (c.fadeOut) {
            EXPECT_LT(farthestLate, farthestEarly * 0.5f);
        }
    }
}

TEST_F(TweenTest, ShakeLeavesTheGameRandomStreamAloneAndReplaysAlike) {
    // Takes the app as a parameter so that the same shake can be recorded in two separate runs; 50
    // frames cover its full 0.5 s.
    auto record = [](HeadlessApp& app) {
        Node* n = app.GetScene().CreateNode("shaken");
        Tweens::Shake(n, 0.5f, Vector3{5, 5, 1});
        std::vector<Vector3> path;
        for (int i = 0; i < 50; ++i) {
            app.Frame();
            path.push_back(n->LocalPosition());
        }
        return path;
    };
    Random::InitState(1234);
    auto first = record(App());
    // The first draw after seeding must be the same with and without a shake in between; a single
    // number taken by the shake would shift it.
    std::uint32_t afterShake = Random::Next();
    Random::InitState(1234);
    EXPECT_EQ(afterShake, Random::Next()) << "shaking drew nothing from the game's stream";

    std::vector<Vector3> again;
    {
        HeadlessApp other;  // a new run: its shakes must follow the same path
        // The new app needs the 100 frames per second used by the fixture, or the two paths would
        // be sampled at different times.
        other.GetEngine().App().targetFrameRate = 100;
        again = record(other);
    }
    EXPECT_EQ(first, again);
}
