// The desktop loop on SDL's dummy video driver: window events pause and resume the engine (and
// hold the sound), input reaches the engine flipped, F11 toggles full screen, quitting ends the
// loop with OnApplicationQuit, the window's frame can be read back, a still scene is drawn again
// only when something asks for a frame, the sound device opens after the first frame, the heap is
// handed back when the loop goes idle, and the window's frame is kept and redrawn only where it
// changed, except after a resize or a loss of the renderer's textures.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "EngineTest.h"
#include "SdlScene.h"
#include "engine/AudioDevice.h"
#include "engine/sdl/RetainedFrame.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlAudioDevice.h"

using namespace sdltest;

namespace {
// What Probe was told, kept outside the component so a test can still read it after the engine has
// quit.
struct Seen {
    std::vector<bool> pauses;
    int updates = 0;
    bool quit = false;
};

// Writes into a Seen it does not own, which must outlive the component; the fixture declares
// `seen` before `app` for that.
class Probe : public Component {
public:
    explicit Probe(Seen& seen) : _seen(seen) {}
    void Update() override { ++_seen.updates; }
    void OnApplicationPause(bool paused) override { _seen.pauses.push_back(paused); }
    void OnApplicationQuit() override { _seen.quit = true; }

private:
    Seen& _seen;
};

/// Asks for the next frame in every frame while `moving` holds, as an animation does.
class Mover : public Component {
public:
    // Holds a reference, so a test starts and stops the animation by flipping its own variable
    // between frames.
    explicit Mover(const bool& moving) : _moving(moving) {}
    void Update() override {
        if (_moving) Engine::Current().RequestFrame();
    }

private:
    const bool& _moving;
};

class SdlAppTest : public ::testing::Test {
protected:
    SdlAppTest() {
        // Override priority beats an SDL_VIDEODRIVER set in the environment. The hint has to be in
        // place before an SdlApp starts SDL's video.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        Log::SetEchoToStderr(false);
        // The current audio device is shared by the whole process, so each test resets it on the
        // way in and on the way out.
        AudioDevice::Reset();
    }
    ~SdlAppTest() override {
        app.reset();
        AudioDevice::Reset();
        Log::SetEchoToStderr(true);
        SDL_ResetHints();
    }
    // Turns audio off whatever the caller passed, and runs one frame so that later checks see only
    // the events a test pushes itself. Tests that look at the time before the first frame build
    // the app on their own instead.
    SdlApp& Open(SdlAppOptions options = {}) {
        options.audio = false;
        app = std::make_unique<SdlApp>(options);
        app->GetEngine().App().targetFrameRate = 200;  // keep the test quick
        app->GetScene().CreateNode("Probe")->AddComponent<Probe>(seen);
        app->Frame();  // the events of opening the window
        return *app;
    }
    // Only queues a copy of the event; nothing happens until the next Frame() or RunFor() takes it
    // from the queue.
    static void PushWindowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        SDL_PushEvent(&e);
    }

    LogCapture log;
    Seen seen;
    std::unique_ptr<SdlApp> app;
};
}  // namespace

