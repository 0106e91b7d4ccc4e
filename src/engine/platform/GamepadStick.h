#pragma once

#include "engine/platform/PlatformEvent.h"

#include <vector>

namespace pe {

// Turns a game controller's left stick into the d-pad's key events: a
// direction is pressed when the stick leans past kPressAt of its travel and
// released when it comes back inside kReleaseAt, so a stick held near the
// edge does not chatter. Pure: tests feed it axis values directly.
class GamepadStick {
public:
    enum class Axis {
        X,
        Y
    };
    // Shares of the axis' full travel (SDL reports -32768 ... 32767).
    static constexpr float kPressAt = 0.5f;
    static constexpr float kReleaseAt = 0.3f;
    static constexpr float kFullTravel = 32767.0f;

    // The key events a new axis value causes (none, a release, a press, or
    // both when it swings from one side to the other). Y grows downward.
    std::vector<PlatformEvent> move(Axis axis, int value);

private:
    // -1, 0 or 1 per axis: the direction held now.
    int m_held[2] = {0, 0};
};

} // namespace pe
