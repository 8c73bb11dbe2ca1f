// Delays and waits on the hidden host: the frame they run in, running once, independence, and
// what happens when the host is destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SingletonReset.h"
#include "framework/VantorTool.h"

using VantorFramework::VantorTool::MonoForCorouting;
using VantorFramework::VantorTool::VantorTool;

namespace {
class VantorToolTest : public SingletonReset {
protected:
    /// Frames until `seconds` of game time have passed at the fixture's step.
    void Run(double seconds) { App().Step(seconds); }
};
}  // namespace

// Each expected frame is the first whose time reaches the delay: 0.25 s at 0.1 s a frame is still
// short after two frames (0.2 s) and due in the third (0.3 s). A delay of 0 still waits for frame
// 1.
TEST_F(VantorToolTest, DelayRunsOnceInTheFirstFrameAtOrAfterIt) {
    struct Case {
        float delay;
        float step;
        long long frame;
    };
    for (Case c : {Case{0.5f, 0.01f, 50}, Case{0.25f, 0.1f, 3}, Case{0.0f, 0.01f, 1}, Case{1.0f, 1.0f / 60, 60}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " step " << c.step);
        // Each case gets its own app, so the frame numbers count from that case's start and no
        // delay is left over from the case before.
        HeadlessApp app;
        app.SetFrameStep(c.step);
        std::vector<long long> ranIn;
        VantorTool::DelayPlayFunction(c.delay, [&ranIn] { ranIn.push_back(Time::FrameCount()); });
        EXPECT_TRUE(ranIn.empty());  // never within the call
        // Stepping a full second past the delay gives a repeated run time to show up as a second
        // entry in `ranIn`.
        app.Step(c.delay + 1.0);
        EXPECT_EQ(ranIn, (std::vector<long long>{c.frame}));
    }
}

// The delays are scheduled as 3, 1, 2, so the expected 1, 2, 3 can only come from their due times.
// The empty action shares the 0.2 s mark with a real one, which must still run.
TEST_F(VantorToolTest, DelaysAreIndependentAndRunByTheirOwnTimes) {
    std::vector<int> order;
    VantorTool::DelayPlayFunction(0.3f, [&] { order.push_back(3); });
    VantorTool::DelayPlayFunction(0.1f, [&] { order.push_back(1); });
    VantorTool::DelayPlayFunction(0.2f, nullptr);  // an empty action is allowed
    VantorTool::DelayPlayFunction(0.2f, [&] { order.push_back(2); });
    Run(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(VantorToolTest, ADelayTiedToALifetimeThatEndsNeverRuns) {
    std::vector<std::string> ran;
    auto owner = std::make_unique<Lifetime>();
    VantorTool::DelayPlayFunction(0.3f, [&] { ran.push_back("tied"); }, *owner);
    // The untied twin is due at the same moment. That it runs shows the time was reached, so the
    // tied one is absent because its owner ended at 0.1 s.
    VantorTool::DelayPlayFunction(0.3f, [&] { ran.push_back("untied"); });
    Run(0.1);
    owner.reset();
    Run(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"untied"}));
}

TEST_F(VantorToolTest, HostIsHiddenKeptAcrossLoadsAndShared) {
    MonoForCorouting& host = VantorTool::Host();
    EXPECT_EQ(host.GetNode().Flags(), HideFlags::HideAndDontSave);
    EXPECT_TRUE(host.GetNode().KeptAcrossLoads());
    VantorTool::DelayPlayFunction(0.1f, [] {});
    VantorTool::WaitUntilFunction([] { return true; }, [] {});
    EXPECT_EQ(&VantorTool::Host(), &host);
    // A single host in the scene shows that the delay and the wait both used the one fetched at
    // the start.
    EXPECT_EQ(GetScene().FindObjectsOfType<MonoForCorouting>(true).size(), 1u);
}

TEST_F(VantorToolTest, DestroyingTheHostEndsPendingDelaysAndTheNextCallMakesANewHost) {
    int early = 0, late = 0;
    VantorTool::DelayPlayFunction(0.5f, [&] { ++early; });
    // The reference is kept to watch the old host: it must test false once the host is destroyed,
    // which is checked after a frame has run.
    Ref<MonoForCorouting> oldHost(&VantorTool::Host());
    Run(0.1);
    GetScene().Destroy(&oldHost->GetNode());
    App().Frame();
    EXPECT_FALSE(oldHost);

    VantorTool::DelayPlayFunction(0.2f, [&] { ++late; });
    // One more second passes the due times of both delays, so `early` staying 0 means its delay
    // was dropped, not merely still waiting.
    Run(1.0);
    EXPECT_EQ(early, 0);  // ended with its host, never ran
    EXPECT_EQ(late, 1);
    EXPECT_EQ(GetScene().FindObjectsOfType<MonoForCorouting>(true).size(), 1u);
}

TEST_F(VantorToolTest, WaitUntilAsksOncePerFrameAndRunsOnceWhenItHolds) {
    int asked = 0, ran = 0;
    // No frame has the number -1, so it stands for "has not run".
    long long ranIn = -1;
    bool ready = false;
    VantorTool::WaitUntilFunction(
        [&] {
            ++asked;
            return ready;
        },
        [&] {
            ++ran;
            ranIn = Time::FrameCount();
        });
    for (int i = 0; i < 5; ++i) App().Frame();  // frames 1–5
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(ran, 0);
    ready = true;
    App().Frame();  // frame 6
    // The extra half second runs many more frames, in which neither the condition nor the action
    // may be called again.
    App().Step(0.5);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranIn, 6);
    EXPECT_EQ(asked, 6);  // not asked again once it held
}

TEST_F(VantorToolTest, WaitUntilAlreadyTrueRunsInTheNextFrameNotDuringTheCall) {
    long long ranIn = -1;
    VantorTool::WaitUntilFunction([] { return true; }, [&] { ranIn = Time::FrameCount(); });
    EXPECT_EQ(ranIn, -1);
    App().Frame();
    EXPECT_EQ(ranIn, 1);
}

// Unlike an empty delay action, an empty condition is an error, and it is thrown from the call
// itself rather than in a later frame.
TEST_F(VantorToolTest, WaitUntilWithoutAConditionIsRefused) {
    EXPECT_THROW(VantorTool::WaitUntilFunction(nullptr, [] {}), std::invalid_argument);
}

// The failing action is due first, so the second delay runs only if the exception neither leaves
// the frame loop nor stops the host. The message must reach the error log exactly once.
TEST_F(VantorToolTest, AFailingActionIsLoggedAndOthersStillRun) {
    int later = 0;
    VantorTool::DelayPlayFunction(0.1f, [] { throw std::runtime_error("broken action"); });
    VantorTool::DelayPlayFunction(0.2f, [&] { ++later; });
    Run(0.5);
    EXPECT_EQ(log.Count(LogLevel::Error, "broken action"), 1);
    EXPECT_EQ(later, 1);
}