TEST_F(SdlAppTest, MinimisingPausesTheGameAndItsSoundAndRestoringResumes) {
    SdlApp& a = Open();
    int before = seen.updates;
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    a.Frame();
    EXPECT_EQ(seen.pauses, std::vector<bool>{true});
    EXPECT_TRUE(a.GetEngine().App().paused);
    EXPECT_TRUE(AudioDevice::Current().Suspended());
    a.Frame();
    // The count was taken before the event was pushed, so neither the frame that handles the
    // minimising nor the one after it may update.
    EXPECT_EQ(seen.updates, before) << "no frames run while minimised";

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    a.Frame();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(seen.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(a.GetEngine().App().paused);
    EXPECT_FALSE(AudioDevice::Current().Suspended());
    EXPECT_GT(seen.updates, before);
}

TEST_F(SdlAppTest, LosingFocusPausesUnlessTheGameRunsInTheBackground) {
    SdlApp& a = Open();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    a.Frame();
    EXPECT_TRUE(a.GetEngine().App().paused);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    a.Frame();
    EXPECT_FALSE(a.GetEngine().App().paused);
    EXPECT_EQ(seen.pauses, (std::vector<bool>{true, false}));
}

TEST_F(SdlAppTest, AWindowThatLosesFocusBeforeItsFirstFrameStillShowsTheGame) {
    // Another window taking the focus while the game starts must not leave only the backdrop.
    SdlAppOptions options;
    options.audio = false;
    app = std::make_unique<SdlApp>(options);
    app->GetScene().CreateNode("Probe")->AddComponent<Probe>(seen);
    app->PresentBackdrop();
    // Queued after the backdrop but before any Frame(), so a single call has to both show the
    // scene and pause.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    app->Frame();
    EXPECT_TRUE(app->GetEngine().App().paused);
    EXPECT_GE(app->FirstFrameSeconds(), 0) << "the game's first frame is on screen";
    const int updates = seen.updates;
    // A still scene runs no frame anyway. Asking for one leaves the pause as the only thing that
    // can hold the update back.
    app->GetEngine().RequestFrame();
    app->Frame();
    EXPECT_EQ(seen.updates, updates) << "and then it waits, paused";
}

TEST_F(SdlAppTest, RunningInTheBackgroundIgnoresFocusButNotMinimising) {
    SdlAppOptions options;
    options.runInBackground = true;
    SdlApp& a = Open(options);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    int before = seen.updates;
    // Without a request a still scene may run no frame, and the count below would then say nothing
    // about focus.
    a.GetEngine().RequestFrame();  // something on screen moves
    a.Frame();
    EXPECT_FALSE(a.GetEngine().App().paused);
    EXPECT_GT(seen.updates, before);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    a.Frame();
    EXPECT_TRUE(a.GetEngine().App().paused);
}

TEST_F(SdlAppTest, MouseEventsReachTheEngineInScreenPixels) {
    SdlApp& a = Open();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 0;
    e.button.y = 0;
    SDL_PushEvent(&e);
    a.Frame();
    const InputState& input = a.GetEngine().GetInput();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // SDL counts y down from the top and the engine up from the bottom, so a click at SDL's (0, 0)
    // is at (0, screenHeight). Buttons are renumbered too: SDL's left button is 1, the engine's is
    // 0.
    EXPECT_EQ(input.MousePosition(), Vector2(0, static_cast<float>(a.GetEngine().App().screenHeight)));
}

TEST_F(SdlAppTest, F11TogglesFullScreen) {
    SdlApp& a = Open();
    bool before = a.IsFullscreen();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
    a.Frame();
    EXPECT_NE(a.IsFullscreen(), before);
    EXPECT_TRUE(a.GetEngine().GetInput().GetKeyDown(Key::F11)) << "the game still sees the key";
}

TEST_F(SdlAppTest, ClosingTheWindowEndsTheLoopAndQuitsTheGame) {
    SdlApp& a = Open();
    SDL_Event e{};
    e.type = SDL_QUIT;
    // Has to be queued before Run(), which returns only when the loop ends.
    SDL_PushEvent(&e);
    EXPECT_EQ(a.Run(), 0);
    EXPECT_TRUE(seen.quit);
}

TEST_F(SdlAppTest, ApplicationQuitEndsTheLoop) {
    SdlApp& a = Open();
    Application::Quit();
    EXPECT_FALSE(a.Frame());
}

TEST_F(SdlAppTest, TheWindowShowsTheSceneAndCanBeReadBack) {
    SdlApp& a = Open();
    std::string dir = ::testing::TempDir();
    // Size 1 shows 2 world units of height. The 40-pixel picture is 0.4 units at 100 pixels a
    // unit, a fifth of the window's height, so it covers the centre and leaves the corner to the
    // background.
    AddCamera(a.GetScene(), 1);
    AddSprite(a.GetScene(), WritePicture(dir, "pagoda-red", 40, 40, {1, 0, 0}), {0, 0, 0}, 0);
    a.RunFor(0.1);
    EXPECT_GT(a.FramesPresented(), 0);
    EXPECT_GE(a.FirstFrameSeconds(), 0);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(a.ReadPixels(rgba, w, h)) << (log.Lines().empty() ? "" : log.Lines().back());
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(w) * h * 4);
    // Rows are w pixels of 4 bytes: with w = 4 and h = 2 the centre is row 1, column 2, at byte (1
    // * 4 + 2) * 4 = 24.
    const std::uint8_t* centre = &rgba[(static_cast<std::size_t>(h / 2) * w + w / 2) * 4];
    EXPECT_EQ((Rgb{centre[0], centre[1], centre[2]}), (Rgb{255, 0, 0}));
    const std::uint8_t* corner = &rgba[0];
    EXPECT_TRUE(Near(Rgb{corner[0], corner[1], corner[2]}, {0x1E, 0x4D, 0x45}, 8)) << "the jade background";
}

