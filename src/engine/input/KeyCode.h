#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>

namespace pe {

// Keys and gamepad buttons the engine reports. Back is the platform's back
// key (Escape or Backspace on a desktop); the game relies on its value 6.
// Gamepad buttons are named by their place on the pad (A is the bottom face
// button), whatever the pad prints on them; the left stick reports the
// d-pad's codes.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Up = 16,
    Down = 17,
    Left = 18,
    Right = 19,
    Enter = 20,
    Space = 21,
    H = 30,
    R = 31,
    Y = 32,
    Z = 33,
    GamepadA = 64,
    GamepadB = 65,
    GamepadX = 66,
    GamepadY = 67,
    GamepadStart = 68,
    GamepadUp = 70,
    GamepadDown = 71,
    GamepadLeft = 72,
    GamepadRight = 73,
};

// Modifier keys held with a key, as bits.
enum KeyModifier : std::uint8_t {
    kNoModifier = 0,
    kShiftModifier = 1,
    kControlModifier = 2,
};

// What a key means to a screen of buttons, the same for keyboard and pad.
enum class KeyNavigation {
    None,
    Up,
    Down,
    Left,
    Right,
    // Presses what has the focus (Enter, Space, pad A).
    Press,
    // The back key (Escape, Backspace, pad B).
    Back,
};

constexpr KeyNavigation navigationOf(KeyCode code)
{
    switch (code) {
    case KeyCode::Up:
    case KeyCode::GamepadUp:
        return KeyNavigation::Up;
    case KeyCode::Down:
    case KeyCode::GamepadDown:
        return KeyNavigation::Down;
    case KeyCode::Left:
    case KeyCode::GamepadLeft:
        return KeyNavigation::Left;
    case KeyCode::Right:
    case KeyCode::GamepadRight:
        return KeyNavigation::Right;
    case KeyCode::Enter:
    case KeyCode::Space:
    case KeyCode::GamepadA:
        return KeyNavigation::Press;
    case KeyCode::Back:
    case KeyCode::GamepadB:
        return KeyNavigation::Back;
    default:
        return KeyNavigation::None;
    }
}

// The unit step on screen (y up) an arrow moves by; (0, 0) for a
// navigation that is no direction.
constexpr Vec2 axisOf(KeyNavigation navigation)
{
    switch (navigation) {
    case KeyNavigation::Up:
        return {0.0f, 1.0f};
    case KeyNavigation::Down:
        return {0.0f, -1.0f};
    case KeyNavigation::Left:
        return {-1.0f, 0.0f};
    case KeyNavigation::Right:
        return {1.0f, 0.0f};
    default:
        return {0.0f, 0.0f};
    }
}

} // namespace pe
