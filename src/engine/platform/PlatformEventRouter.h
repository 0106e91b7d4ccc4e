#pragma once

#include "engine/platform/PlatformEvent.h"

#include <cstdint>
#include <optional>

namespace pe {

class ApplicationDelegate;
class Director;

// Hands platform events to the engine: touches (one at a time) and the back
// key to the director's event dispatcher, background and foreground to the
// app delegate (once per change, however many window events report it), new
// frame sizes to the director. Going to the background first waits for the
// saves on their way (SaveWriter::flush). Knows nothing of SDL.
class PlatformEventRouter {
public:
    PlatformEventRouter(Director& director, ApplicationDelegate& delegate) : m_director(director), m_delegate(delegate)
    {
    }

    // False for a Quit event (the caller ends the loop), true otherwise.
    bool route(const PlatformEvent& event);

    bool isInBackground() const { return m_inBackground; }
    bool hasActiveTouch() const { return m_activeTouch.has_value(); }

    // Touches reach the dispatcher under this id: there is only ever one.
    static constexpr int kDispatchedTouchId = 0;

private:
    void routeTouch(const PlatformEvent& event);
    void cancelActiveTouch();

    Director& m_director;
    ApplicationDelegate& m_delegate;
    // The pointer that owns the current touch, and where it was last.
    std::optional<std::int64_t> m_activeTouch;
    float m_lastX = 0.0f;
    float m_lastY = 0.0f;
    bool m_inBackground = false;
};

} // namespace pe
