/*
 * Turns each reading of a stick axis into key releases and presses, by comparing the side it leans
 * to now with the side remembered for that axis.
 */
#include "engine/platform/GamepadStick.h"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {

KeyCode directionKey(GamepadStick::Axis axis, int side)
{
    if (axis == GamepadStick::Axis::X)
        return side < 0 ? KeyCode::GamepadLeft : KeyCode::GamepadRight;
    return side < 0 ? KeyCode::GamepadUp : KeyCode::GamepadDown;
}

} // namespace

std::vector<PlatformEvent> GamepadStick::move(Axis axis, int value)
{
    std::vector<PlatformEvent> events;
    int& held = m_held[axis == Axis::X ? 0 : 1];
    // A reading of -32768 divided by 32767 falls just below -1; the clamp brings it back into
    // range.
    const float share = std::clamp(static_cast<float>(value) / kFullTravel, -1.0f, 1.0f);
    // Between the two thresholds the held side stays: with right held, a share of 0.4 changes
    // nothing and 0.2 releases it, while -0.4 releases it without pressing left.
    int wanted = held;
    if (std::fabs(share) >= kPressAt)
        wanted = share < 0.0f ? -1 : 1;
    else if (std::fabs(share) < kReleaseAt || (held != 0 && (share < 0.0f) != (held < 0)))
        wanted = 0;
    if (wanted == held)
        return events;
    // On a swing across, the old side is released first, so the two directions are not held
    // together.
    if (held != 0)
        events.push_back(PlatformEvent::key(PlatformEvent::Type::KeyReleased, directionKey(axis, held)));
    if (wanted != 0)
        events.push_back(PlatformEvent::key(PlatformEvent::Type::KeyPressed, directionKey(axis, wanted)));
    held = wanted;
    return events;
}

} // namespace pe
