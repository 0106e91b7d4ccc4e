#pragma once

namespace pe {

// Keys the engine reports. Back is the platform's back key (Escape on a
// desktop); the game relies on its value 6.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Enter = 35,
    Space = 59,
    LeftArrow = 26,
    RightArrow = 27,
    UpArrow = 28,
    DownArrow = 29,
};

} // namespace pe
