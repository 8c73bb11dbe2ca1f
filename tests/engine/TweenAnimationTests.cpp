// Prepared animations from template values: reading and rejecting fields, each built-in kind,
// autoPlay, loops, replay by id, kinds registered from outside, and dying with their node.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineTest.h"
#include "engine/Scene.h"
#include "engine/TweenAnimation.h"

using nlohmann::json;

namespace {

// Drives animations configured from JSON values through whole engine frames and checks the node or
// the animated value at chosen frames. Tests build a node through Make, which configures the
// animation inside the scene's build callback, then step time with Frames at 0.01 s a frame, so a
// duration of 0.5 means 50 frames. The small component declared here gives a kind registered by a
// test something of its own to change. Tests that make a node for each case destroy it at the end
// of the pass, because its callbacks refer to that pass's locals.
class Gauge : public Component {
public:
    float width = 0;
};

class TweenAnimationTest : public EngineTest {
protected:
    /// A node with one animation configured from `values`, as a template would make it.
    TweenAnimation* Make(const json& values, const std::string& name = "animated", Node* parent = nullptr,
                         Vector3 position = {}) {
        // Filled in from inside the build callback. When Configure throws, the exception leaves
        // through Make, which the EXPECT_THROW checks on rejected values rely on.
        TweenAnimation* animation = nullptr;
        GetScene().CreateBuilt(name, parent, [&](Node& n) {
            // The position is set before Configure, so a two-number from value finds the node's z
            // in place: (3, 3, 7) with from (0, 0) gives (0, 0, 7).
            n.SetLocalPosition(position);
            n.AddComponent<Gauge>();
            animation = n.AddComponent<TweenAnimation>();
            animation->Configure(values);
        });
        // The pointer is good only until the node is destroyed; copy the TweenPtr first if the
        // tween must be inspected after that.
        return animation;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) App().Frame();
    }
};

}  // namespace

