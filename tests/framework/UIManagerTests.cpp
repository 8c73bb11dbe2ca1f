// The screen manager and the base screen: the order of every screen's hooks when screens are
// shown, frozen, replayed, stacked, closed and destroyed; the pop-up mask and the UI camera depth
// through that; the fades and their callbacks; the failure messages; start-up and tear-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "UiTest.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIMaskManager.h"
#include "framework/UISysDefine.h"

namespace {

enum class Op { Show, Close, Destroy, Escape };
// One step of a scenario. The label is the short screen name, such as P1, which Do turns into a
// path.
struct Action {
    Op op;
    std::string label;
};
Action Show(const char* l) { return {Op::Show, l}; }
Action Close(const char* l) { return {Op::Close, l}; }
Action Destroy(const char* l) { return {Op::Destroy, l}; }
// Escape carries no label because it acts on whatever pop-up is on top of the stack.
Action Escape() { return {Op::Escape, ""}; }

// Seven screens to combine: P for parallel, S for stacked pop-ups, U for unique. P2 and S3 have
// the extra flag set, which makes them clear the pop-up stack, as the hook cases show.
class ScreensTest : public UiTest {
protected:
    ScreensTest() {
        AddScreen("P1", UINodeTypeEnum::Fixed, UIShowModeEnum::Parallel);
        AddScreen("P2", UINodeTypeEnum::Fixed, UIShowModeEnum::Parallel, true);
        AddScreen("P3", UINodeTypeEnum::Normal, UIShowModeEnum::Parallel);
        AddScreen("S1", UINodeTypeEnum::PopUp, UIShowModeEnum::Stack);
        AddScreen("S2", UINodeTypeEnum::PopUp, UIShowModeEnum::Stack);
        AddScreen("S3", UINodeTypeEnum::PopUp, UIShowModeEnum::Stack, true);
        AddScreen("U1", UINodeTypeEnum::Normal, UIShowModeEnum::Unique);
        Install();
    }
    static std::string Path(const std::string& label) { return "Prefabs/UI/" + label; }
    // Close and Destroy are the same manager call. The last argument decides whether the screen is
    // only hidden and kept for the next show, or destroyed.
    void Do(const Action& s) {
        switch (s.op) {
            case Op::Show: Screens().Show(Path(s.label)); break;
            case Op::Close: Screens().Close(Path(s.label), false); break;
            case Op::Destroy: Screens().Close(Path(s.label), true); break;
            case Op::Escape: Screens().OnEscapeCallback(); break;
        }
    }
    std::vector<std::string> StackLabels() {
        std::vector<std::string> labels;
        // The cast is used unchecked, so every screen on the stack has to be a TestScreen.
        for (BaseUI* ui : Screens().StackUIs()) labels.push_back(dynamic_cast<TestScreen*>(ui)->label);
        return labels;
    }
    std::vector<std::string> CurrentLabels() {
        std::vector<std::string> labels;
        // Cuts at the last slash: "Prefabs/UI/P1" gives "P1". Without a slash, rfind gives npos,
        // adding 1 wraps to 0, and the whole text is kept.
        for (const auto& path : Screens().CurrentUINames()) labels.push_back(path.substr(path.rfind('/') + 1));
        return labels;
    }
    Camera* UiCamera() { return GetScene().FindWithTag(UISysDefine::SYS_TAG_UICAMERA)->GetComponent<Camera>(); }
};

// [SECTION] Hook order

struct HookCase {
    // Also becomes the name of the generated test, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<Action> before;  // each followed by a few frames, so the screens have started
    std::vector<Action> act;     // then a few frames
    // The hooks of the act part alone, in exact order; those of the before part are thrown away.
    std::vector<std::string> hooks;
    std::vector<std::string> stack;    // top first
    std::vector<std::string> current;  // parallel and unique screens shown or frozen
};

class HookOrderTest : public ScreensTest, public ::testing::WithParamInterface<HookCase> {};

// In the hook names, false marks a plain show or close and true a freeze or a replay after one; a
// freeze runs OnClose as well. A new screen is woken and enabled inside the Show call, while its
// OnStart and OnShow wait for a frame. So when S2 covers S1, S1's OnDisabled(true) and OnClose
// fall between S2:OnEnabled(false) and S2:OnStart. Closing a stack screen by name acts on the top
// first: Close("S1") with S2 above hides S2 and replays S1.
const HookCase HOOK_CASES[] = {
    {"FirstShowBuildsWakesStartsThenShows", {}, {Show("P1")},
     {"P1:OnAwake", "P1:OnEnabled(false)", "P1:OnStart", "P1:OnShow"}, {}, {"P1"}},
    {"ShowingAShownParallelScreenOnlyRefreshesIt", {Show("P1")}, {Show("P1")}, {"P1:OnShow"}, {}, {"P1"}},
    {"ShowingAHiddenScreenEnablesAndShowsIt", {Show("P1"), Close("P1")}, {Show("P1")},
     {"P1:OnEnabled(false)", "P1:OnShow"}, {}, {"P1"}},
    {"ShowingTheTopPopUpAgainFreezesAndShowsItWithoutPushingIt", {Show("S1")}, {Show("S1")},
     {"S1:OnDisabled(true)", "S1:OnClose", "S1:OnShow"}, {"S1"}, {}},
    {"ASecondPopUpFreezesTheFirst", {Show("S1")}, {Show("S2")},
     {"S2:OnAwake", "S2:OnEnabled(false)", "S1:OnDisabled(true)", "S1:OnClose", "S2:OnStart", "S2:OnShow"}, {"S2", "S1"}, {}},
    {"AScreenThatClearsPopUpsHidesTheStackFirst", {Show("S1"), Show("S2")}, {Show("P2")},
     {"P2:OnAwake", "P2:OnEnabled(false)", "S2:OnDisabled(false)", "S2:OnClose", "S1:OnDisabled(false)", "S1:OnClose",
      "P2:OnStart", "P2:OnShow"},
     {}, {"P2"}},
    {"APopUpThatClearsPopUpsReplacesTheStack", {Show("S1")}, {Show("S3")},
     {"S3:OnAwake", "S3:OnEnabled(false)", "S1:OnDisabled(false)", "S1:OnClose", "S3:OnStart", "S3:OnShow"}, {"S3"}, {}},
    {"ClosingAScreenThatClearsPopUpsHidesTheStackToo", {Show("P2"), Show("S1")}, {Close("P2")},
     {"P2:OnDisabled(false)", "P2:OnClose", "S1:OnDisabled(false)", "S1:OnClose"}, {}, {}},
    {"ClosingAStackScreenByNameClosesTheTopAndReplaysTheOneBelow", {Show("S1"), Show("S2")}, {Close("S1")},
     {"S2:OnDisabled(false)", "S2:OnClose", "S1:OnEnabled(true)", "S1:OnShow"}, {"S1"}, {}},
    {"ClosingAParallelScreenRefreshesTheOthers", {Show("P1"), Show("P3"), Show("S1")}, {Close("P3")},
     {"P3:OnDisabled(false)", "P3:OnClose", "P1:OnShow", "S1:OnShow"}, {"S1"}, {"P1"}},
    {"AUniqueScreenFreezesEveryOther", {Show("P1"), Show("S1")}, {Show("U1")},
     {"U1:OnAwake", "U1:OnEnabled(false)", "P1:OnDisabled(true)", "P1:OnClose", "S1:OnDisabled(true)", "S1:OnClose",
      "U1:OnStart", "U1:OnShow"},
     {"S1"}, {"P1", "U1"}},
    {"ClosingAUniqueScreenReplaysEveryOther", {Show("P1"), Show("S1"), Show("U1")}, {Close("U1")},
     {"U1:OnDisabled(false)", "U1:OnClose", "P1:OnEnabled(true)", "P1:OnShow", "S1:OnEnabled(true)", "S1:OnShow"}, {"S1"}, {"P1"}},
    {"EscapeClosesTheTopPopUpAndLeavesTheOneBelowFrozen", {Show("S1"), Show("S2")}, {Escape()},
     {"S2:OnDisabled(false)", "S2:OnClose"}, {"S1"}, {}},
    {"DestroyingAParallelScreenDisposesIt", {Show("P1")}, {Destroy("P1")},
     {"P1:OnDisabled(false)", "P1:OnClose", "P1:Dispose"}, {}, {}},
    {"DestroyingAStackScreenByNameClosesTheTopThenDestroysTheNamedOne", {Show("S1"), Show("S2")}, {Destroy("S1")},
     {"S2:OnDisabled(false)", "S2:OnClose", "S2:Dispose", "S1:OnEnabled(true)", "S1:OnShow", "S1:OnDisabled(false)",
      "S1:OnClose", "S1:Dispose"},
     {}, {}},
    {"ShowingADestroyedScreenBuildsItAgain", {Show("P1"), Destroy("P1")}, {Show("P1")},
     {"P1:OnAwake", "P1:OnEnabled(false)", "P1:OnStart", "P1:OnShow"}, {}, {"P1"}},
    {"ClosingAHiddenParallelScreenDoesNothing", {Show("P1"), Close("P1")}, {Close("P1")}, {}, {}, {}},
    {"ClosingANeverLoadedScreenDoesNothing", {Show("S1")}, {Close("P3")}, {}, {"S1"}, {}},
};

TEST_P(HookOrderTest, HooksRunInOrder) {
    const HookCase& c = GetParam();
    for (const Action& s : c.before) {
        Do(s);
        // Lets the screen start before the next action. Otherwise its late OnStart and OnShow
        // would mix with the hooks of later steps.
        Step(0.03);
    }
    // Empties the log, so only the hooks caused by act are compared.
    TakeLog();
    for (const Action& s : c.act) Do(s);
    // The hooks of a first show are complete only after a frame, so the log is read after this
    // step.
    Step(0.03);
    EXPECT_EQ(TakeLog(), c.hooks);
    EXPECT_EQ(StackLabels(), c.stack);
    EXPECT_EQ(CurrentLabels(), c.current);
}

INSTANTIATE_TEST_SUITE_P(Screens, HookOrderTest, ::testing::ValuesIn(HOOK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Screens in the scene

TEST_F(ScreensTest, AScreenIsParentedUnderTheLayerOfItsKindAndFillsIt) {
    struct Case {
        const char* label;
        UINodeTypeEnum layer;
    };
    for (Case c : {Case{"P1", UINodeTypeEnum::Fixed}, Case{"P3", UINodeTypeEnum::Normal}, Case{"S1", UINodeTypeEnum::PopUp}}) {
        SCOPED_TRACE(c.label);
        Screens().Show(Path(c.label));
        TestScreen* screen = ScreenOf(Path(c.label));
        // An assertion that stops the test, because the lines below dereference the pointer.
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetNode().Parent(), Screens().Layer(c.layer));
        EXPECT_EQ(screen->AssetsName(), Path(c.label));
        // No frame runs in this test, so the layout is worked out by hand before the rectangles
        // are read.
        ui::Canvas::LayoutAll(GetScene());
        Rect full = Screens().Layer(c.layer)->GetComponent<ui::RectTransform>()->ScreenRect();
        EXPECT_EQ(screen->RootRectTransform()->ScreenRect(), full);
        // Pins the layer to a known size; two rectangles that are equal but both empty would pass
        // the check above. The outer parentheses keep the commas in the braces from splitting the
        // macro's arguments.
        EXPECT_EQ(full, (Rect{0, 0, 540, 960}));
    }
}

TEST_F(ScreensTest, TheCanvasStaysOffUntilTheFirstShowHasRun) {
    // Starts as true, so the test also fails if OnShow is never called.
    bool canvasOnDuringShow = true;
    TestScreen::OnHook() = [&](TestScreen& s, const std::string& hook) {
        if (hook == "OnShow") canvasOnDuringShow = s.RootCanvas()->Enabled();
    };
    Screens().Show(Path("P1"));
    TestScreen* screen = ScreenOf(Path("P1"));
    // Between Show and the first frame the screen already counts as showing and its node is
    // active, but nothing is drawn, because the canvas is off until OnShow has filled the screen.
    EXPECT_TRUE(screen->GetNode().ActiveSelf());
    EXPECT_FALSE(screen->RootCanvas()->Enabled());
    EXPECT_TRUE(screen->IsShowing());
    EXPECT_TRUE(screen->IsWaitingForStart());
    App().Frame();  // the screen starts, the wait ends
    EXPECT_FALSE(canvasOnDuringShow) << "the canvas goes on after OnShow";
    EXPECT_TRUE(screen->RootCanvas()->Enabled());
    EXPECT_TRUE(screen->IsStarted());
    EXPECT_FALSE(screen->IsWaitingForStart());
}

TEST_F(ScreensTest, FreezingKeepsTheObjectActiveWithItsCanvasOffAndItKeepsUpdating) {
    Screens().Show(Path("S1"));
    Step(0.03);
    Screens().Show(Path("S2"));
    Step(0.03);
    TestScreen* s1 = ScreenOf(Path("S1"));
    // This is what separates a frozen screen from a closed one: the node stays active and only the
    // canvas goes off. Closing S2 below switches its node off.
    EXPECT_TRUE(s1->GetNode().ActiveSelf());
    EXPECT_FALSE(s1->RootCanvas()->Enabled());
    EXPECT_FALSE(s1->IsShowing());
    Screens().Close(Path("S2"), false);
    EXPECT_FALSE(ScreenOf(Path("S2"))->GetNode().ActiveSelf());
    // No step is needed here. S1 has already started, so its replay happens inside the Close call.
    EXPECT_TRUE(s1->RootCanvas()->Enabled());
    EXPECT_TRUE(s1->IsShowing());
}

TEST_F(ScreensTest, ClosingAPathWhoseObjectTheEngineDestroyedJustForgetsIt) {
    Screens().Show(Path("P1"));
    Step(0.03);
    // Destroys the node behind the manager's back, so its record for the path now points to an
    // object that is gone after the frame.
    GetScene().Destroy(&ScreenOf(Path("P1"))->GetNode());
    App().Frame();
    // Drops whatever the destruction itself logged; what follows must come from Close alone.
    TakeLog();
    Screens().Close(Path("P1"), true);
    // Even with the destroy flag no hook may run, since there is no screen left to run it on.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
    EXPECT_EQ(Screens().GetUIByName(Path("P1")), nullptr);
    EXPECT_EQ(Screens().LoadedUINames(), std::vector<std::string>{});
}

TEST_F(ScreensTest, HooksMayShowAndCloseScreensAgainFromInsideAShow) {
    // The level select closes the in-game screen from its own OnShow.
    Screens().Show(Path("P1"));
    Step(0.03);
    TestScreen::OnHook() = [&](TestScreen& s, const std::string& hook) {
        // Changes the list of current screens while P3 is still being shown. Closing a parallel
        // screen also refreshes the others, which can lead back into this hook; that ends there,
        // because closing a hidden screen does nothing.
        if (s.label == "P3" && hook == "OnShow") Screens().Close(Path("P1"), false);
    };
    Screens().Show(Path("P3"));
    Step(0.03);
    EXPECT_EQ(CurrentLabels(), std::vector<std::string>{"P3"});
    EXPECT_FALSE(ScreenOf(Path("P1"))->GetNode().ActiveSelf());
}

TEST_F(ScreensTest, BackPushedLogsAndClosesTheScreen) {
    Screens().Show(Path("P1"));
    Step(0.03);
    ScreenOf(Path("P1"))->OnBackPushed();
    EXPECT_TRUE(log.Contains("关闭ui:Prefabs/UI/P1"));
    // Checked without a step: the close takes effect within the call.
    EXPECT_FALSE(ScreenOf(Path("P1"))->IsShowing());
}

TEST_F(ScreensTest, UninstallClosesAndDestroysEveryScreenAndForgetsEverything) {
    for (const char* l : {"P1", "S1", "S2"}) {
        Screens().Show(Path(l));
        Step(0.03);
    }
    // Refs instead of plain pointers, so that the nodes can be asked after they have been
    // destroyed.
    std::vector<Ref<Node>> nodes;
    for (const char* l : {"P1", "S1", "S2"}) nodes.emplace_back(&ScreenOf(Path(l))->GetNode());
    TakeLog();
    Screens().Uninstall();
    // Destruction is carried out at the end of a frame, so the Refs turn empty only after this
    // one.
    App().Frame();
    for (auto& n : nodes) EXPECT_EQ(n.Get(), nullptr);
    EXPECT_EQ(Screens().LoadedUINames(), std::vector<std::string>{});
    EXPECT_EQ(Screens().StackUIs().size(), 0u);
    EXPECT_EQ(Screens().RootCanvas(), nullptr);
    EXPECT_FALSE(static_cast<bool>(Screens().LoadResourceFunc));
    // Only the Dispose hooks are counted, once per screen. Closing S2 may replay S1 before S1 goes
    // as well, and the test leaves that order open.
    auto hooks = TakeLog();
    for (const char* dispose : {"P1:Dispose", "S1:Dispose", "S2:Dispose"})
        EXPECT_EQ(std::count(hooks.begin(), hooks.end(), dispose), 1) << dispose;
}

TEST_F(ScreensTest, TheRootCanvasIsKeptAcrossSceneLoads) {
    EXPECT_TRUE(Root()->KeptAcrossLoads());
    EXPECT_EQ(Screens().RootCanvas(), Root());
}

// [SECTION] Mask and camera depth

TEST_F(ScreensTest, TwoStackedPopUpsRaiseTheCameraDepthBy200AndAPlainCloseRestoresIt) {
    // Expected depths are given relative to this value, so the test does not rely on the camera's
    // own setting.
    const float start = UiCamera()->Depth();
    std::vector<std::pair<std::string, float>> depths;
    std::vector<std::pair<std::string, bool>> masks;
    // Records depth and mask at the moment of each hook, since the state in the middle of a Close
    // cannot be seen from outside the call.
    TestScreen::OnHook() = [&](TestScreen& s, const std::string& hook) {
        depths.emplace_back(s.label + ":" + hook, UiCamera()->Depth());
        masks.emplace_back(s.label + ":" + hook, UIMaskManager::Instance().MaskPanel()->ActiveSelf());
    };
    Screens().Show(Path("S1"));
    Step(0.03);
    EXPECT_FLOAT_EQ(UiCamera()->Depth(), start + 100);
    Screens().Show(Path("S2"));
    Step(0.03);
    EXPECT_FLOAT_EQ(UiCamera()->Depth(), start + 200);

    // The lookups below take the first entry with a given name, so the entries from the opening
    // phase have to go first.
    depths.clear();
    masks.clear();
    Screens().Close(Path("S2"), false);
    // The top closes (mask off, depth back), then the one below returns with the mask behind it.
    auto depthAt = [&](const std::string& hook) {
        auto it = std::find_if(depths.begin(), depths.end(), [&](auto& d) { return d.first == hook; });
        // A hook that never ran gives -1, which matches none of the expected depths, so a missing
        // hook fails the comparison.
        return it == depths.end() ? -1.0f : it->second;
    };
    auto maskAt = [&](const std::string& hook) {
        return std::find_if(masks.begin(), masks.end(), [&](auto& m) { return m.first == hook; })->second;
    };
    // The close puts the depth back to the start value instead of taking off 100, and the replay
    // of S1 then adds its own 100. With a start of 1 the depth goes 201, 1, 101.
    EXPECT_FLOAT_EQ(depthAt("S2:OnClose"), start);
    EXPECT_FALSE(maskAt("S2:OnClose"));
    EXPECT_FLOAT_EQ(depthAt("S1:OnEnabled(true)"), start + 100);
    EXPECT_TRUE(maskAt("S1:OnEnabled(true)"));

    Node* mask = UIMaskManager::Instance().MaskPanel();
    Node* s1 = &ScreenOf(Path("S1"))->GetNode();
    // Sibling indexes can be compared only under one parent, so the test stops here if the parents
    // differ.
    ASSERT_EQ(mask->Parent(), s1->Parent());
    EXPECT_EQ(s1->SiblingIndex(), mask->SiblingIndex() + 1) << "the pop-up lies just above the mask";
    // The alpha is 100 on a scale of 255, about 0.39, so the screen below stays visible through
    // the mask.
    EXPECT_FLOAT_EQ(UIMaskManager::Instance().MaskImage()->GetColor().a, 100.0f / 255.0f);

    Screens().Close(Path("S1"), false);
    EXPECT_FLOAT_EQ(UiCamera()->Depth(), start);
    EXPECT_FALSE(mask->ActiveSelf());
}

TEST_F(ScreensTest, AFixedScreenPutsNoMask) {
    Screens().Show(Path("P1"));
    Step(0.03);
    // Existing() is asked first: either there is no mask manager at all, or its panel is off.
    EXPECT_FALSE(UIMaskManager::Existing() && UIMaskManager::Instance().MaskPanel()->ActiveSelf());
    EXPECT_FLOAT_EQ(UiCamera()->Depth(), 1);
}

// [SECTION] Fades

TEST_F(ScreensTest, WithoutUsableFadingBothFadesCallBackAtOnceInsideTheCall) {
    struct Case {
        const char* name;
        std::function<void(UiTest&)> setUp;
    };
    const Case cases[] = {
        {"fading switched off", [](UiTest&) { UIManager::Instance().SetUseFading(false); }},
        {"fade image inactive", [](UiTest&) { UIManager::Instance().FadeImage()->GetNode().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the case before switched off, so each case has exactly one reason why fading
        // cannot be used.
        Screens().SetUseFading(true);
        Screens().FadeImage()->GetNode().SetActive(true);
        c.setUp(*this);
        int shown = 0, hidden = 0;
        Screens().ShowFade(0.5f, [&] { ++shown; });
        // Checked before any step, which proves that the callback ran inside the call and not on a
        // later frame.
        EXPECT_EQ(shown, 1);
        Screens().HideFade(0.5f, [&] { ++hidden; });
        EXPECT_EQ(hidden, 1);
        // Longer than the 0.5 second fade, so a callback that had been scheduled as well would
        // show up as a second call.
        Step(1);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(hidden, 1);
        Screens().ShowFade(0.5f, nullptr);  // no callback: nothing to run, nothing fails
    }
}

TEST_F(ScreensTest, UseFadingShowsAndHidesTheFadeImage) {
    Screens().SetUseFading(false);
    EXPECT_FALSE(Screens().FadeImage()->GetNode().ActiveSelf());
    EXPECT_FALSE(Screens().UseFading());
    Screens().SetUseFading(true);
    EXPECT_TRUE(Screens().FadeImage()->GetNode().ActiveSelf());
}

TEST_F(ScreensTest, ShowFadeCoversTheScreenThenCallsBack) {
    ui::Image* fade = Screens().FadeImage();
    // Starts from a clear image that lets taps through, so both the rising alpha and the blocking
    // must come from ShowFade. A duration of 0 sets the alpha at once.
    fade->CrossFadeAlpha(0, 0);
    fade->SetRaycastTarget(false);
    int called = 0;
    Screens().ShowFade(0.4f, [&] { ++called; });
    EXPECT_TRUE(fade->RaycastTarget()) << "the fade blocks taps at once";
    // Half of the 0.4 seconds, so the alpha should be near 0.5. The bounds of 0.3 and 0.7 leave
    // room for the length of the frames.
    Step(0.2);
    EXPECT_EQ(called, 0);
    EXPECT_GT(fade->FadeAlpha(), 0.3f);
    EXPECT_LT(fade->FadeAlpha(), 0.7f);
    // 0.45 seconds in all, just past the end of the fade.
    Step(0.25);
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(fade->FadeAlpha(), 1);
}

TEST_F(ScreensTest, HideFadeClearsTheScreenThenCallsBackAndStopsBlocking) {
    ui::Image* fade = Screens().FadeImage();
    int called = 0;
    Screens().HideFade(0.3f, [&] { ++called; });
    EXPECT_EQ(Screens().PendingHideCallbacks(), 3u);  // the callback, blocking off, the clear step
    Step(0.2);
    EXPECT_EQ(called, 0);
    // Taps stay blocked for the whole fade; blocking is switched off by the same chain of
    // callbacks that runs at the end.
    EXPECT_TRUE(fade->RaycastTarget());
    // 0.35 seconds in all, past the 0.3 of the fade, so the whole chain has run and cleared
    // itself.
    Step(0.15);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(fade->RaycastTarget());
    EXPECT_FLOAT_EQ(fade->FadeAlpha(), 0);
    EXPECT_EQ(Screens().PendingHideCallbacks(), 0u);
}

TEST_F(ScreensTest, ASecondHideFadeBeforeTheFirstEndsRunsTheFirstCallbackAgain) {
    std::vector<std::string> calls;
    Screens().HideFade(0.3f, [&] { calls.push_back("first"); });
    // The first delay runs from 0 to 0.3 and the second from 0.1 to 0.4. The steps below stop at
    // 0.32 and 0.42, just after each of them ends.
    Step(0.1);
    Screens().HideFade(0.3f, [&] { calls.push_back("second"); });
    Step(0.22);  // the first delay is over
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    Step(0.1);  // the second one's chain still holds the first callback
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"}));
    // Nothing is left over: both delays have run, and no callback comes a further time.
    Step(1);
    EXPECT_EQ(calls.size(), 3u);
}

// [SECTION] Failures

struct FailureCase {
    const char* name;
    // Has to end in a std::runtime_error. It takes the base fixture because the derived one needs
    // this struct as its parameter and is declared later.
    std::function<void(ScreensTest&)> act;
    std::string message;
    std::string logged;  // also in the log, when not empty
};

// The using lines make protected members public, since the lambdas in the table are not members of
// the fixture. Their downcasts hold because the table is run only by this fixture.
class ScreenFailureTest : public ScreensTest, public ::testing::WithParamInterface<FailureCase> {
public:
    using ScreensTest::AddScreen;
    using ScreensTest::AddTemplate;
    using ScreensTest::GetScene;
    using ScreensTest::Path;
    using ScreensTest::ScreenOf;
};

const FailureCase FAILURE_CASES[] = {
    {"EmptyName", [](ScreensTest&) { UIManager::Instance().Show(""); }, "UI--uiName 为 Null", ""},
    {"NoTemplateAtThePath", [](ScreensTest&) { UIManager::Instance().Show("Prefabs/UI/Nope"); },
     "未指定UI预制件加载方法或UI预制件路径指定错误 ==>Prefabs/UI/Nope", ""},
    {"NoLoadFunction",
     [](ScreensTest&) {
         // A missing load function and a wrong path give the same message, so only the path at its
         // end differs from the case before.
         UIManager::Instance().LoadResourceFunc = nullptr;
         UIManager::Instance().Show("Prefabs/UI/P1");
     },
     "未指定UI预制件加载方法或UI预制件路径指定错误 ==>Prefabs/UI/P1", ""},
    {"TemplateWithoutAScreenComponent",
     [](ScreensTest& t) {
         // The template loads and has a canvas but no screen component. The error is general, and
         // it is the log line that names the path.
         static_cast<ScreenFailureTest&>(t).AddTemplate("Prefabs/UI/Plain", R"({"name": "Plain", "components": [{"type": "Canvas"}]})");
         UIManager::Instance().Show("Prefabs/UI/Plain");
     },
     "UI--baseUI 加载失败", "Prefabs/UI/PlainUI 脚本加载失败"},
    {"NoRootCanvas",
     [](ScreensTest& t) {
         auto& f = static_cast<ScreenFailureTest&>(t);
         // Removed at once; a deferred Destroy would leave the canvas in the scene while Show
         // runs.
         f.GetScene().DestroyImmediate(f.GetScene().FindWithTag("Canvas_Root"));
         UIManager::Instance().Show("Prefabs/UI/P1");
     },
     "UI--baseUI 加载失败", "窗体加载失败！"},
    {"ShowModeOutsideTheEnumeration",
     [](ScreensTest& t) {
         // The 7 stands in the place of the show mode and returns at the end of the message. In
         // the next case the layer gets a 9 in the same way.
         static_cast<ScreenFailureTest&>(t).AddTemplate("Prefabs/UI/Odd", UiTest::ScreenJson("Odd", 1, 7, false, 3));
         UIManager::Instance().Show("Prefabs/UI/Odd");
     },
     "未登记的UI类型--7", ""},
    {"LayerOutsideTheEnumeration",
     [](ScreensTest& t) {
         static_cast<ScreenFailureTest&>(t).AddTemplate("Prefabs/UI/Odd", UiTest::ScreenJson("Odd", 9, 0, false, 3));
         UIManager::Instance().Show("Prefabs/UI/Odd");
     },
     "未登记的UI类型--9", ""},
    {"CloseMeetsAShowModeOutsideTheEnumeration",
     [](ScreensTest& t) {
         auto& f = static_cast<ScreenFailureTest&>(t);
         UIManager::Instance().Show(f.Path("P1"));
         // Changed only after the show has succeeded. A bad mode in the template would already
         // fail in Show, and Close's own check would not be reached.
         f.ScreenOf(f.Path("P1"))->CurrentUIType().uiShowMode = static_cast<UIShowModeEnum>(5);
         UIManager::Instance().Close(f.Path("P1"), false);
     },
     "未登记的UI类型--5", ""},
    {"TheStackFindsNoLoadedScreen",
     [](ScreensTest& t) {
         auto& f = static_cast<ScreenFailureTest&>(t);
         UIManager::Instance().Show(f.Path("S1"));
         UIManager::Instance().Show(f.Path("S2"));
         // Hides S2 but keeps it loaded, and leaves S1 on top, so the next Show of S2 has to
         // freeze S1.
         UIManager::Instance().Close(f.Path("S2"), false);
         // Freezing the top destroys the screen about to be shown.
         TestScreen::OnHook() = [&f](TestScreen& s, const std::string& hook) {
             if (s.label == "S1" && hook == "OnDisabled(true)") f.GetScene().Destroy(&f.ScreenOf(f.Path("S2"))->GetNode());
         };
         UIManager::Instance().Show(f.Path("S2"));
     },
     "UIManager catch an error", ""},
};

TEST_P(ScreenFailureTest, FailsWithTheFrameworksMessage) {
    const FailureCase& c = GetParam();
    try {
        c.act(*this);
        // FAIL records the failure and returns from the test without throwing, so the catch below
        // does not see it.
        FAIL() << "no error was raised";
    } catch (const std::runtime_error& e) {
        // The whole message must match, including any path or number at its end.
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    if (!c.logged.empty()) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFailureTest, ::testing::ValuesIn(FAILURE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses UiTest directly, because the constructor of ScreensTest has already called Install, and
// here the fade image must be changed before that.
TEST_F(UiTest, InstallWarnsWhenTheFadeImageIsMissingOrInactive) {
    struct Case {
        const char* name;
        std::function<void(Node*)> change;
        const char* warning;
    };
    const Case cases[] = {
        {"missing", [](Node* fade) { fade->GetScene().DestroyImmediate(fade); }, "Image_fadeBG 未定义"},
        {"inactive", [](Node* fade) { fade->SetActive(false); }, "Image_fadeBG 未启用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a newly built UI root, so the image removed in the first case is there
        // again for the second.
        GetScene().Clear();
        Instantiate(*Resources::LoadTemplate("Scenes/UIRoot"));
        c.change(GetScene().Find("Image_fadeBG"));
        // Opened only after the scene is prepared, so the count covers the lines written from
        // Install onwards.
        LogCapture lines;
        Install();
        EXPECT_EQ(lines.Count(LogLevel::Warning, c.warning), 1);
        int called = 0;
        // The fade would take a second and no frame is run, so a count of 1 can only come from the
        // call itself.
        UIManager::Instance().ShowFade(1, [&] { ++called; });
        EXPECT_EQ(called, 1) << "without a usable fade image the callback runs at once";
    }
}

}  // namespace
