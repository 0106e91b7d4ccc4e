#pragma once

namespace pe {

// Keys the engine reports. Back is the platform's back key (Escape on a
// desktop); the game relies on its value 6.
enum class KeyCode : int {
    None = 0,
    Back = 6,
};

} // namespace pe
