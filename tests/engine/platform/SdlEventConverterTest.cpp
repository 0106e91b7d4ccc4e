/*
 * Builds SDL events by hand and checks the PlatformEvent that SdlEventConverter::convert makes of
 * them, or that it makes none. The builders fill in just the fields a test is about, and convert
 * gets the event together with a fixed pair of window and pixel sizes, so no window, device or
 * event loop is needed. The result is an optional, empty for an event the game has no use for.
 * Repeated background or foreground reports are all converted here; it is the router that reduces
 * them to one change.
 */
#include "engine/platform/SdlEventConverter.h"

#include "engine/input/KeyNames.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace pe {
namespace {

using Type = PlatformEvent::Type;

// A high-DPI window: 320x480 in window coordinates, 640x960 pixels.
const SdlEventConverter::WindowMetrics kRetina{320, 480, 640, 960};

// A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a finger; the default 0
// stands for a real mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// state is the mask of buttons held during the motion, which is how a drag differs from hovering.
SDL_Event mouseMotion(int x, int y, Uint32 state, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports fingers, not coordinates. A
// device of SDL_MOUSE_TOUCHID marks a finger that SDL made up from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// Window changes share one SDL event type; which change it was is told by the event field inside
// the window member.
SDL_Event window(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(SdlEventConverterTest, LeftMouseButtonBecomesATouchInPixels)
{
    // Mouse positions come in window coordinates and are scaled to pixels: 100 * 640 / 320 = 200
    // and 50 * 960 / 480 = 100.
    const auto began = SdlEventConverter::convert(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), kRetina);
    ASSERT_TRUE(began);
    EXPECT_EQ(began->type, Type::TouchBegan);
    EXPECT_EQ(began->touchId, PlatformEvent::kMouseTouchId);
    EXPECT_FLOAT_EQ(began->x, 200.0f);
    EXPECT_FLOAT_EQ(began->y, 100.0f);

    const auto moved = SdlEventConverter::convert(mouseMotion(101, 52, SDL_BUTTON_LMASK), kRetina);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->type, Type::TouchMoved);
    EXPECT_FLOAT_EQ(moved->x, 202.0f);
    EXPECT_FLOAT_EQ(moved->y, 104.0f);

    const auto ended = SdlEventConverter::convert(mouseButton(SDL_MOUSEBUTTONUP, 10, 20), kRetina);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->type, Type::TouchEnded);
}

TEST(SdlEventConverterTest, IgnoresMouseEventsThatAreNotTouches)
{
    EXPECT_FALSE(SdlEventConverter::convert(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), kRetina));
    EXPECT_FALSE(SdlEventConverter::convert(mouseMotion(1, 1, 0), kRetina)) << "hovering is not a touch";
    EXPECT_FALSE(
        SdlEventConverter::convert(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kRetina))
        << "SDL's mouse copy of a finger would double the touch";
    // The left button is held, so this motion is refused for its source alone.
    EXPECT_FALSE(SdlEventConverter::convert(mouseMotion(1, 1, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID), kRetina));
}

TEST(SdlEventConverterTest, FingersBecomeTouchesAtTheirFractionOfTheFrame)
{
    // Fractions are multiplied by the pixel size directly: 0.25 * 640 = 160 and 0.5 * 960 = 480.
    // Applying the mouse's factor of 2 as well would double them.
    const auto down = SdlEventConverter::convert(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), kRetina);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, Type::TouchBegan);
    EXPECT_EQ(down->touchId, 7);
    EXPECT_FLOAT_EQ(down->x, 160.0f);
    EXPECT_FLOAT_EQ(down->y, 480.0f);
    EXPECT_EQ(SdlEventConverter::convert(finger(SDL_FINGERMOTION, 7, 0.3f, 0.5f), kRetina)->type, Type::TouchMoved);
    EXPECT_EQ(SdlEventConverter::convert(finger(SDL_FINGERUP, 7, 0.3f, 0.5f), kRetina)->type, Type::TouchEnded);
    // The mirror case of the mouse copies: the mouse button already gives this touch, so the
    // finger made from it is dropped.
    EXPECT_FALSE(SdlEventConverter::convert(finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID), kRetina));
}

TEST(SdlEventConverterTest, EscapeBackspaceAndAndroidBackAreTheBackKey)
{
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        const auto pressed = SdlEventConverter::convert(key(SDL_KEYDOWN, sym), kRetina);
        ASSERT_TRUE(pressed) << sym;
        EXPECT_EQ(pressed->type, Type::KeyPressed);
        EXPECT_EQ(pressed->keyCode, pe::KeyCode::Back);
        const auto released = SdlEventConverter::convert(key(SDL_KEYUP, sym), kRetina);
        ASSERT_TRUE(released);
        EXPECT_EQ(released->type, Type::KeyReleased);
        EXPECT_EQ(released->keyCode, pe::KeyCode::Back);
    }
    // A repeat of 1 means the key is being held down. Dropping it leaves one KeyPressed per
    // physical press.
    EXPECT_FALSE(SdlEventConverter::convert(key(SDL_KEYDOWN, SDLK_ESCAPE, 1), kRetina)) << "auto-repeat";
    EXPECT_FALSE(SdlEventConverter::convert(key(SDL_KEYDOWN, SDLK_a), kRetina));
}

