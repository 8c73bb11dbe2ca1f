// SDL events into engine events: positions flipped to y-up screen pixels and scaled on high-DPI
// windows, buttons renumbered, fingers given small ids, keys mapped and repeats dropped.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/sdl/SdlEventTranslator.h"

namespace {
using Type = InputEvent::Type;

// SDL_Event is a union: the type tells which member holds the data, so it must be one of the mouse
// button types for the button fields set here. Positions are in window points, counted down from
// the top left.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not in points
// as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class InputTest : public ::testing::Test {
protected:
    // The window's size in points and in pixels are equal here, so the scale is 1 and a test sees
    // only the flip, y = 960 − y. A test of scaling calls SetSizes again.
    InputTest() { events.SetSizes(540, 960, 540, 960); }
    SdlEventTranslator events;
};
}  // namespace

TEST_F(InputTest, MouseAtTheTopLeftIsAtTheTopOfTheScreen) {
    auto e = events.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, Type::MouseDown);
    EXPECT_EQ(e->position, Vector2(0, 960));
    EXPECT_EQ(e->button, 0);
}

TEST_F(InputTest, MousePositionsAreFlipped) {
    auto up = events.Translate(MouseButton(SDL_MOUSEBUTTONUP, 540, 960));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, Type::MouseUp);
    EXPECT_EQ(up->position, Vector2(540, 0));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 160;
    auto moved = events.Translate(move);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->type, Type::MouseMove);
    // The flip gives 960 − 160 = 800; x is left as it was.
    EXPECT_EQ(moved->position, Vector2(100, 800));
}

TEST_F(InputTest, HighDpiWindowsScalePointsToPixels) {
    events.SetSizes(540, 960, 1080, 1920);
    auto e = events.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240));
    ASSERT_TRUE(e);
    // There are two pixels to a point: x is 270 × 2 = 540 and y is (960 − 240) × 2 = 1440.
    EXPECT_EQ(e->position, Vector2(540, 1440));
}

// SDL counts left 1, middle 2, right 3 and the engine left 0, right 1, middle 2, so subtracting
// one would swap the right and middle buttons.
TEST_F(InputTest, ButtonsAreRenumberedLeftRightMiddle) {
    EXPECT_EQ(events.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT))->button, 1);
    EXPECT_EQ(events.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_MIDDLE))->button, 2);
    EXPECT_FALSE(events.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_X1))) << "side buttons are not the game's";
}

TEST_F(InputTest, FingersGetSmallIdsAndScreenPixels) {
    // The two SDL ids are large and out of order, so the small ids can only come from the order in
    // which the fingers went down.
    auto a = events.Translate(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    auto b = events.Translate(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->type, Type::TouchDown);
    EXPECT_EQ(a->fingerId, 0);
    EXPECT_EQ(b->fingerId, 1);
    // Fractions are scaled by the pixel size after the flip: 0.25 × 540 = 135 and (1 − 0.25) × 960
    // = 720. The second finger, at y = 1, is on the bottom edge, so its y is 0.
    EXPECT_EQ(a->position, Vector2(135, 720));
    EXPECT_EQ(b->position, Vector2(270, 0));

    auto moved = events.Translate(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->type, Type::TouchMove);
    // A finger keeps its small id for as long as it is down, looked up by its SDL id.
    EXPECT_EQ(moved->fingerId, 1);

    auto lifted = events.Translate(Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f));
    ASSERT_TRUE(lifted);
    EXPECT_EQ(lifted->type, Type::TouchUp);
    // The lift still carries the id; it can be freed only once it has been put into this event.
    EXPECT_EQ(lifted->fingerId, 0);
    // The freed id goes to the next finger down.
    auto c = events.Translate(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
    // Finger 42 is still down and holds 1, so 0 is the lowest id free.
    EXPECT_EQ(c->fingerId, 0);
    EXPECT_FALSE(events.Translate(Finger(SDL_FINGERUP, 12345, 0, 0))) << "a finger never seen going down";
}

struct KeyCase {
    SDL_Keycode sdl;
    Key key;
};

class KeyMapTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMapTest, KeysBecomeTheGamesKeys) {
    auto down = events.Translate(KeyEvent(SDL_KEYDOWN, GetParam().sdl));
    auto up = events.Translate(KeyEvent(SDL_KEYUP, GetParam().sdl));
    ASSERT_TRUE(down && up);
    EXPECT_EQ(down->type, Type::KeyDown);
    EXPECT_EQ(up->type, Type::KeyUp);
    EXPECT_EQ(down->key, GetParam().key);
    // The key has already gone up here, so the event's own repeat flag must be what drops it, not
    // a memory of which keys are held.
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYDOWN, GetParam().sdl, true))) << "a held key is one press";
}

// Two SDL keys lead to Escape: the keyboard's own and SDLK_AC_BACK, which Android sends for its
// back button.
INSTANTIATE_TEST_SUITE_P(Keys, KeyMapTest,
                         ::testing::Values(KeyCase{SDLK_ESCAPE, Key::Escape}, KeyCase{SDLK_AC_BACK, Key::Escape},
                                           KeyCase{SDLK_h, Key::H}, KeyCase{SDLK_s, Key::S}, KeyCase{SDLK_u, Key::U},
                                           KeyCase{SDLK_z, Key::Z}, KeyCase{SDLK_LCTRL, Key::LeftControl},
                                           KeyCase{SDLK_RCTRL, Key::RightControl}, KeyCase{SDLK_F11, Key::F11},
                                           KeyCase{SDLK_RETURN, Key::Enter}, KeyCase{SDLK_SPACE, Key::Space},
                                           KeyCase{SDLK_LEFT, Key::Left}));

TEST_F(InputTest, KeysTheGameDoesNotUseAndOtherEventsGiveNothing) {
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYDOWN, SDLK_q)));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(events.Translate(quit));
}

TEST_F(InputTest, WheelBecomesAScrollDelta) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The delta is taken from the precise fields, as a whole-step count could not hold 1.5.
    e.wheel.preciseX = 0;
    e.wheel.preciseY = 1.5f;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    auto scroll = events.Translate(e);
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->type, Type::Scroll);
    EXPECT_EQ(scroll->position, Vector2(0, 1.5f));
    // SDL marks a wheel whose values are reversed as flipped; the translator negates them, so 1.5
    // becomes −1.5.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(events.Translate(e)->position, Vector2(0, -1.5f));
}