TEST_F(SdlAppTest, TheBackdropShowsBeforeTheFirstFrameAndTheFirstFrameHookWaitsForTheScene) {
    SdlAppOptions options;
    options.audio = false;
    app = std::make_unique<SdlApp>(options);
    int hooked = 0;
    app->SetFirstFrameHook([&] { ++hooked; });
    app->PresentBackdrop();
    EXPECT_EQ(app->FramesPresented(), 1);
    EXPECT_GE(app->BackdropSeconds(), 0);
    // The time stays negative until a frame of the scene is shown, though the backdrop already
    // counts as a presented frame.
    EXPECT_LT(app->FirstFrameSeconds(), 0) << "the backdrop is not the scene's first frame";
    EXPECT_EQ(hooked, 0);
    app->Frame();
    EXPECT_EQ(app->FramesPresented(), 2);
    EXPECT_GE(app->FirstFrameSeconds(), app->BackdropSeconds());
    EXPECT_EQ(hooked, 1);
    app->GetEngine().RequestFrame();
    app->Frame();
    EXPECT_EQ(hooked, 1) << "once";
}

TEST_F(SdlAppTest, AStillSceneIsDrawnAgainOnlyWhenInputOrADueTimerAsks) {
    SdlApp& a = Open();
    a.RunFor(0.1);  // the probe's first frames
    long long drawn = a.FramesPresented();
    int updates = seen.updates;
    a.RunFor(1.0);
    EXPECT_EQ(a.FramesPresented(), drawn) << "a second of a still scene draws nothing";
    EXPECT_EQ(seen.updates, updates) << "and runs no frame";

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // Probe does not react to the key, so the input alone must bring about the frame.
    e.key.keysym.sym = SDLK_h;
    SDL_PushEvent(&e);
    a.RunFor(0.2);
    EXPECT_GT(a.FramesPresented(), drawn) << "a key press is drawn";

    drawn = a.FramesPresented();
    bool rang = false;
    // The flag is a parameter and not a capture because the lambda is a temporary, gone once this
    // statement ends. A coroutine keeps its parameters in its own frame, but would reach captures
    // through the destroyed lambda.
    a.GetScene().Find("Probe")->GetComponent<Probe>()->StartRoutine([](bool& flag) -> Routine {
        co_await WaitForSeconds{0.6};  // from the last frame, at most 0.2 s ago
        flag = true;
    }(rang));
    // The timer is due 0.4 to 0.6 s from now. This run ends at 0.2 s, before it, and the next at
    // 0.8 s, after it.
    a.RunFor(0.2);
    EXPECT_EQ(a.FramesPresented(), drawn) << "nothing before the timer is due";
    a.RunFor(0.6);
    EXPECT_TRUE(rang);
    EXPECT_EQ(a.FramesPresented(), drawn + 1) << "one frame, when the timer is due";
}

TEST_F(SdlAppTest, TheSoundDeviceOpensOnceTheFirstFrameIsShownAndClosesWhileTheGameIsQuiet) {
    SdlAppOptions options;
    options.audio = true;  // on SDL's dummy output
    app = std::make_unique<SdlApp>(options);
    // The SDL device is already the current one once the app is built, but not yet open; the cast
    // gives null if another kind is installed.
    auto* device = dynamic_cast<SdlAudioDevice*>(&AudioDevice::Current());
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->IsOpen()) << "nothing of the sound is on the way to the first frame";
    app->PresentBackdrop();
    EXPECT_FALSE(device->IsOpen()) << "the backdrop is not the scene's first frame";
    app->Frame();
    EXPECT_TRUE(device->IsOpen());
    EXPECT_FALSE(device->IsSilent());

    // Nothing sounds: the still loop lets the output close, without drawing a frame for it.
    const long long drawn = app->FramesPresented();
    // Half a second beyond the rest time leaves room for the loop to notice the silence.
    app->RunFor(SdlAudioDevice::REST_SECONDS + 0.5);
    EXPECT_TRUE(device->IsResting()) << "a quiet game's sound thread stops";
    EXPECT_EQ(app->FramesPresented(), drawn);
    AudioDevice::Current().Play(AudioClip{"click", std::string(PAGODA_MEDIA_DIR) + "/Sound/click.wav"}, 1, false);
    EXPECT_TRUE(device->IsOpen()) << "the next sound opens it again";
}

