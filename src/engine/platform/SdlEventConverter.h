#pragma once

#include "engine/platform/PlatformEvent.h"

#include <optional>

union SDL_Event;

namespace pe {

// Converts SDL events into PlatformEvents. Pure: the result depends only on
// the event and the window metrics given, so tests can build SDL events by hand.
class SdlEventConverter {
public:
    // Window size in SDL window coordinates and drawable size in pixels; they
    // differ on high-DPI displays.
    struct WindowMetrics {
        int windowWidth = 0;
        int windowHeight = 0;
        int drawableWidth = 0;
        int drawableHeight = 0;
    };

    // Nothing for events the engine does not use (other keys and buttons,
    // mouse events SDL made up from touches, key repeats). Game controller
    // buttons become key events; the stick is GamepadStick's, and opening
    // and closing pads is Gamepads'.
    static std::optional<PlatformEvent> convert(const SDL_Event& event, const WindowMetrics& metrics);
};

} // namespace pe