TEST_F(TweenAnimationTest, TemplateAnimationPlaysAtOnceAndIsKeptForReplayById) {
    // No duration is given, so the frame counts below rest on the default of one second, which is
    // 100 frames.
    auto* a = Make({{"id", "1"}, {"kind", "localMove"}, {"from", {0, 0}}, {"to", {10, 5}}, {"ease", "linear"}},
                   "panel", nullptr, {3, 3, 7});
    Node& n = a->GetNode();
    int completes = 0;
    a->DelComplete.Subscribe([&] { ++completes; });
    EXPECT_EQ(n.LocalPosition(), (Vector3{0, 0, 7})) << "the from value applies at once; two numbers leave z alone";
    EXPECT_TRUE(a->IsPlaying());
    Frames(50);
    EXPECT_NEAR(n.LocalPosition().x, 5.0f, 1e-4);
    EXPECT_NEAR(n.LocalPosition().y, 2.5f, 1e-4);
    Frames(50);
    EXPECT_EQ(n.LocalPosition(), (Vector3{10, 5, 7}));
    EXPECT_TRUE(a->IsComplete());
    EXPECT_EQ(completes, 1);
    Frames(10);
    EXPECT_TRUE(a->GetTween()->IsActive()) << "kept after completing";

    // The result counts the restarted animations, so an id that matches nothing gives 0.
    EXPECT_EQ(a->RestartById("2"), 0);
    EXPECT_EQ(a->RestartById("1"), 1);
    EXPECT_EQ(n.LocalPosition(), (Vector3{0, 0, 7}));
    Frames(100);
    EXPECT_EQ(n.LocalPosition(), (Vector3{10, 5, 7}));
    // The subscription made before the first run also hears the second completion.
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenAnimationTest, EveryBuiltInKindReachesItsEnd) {
    struct Case {
        json values;
        std::function<void(TweenAnimation&)> check;
    };
    Node* parent = GetScene().CreateNode("parent");
    // Moves the parent off the origin so that world and local positions differ: a world target of
    // (3, 4, 0) needs a local position of (-97, 4, 0), and a move that wrote local values would
    // fail its check.
    parent->SetLocalPosition({100, 0, 0});
    // End values are compared exactly and no ease is named, so each kind must land on its target
    // whatever the curve. For scale, one number sets all three axes, while two numbers leave z at
    // 1.
    const Case cases[] = {
        {{{"kind", "move"}, {"to", {3, 4, 0}}},
         [](TweenAnimation& a) { EXPECT_EQ(a.GetNode().Position(), (Vector3{3, 4, 0})) << "world position"; }},
        {{{"kind", "localMove"}, {"to", {3, 4, 5}}},
         [](TweenAnimation& a) { EXPECT_EQ(a.GetNode().LocalPosition(), (Vector3{3, 4, 5})); }},
        {{{"kind", "scale"}, {"to", 2}}, [](TweenAnimation& a) { EXPECT_EQ(a.GetNode().LocalScale(), (Vector3{2, 2, 2})); }},
        {{{"kind", "scale"}, {"from", {0, 0}}, {"to", {2, 3}}},
         [](TweenAnimation& a) { EXPECT_EQ(a.GetNode().LocalScale(), (Vector3{2, 3, 1})); }},
        {{{"kind", "rotate"}, {"to", 90}}, [](TweenAnimation& a) { EXPECT_EQ(a.GetNode().LocalRotation(), 90.0f); }},
        {{{"kind", "float"}, {"from", 1}, {"to", 5}}, [](TweenAnimation& a) { EXPECT_EQ(a.FloatValue(), 5.0f); }},
        {{{"kind", "shake"}, {"to", 5}, {"vibrato", 20}, {"snapping", true}},
         [](TweenAnimation& a) { EXPECT_EQ(a.GetNode().LocalPosition(), (Vector3{1, 1, 0})) << "back where it began"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.dump());
        json values = c.values;
        // Half a second is 50 frames: after 25 the animation must still be running, and after 25
        // more it must be done.
        values["duration"] = 0.5;
        // The start of (1, 1, 0) is not the origin, so the shake check can tell a return to the
        // start from a reset to zero.
        auto* a = Make(values, "n", parent, {1, 1, 0});
        std::vector<float> seen;
        // Subscribed after Make, so a value set while the node was being built would not be
        // counted, only the 50 steps.
        a->DelValueChanged.Subscribe([&](float v) { seen.push_back(v); });
        Frames(25);
        EXPECT_FALSE(a->IsComplete());
        Frames(25);
        EXPECT_TRUE(a->IsComplete());
        c.check(*a);
        if (values["kind"] == "float") {
            EXPECT_EQ(seen.size(), 50u) << "one change per step";
        }
        // Ends the subscription that refers to this pass's vector and frees the node name for the
        // next case.
        GetScene().DestroyImmediate(&a->GetNode());
    }
}

TEST_F(TweenAnimationTest, DelayAndYoyoLoopsFromTheTemplate) {
    auto* a = Make({{"kind", "float"}, {"from", 0}, {"to", 10}, {"ease", "Linear"}, {"delay", 0.5}, {"loops", 2},
                    {"loopType", "yoyo"}});
    // These 50 frames are exactly the 0.5 s delay, so the value still stands at from.
    Frames(50);
    EXPECT_EQ(a->FloatValue(), 0.0f);
    // Frame 175 is 1.25 s past the delay: the first loop is over and the second is 0.25 s into its
    // way back, so 10 - 2.5 = 7.5.
    Frames(125);
    EXPECT_NEAR(a->FloatValue(), 7.5f, 1e-3) << "on the way back";
    // The whole run is 50 frames of delay plus two loops of 100, so frame 249 is the last one
    // before completion.
    Frames(74);
    EXPECT_FALSE(a->IsComplete());
    Frames(1);
    EXPECT_TRUE(a->IsComplete());
    EXPECT_EQ(a->FloatValue(), 0.0f);
}

TEST_F(TweenAnimationTest, WithoutAutoPlayItWaitsForPlayAndPauseHoldsIt) {
    auto* a = Make({{"kind", "rotate"}, {"to", 100}, {"ease", "linear"}, {"autoPlay", false}});
    Node& n = a->GetNode();
    Frames(30);
    EXPECT_EQ(n.LocalRotation(), 0.0f);
    EXPECT_FALSE(a->IsPlaying());
    a->Play();
    Frames(30);
    EXPECT_NEAR(n.LocalRotation(), 30.0f, 1e-3);
    a->Pause();
    Frames(30);
    EXPECT_NEAR(n.LocalRotation(), 30.0f, 1e-3);
    a->Play();
    // The 30 paused frames do not count: 30 played before the pause and 70 after it make up the
    // full 100.
    Frames(70);
    EXPECT_EQ(n.LocalRotation(), 100.0f);
}

TEST_F(TweenAnimationTest, KilledOrAutoKilledAnimationIsBuiltAgainByRestart) {
    for (bool autoKill : {false, true}) {
        SCOPED_TRACE(autoKill ? "auto-killed" : "killed");
        auto* a = Make({{"kind", "float"}, {"from", 2}, {"to", 4}, {"autoKill", autoKill}});
        Frames(100);
        EXPECT_EQ(a->FloatValue(), 4.0f);
        // The auto-killed animation is already dead after completing, so only the kept one needs a
        // kill by hand; both then take the same path.
        if (!autoKill) a->Kill();
        EXPECT_FALSE(a->GetTween()->IsActive());
        // A killed tween cannot be replayed, so Restart has to build a new one from the configured
        // values, and that puts the value back at 2 without a frame.
        a->Restart();
        EXPECT_EQ(a->FloatValue(), 2.0f);
        EXPECT_TRUE(a->IsPlaying());
        Frames(100);
        EXPECT_EQ(a->FloatValue(), 4.0f);
        GetScene().DestroyImmediate(&a->GetNode());
    }
}

TEST_F(TweenAnimationTest, RestartAllByIdRestartsTheMatchingAnimationsOfTheScene) {
    auto* a = Make({{"id", "2"}, {"kind", "float"}, {"from", 0}, {"to", 1}}, "a");
    auto* b = Make({{"id", "2"}, {"kind", "float"}, {"from", 0}, {"to", 1}}, "b");
    auto* c = Make({{"id", "1"}, {"kind", "float"}, {"from", 0}, {"to", 1}}, "c");
    Frames(100);
    EXPECT_EQ(TweenAnimation::RestartAllById("2"), 2);
    EXPECT_EQ(a->FloatValue(), 0.0f);
    EXPECT_EQ(b->FloatValue(), 0.0f);
    // The third animation has another id, so it keeps its end value while the other two are
    // already back at 0.
    EXPECT_EQ(c->FloatValue(), 1.0f);
}

TEST_F(TweenAnimationTest, AnimationDiesWithItsNode) {
    // Endless loops rule out a natural end, so an inactive tween afterwards can only be due to the
    // node's death.
    auto* a = Make({{"kind", "localMove"}, {"to", {5, 5}}, {"loops", -1}});
    // This copy keeps the tween object readable after the node and its animation are gone.
    TweenPtr tween = a->GetTween();
    Frames(10);
    GetScene().Destroy(&a->GetNode());
    Frames(10);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(App().GetEngine().Tweens().ActiveCount(), 0u);
}

TEST_F(TweenAnimationTest, KindsRegisteredFromOutsideAreBuiltAndChecked) {
    // The builder returns a bare tween and sets no ease; the animation applies the template's ease
    // to it afterwards, as the OutBack check shows.
    TweenAnimation::RegisterKind("gaugeWidth", {[](TweenAnimation& a) {
                                                    auto* g = a.GetComponent<Gauge>();
                                                    return Tweens::To([g] { return g->width; },
                                                                      [g](float w) { g->width = w; }, a.To().AsFloat(),
                                                                      a.Duration());
                                                },
                                                TweenAnimation::ValueShape::Number, false});
    EXPECT_TRUE(TweenAnimation::HasKind("gaugeWidth"));
    EXPECT_THROW(Make({{"kind", "gaugeWidth"}, {"to", {1, 2}}}), std::invalid_argument);
    // This from is a number and fits the shape, yet it is refused: the kind was registered with
    // false as its last setting.
    EXPECT_THROW(Make({{"kind", "gaugeWidth"}, {"from", 0}, {"to", 1}}), std::invalid_argument);
    auto* a = Make({{"kind", "gaugeWidth"}, {"to", 300}, {"duration", 0.2}, {"ease", "OutBack"}});
    auto* gauge = a->GetComponent<Gauge>();
    EXPECT_EQ(a->GetTween()->GetEase(), Ease::OutBack) << "the template's ease is applied";
    Frames(20);
    EXPECT_EQ(gauge->width, 300.0f);
}

TEST_F(TweenAnimationTest, BadTemplateValuesThrowNamingTheField) {
    struct Case {
        json values;
        std::string named;
    };
    // A valid base that the cases spoil one field at a time, so the reported field can only be the
    // spoiled one.
    const json move = {{"kind", "move"}, {"to", {1, 2}}};
    // Works on a copy of the base, so no case sees another's change; the field is replaced if
    // present and added if not.
    auto with = [&](const char* field, json value) {
        json v = move;
        v[field] = std::move(value);
        return v;
    };
    // Some values are wrong only in combination: from with three numbers fails against a to with
    // two, and rotate refuses the pair that move accepts.
    const Case cases[] = {
        {with("speed", 3), "speed"},
        {with("to", "far"), "to"},
        {with("to", 5), "to"},
        {with("to", json::array()), "to"},
        {with("to", {1, 2, 3, 4, 5}), "to"},
        {with("duration", -1), "duration"},
        {with("duration", "1"), "duration"},
        {with("delay", true), "delay"},
        {with("ease", "OutWobble"), "OutWobble"},
        {with("ease", 3), "ease"},
        {with("loops", 1.5), "loops"},
        {with("loops", 0), "loops"},
        {with("loops", -2), "loops"},
        {with("loopType", "pingpong"), "loopType"},
        {with("autoPlay", 1), "autoPlay"},
        {with("id", 1), "id"},
        {with("from", {1, 2, 3}), "from"},
        {{{"kind", "move"}}, "to"},
        {{{"to", {1, 2}}}, "kind"},
        {{{"kind", "teleport"}, {"to", 1}}, "teleport"},
        {{{"kind", "rotate"}, {"to", {1, 2}}}, "to"},
        {{{"kind", "shake"}, {"from", 1}, {"to", 1}}, "from"},
        {{{"kind", "shake"}, {"to", 1}, {"randomness", 200}}, "randomness"},
        {{{"kind", "shake"}, {"to", 1}, {"vibrato", 0}}, "vibrato"},
        {json::array({1, 2}), "object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.dump());
        // Made without a node, so Configure has to reject bad values before it needs one.
        TweenAnimation animation;
        try {
            animation.Configure(c.values);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no throw";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}