TEST_F(SdlAppTest, TheHeapGoesBackToTheSystemWhenTheLoopGoesIdleAtMostEveryFewSeconds) {
    SdlAppOptions options;
    options.audio = false;
    app = std::make_unique<SdlApp>(options);
    app->GetEngine().App().targetFrameRate = 200;
    bool moving = true;
    app->GetScene().CreateNode("Mover")->AddComponent<Mover>(moving);
    app->RunFor(0.2);
    // At 200 frames a second 0.2 s has room for about 40, so asking for more than 5 proves the
    // loop was busy and still allows for a slow machine.
    EXPECT_GT(app->FramesPresented(), 5);
    EXPECT_EQ(app->HeapTrims(), 0) << "not while frames keep coming";
    moving = false;
    app->RunFor(0.2);
    EXPECT_EQ(app->HeapTrims(), 1) << "once the loop has gone idle";
    moving = true;
    // Setting `moving` is not enough: an idle loop calls no Update, so Mover cannot ask for the
    // first frame itself.
    app->GetEngine().RequestFrame();
    app->RunFor(0.1);
    moving = false;
    app->RunFor(0.1);
    EXPECT_EQ(app->HeapTrims(), 1) << "a second idle spell soon after gives nothing back again";
}

TEST_F(SdlAppTest, TheWindowRedrawsOnlyWhatChangedExceptAfterAResizeOrALossOfItsTextures) {
    SdlApp& a = Open();
    std::string dir = ::testing::TempDir();
    AddCamera(a.GetScene(), 1);
    SpriteRenderer& red = AddSprite(a.GetScene(), WritePicture(dir, "pagoda-kept-red", 40, 40, {1, 0, 0}), {0, 0, 0}, 0);
    a.RunFor(0.1);
    using Kind = RetainedFrame::Kind;
    // Forces one frame through the still loop and tells how much of it was redrawn.
    auto next = [&] {
        a.GetEngine().RequestFrame();
        a.Frame();
        return a.Retained().LastStats().kind;
    };
    EXPECT_EQ(next(), Kind::Same) << "nothing changed";
    // Half a unit is h / 4 pixels, as the window shows 2 units of height. With h = 600 the sprite
    // is 120 pixels wide and its centre moves 150 to the left, so the point 10 right of the middle
    // was covered before and is now clear.
    red.GetNode().SetLocalPosition({-0.5f, 0, 0});
    EXPECT_EQ(next(), Kind::Partial) << "a sprite moved";
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(a.ReadPixels(rgba, w, h));
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(w / 2 - h / 4, h / 2), (Rgb{255, 0, 0})) << "where it went";
    EXPECT_TRUE(Near(at(w / 2 + 10, h / 2), {0x26, 0x5E, 0x52}, 12)) << "where it was: the background again";

    // Each cause makes the kept frame useless in its own way: its size no longer fits, the
    // contents of target textures are gone, or all textures are.
    struct Loss {
        const char* name;
        std::function<void()> cause;
    };
    const Loss losses[] = {
        {"a resize", [&] { a.ToggleFullscreen(); }},
        {"the render targets lost", [] {
             SDL_Event e{};
             e.type = SDL_RENDER_TARGETS_RESET;
             SDL_PushEvent(&e);
         }},
        {"the device lost", [] {
             SDL_Event e{};
             e.type = SDL_RENDER_DEVICE_RESET;
             SDL_PushEvent(&e);
         }},
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        // Shows that the frame is settled again after the previous loss, so a whole redraw below
        // can come only from this one.
        EXPECT_EQ(next(), Kind::Same);
        long long presented = a.FramesPresented();
        loss.cause();
        // No frame is requested here, unlike in next(): the loss itself must wake the still loop.
        a.RunFor(0.05);
        EXPECT_GT(a.FramesPresented(), presented) << "drawn again without being asked";
        EXPECT_EQ(a.Retained().LastStats().kind, Kind::Whole);
    }
}