TEST(SdlEventConverterTest, PlayKeysAndPadButtonsBecomeTheirKeysWithTheModifiersHeld)
{
    // Return and the keypad's Enter share a code; the other keys have one of their own.
    const std::pair<SDL_Keycode, pe::KeyCode> keys[] = {
        {SDLK_UP, pe::KeyCode::Up},       {SDLK_DOWN, pe::KeyCode::Down},    {SDLK_LEFT, pe::KeyCode::Left},
        {SDLK_RIGHT, pe::KeyCode::Right}, {SDLK_RETURN, pe::KeyCode::Enter}, {SDLK_KP_ENTER, pe::KeyCode::Enter},
        {SDLK_SPACE, pe::KeyCode::Space}, {SDLK_z, pe::KeyCode::Z},          {SDLK_y, pe::KeyCode::Y},
        {SDLK_r, pe::KeyCode::R},         {SDLK_h, pe::KeyCode::H},
    };
    for (const auto& [sym, code] : keys) {
        const auto pressed = SdlEventConverter::convert(key(SDL_KEYDOWN, sym), kRetina);
        ASSERT_TRUE(pressed) << pe::KeyNames::nameOf(code);
        EXPECT_EQ(pressed->keyCode, code);
        EXPECT_EQ(pressed->modifiers, pe::kNoModifier);
    }
    SDL_Event redo = key(SDL_KEYDOWN, SDLK_z);
    // SDL has separate bits for the left and right keys, while the game's bits do not tell the
    // sides apart. The exact comparison also rules out stray bits.
    redo.key.keysym.mod = KMOD_LCTRL | KMOD_RSHIFT;
    const auto chord = SdlEventConverter::convert(redo, kRetina);
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->modifiers, pe::kControlModifier | pe::kShiftModifier);
    // Replaces the earlier mask, so the command key alone must give the control bit.
    redo.key.keysym.mod = KMOD_LGUI;
    EXPECT_EQ(SdlEventConverter::convert(redo, kRetina)->modifiers, pe::kControlModifier) << "a Mac's command key";

    const std::pair<Uint8, pe::KeyCode> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, pe::KeyCode::GamepadA},
        {SDL_CONTROLLER_BUTTON_B, pe::KeyCode::GamepadB},
        {SDL_CONTROLLER_BUTTON_X, pe::KeyCode::GamepadX},
        {SDL_CONTROLLER_BUTTON_Y, pe::KeyCode::GamepadY},
        {SDL_CONTROLLER_BUTTON_START, pe::KeyCode::GamepadStart},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, pe::KeyCode::GamepadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pe::KeyCode::GamepadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pe::KeyCode::GamepadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pe::KeyCode::GamepadRight},
    };
    for (const auto& [button, code] : buttons) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = button;
        const auto pressed = SdlEventConverter::convert(e, kRetina);
        ASSERT_TRUE(pressed) << pe::KeyNames::nameOf(code);
        EXPECT_EQ(pressed->type, Type::KeyPressed);
        EXPECT_EQ(pressed->keyCode, code);
        e.type = SDL_CONTROLLERBUTTONUP;
        EXPECT_EQ(SdlEventConverter::convert(e, kRetina)->type, Type::KeyReleased);
    }
    SDL_Event shoulder{};
    shoulder.type = SDL_CONTROLLERBUTTONDOWN;
    shoulder.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    EXPECT_FALSE(SdlEventConverter::convert(shoulder, kRetina)) << "a button the game does not use";
}

TEST(SdlEventConverterTest, WindowStateChangesAreBackgroundAndForeground)
{
    struct Case {
        Uint8 event;
        Type expected;
    };
    // Minimising can also lose the focus, so two reports may arrive for one change. They are
    // converted alike, and the router's own state drops the second.
    for (const Case c : {Case{SDL_WINDOWEVENT_MINIMIZED, Type::EnteredBackground},
                         Case{SDL_WINDOWEVENT_FOCUS_LOST, Type::EnteredBackground},
                         Case{SDL_WINDOWEVENT_RESTORED, Type::EnteredForeground},
                         Case{SDL_WINDOWEVENT_FOCUS_GAINED, Type::EnteredForeground}}) {
        const auto converted = SdlEventConverter::convert(window(c.event), kRetina);
        ASSERT_TRUE(converted) << int(c.event);
        EXPECT_EQ(converted->type, c.expected) << int(c.event);
    }
    // These arrive as event types of their own, not as window events, so they need their own
    // branch in the conversion.
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    EXPECT_EQ(SdlEventConverter::convert(background, kRetina)->type, Type::EnteredBackground);
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    EXPECT_EQ(SdlEventConverter::convert(foreground, kRetina)->type, Type::EnteredForeground);
    EXPECT_FALSE(SdlEventConverter::convert(window(SDL_WINDOWEVENT_MOVED), kRetina));
}

TEST(SdlEventConverterTest, ResizeReportsTheDrawableSizeAndQuitIsQuit)
{
    // The builder does not fill in the event's own size fields, so 640x960 has to come from the
    // pixel half of the metrics, not from the 320x480 of the window.
    const auto resized = SdlEventConverter::convert(window(SDL_WINDOWEVENT_SIZE_CHANGED), kRetina);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->type, Type::FrameResized);
    EXPECT_EQ(resized->width, 640);
    EXPECT_EQ(resized->height, 960);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(SdlEventConverter::convert(quit, kRetina)->type, Type::Quit);
}

} // namespace
} // namespace pe
