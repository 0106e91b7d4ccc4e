#pragma once

#include "engine/input/KeyCode.h"

#include <cstdint>

namespace pe {

// One thing the operating system told us, already in the engine's terms.
// The SDL edge converts its events into these; tests build them directly.
struct PlatformEvent {
    enum class Type {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        KeyPressed,
        KeyReleased,
        // The application was minimised or lost focus.
        EnteredBackground,
        // The application was restored or got focus back.
        EnteredForeground,
        // The drawable changed size (a window resize or a display change).
        FrameResized,
        Quit,
    };

    // Identifies the pointer of a touch: the mouse, or one finger of a touch screen.
    static constexpr std::int64_t kMouseTouchId = -1;

    Type type = Type::Quit;
    std::int64_t touchId = kMouseTouchId;
    // Touch position in frame pixels, origin at the top-left, y down.
    float x = 0.0f;
    float y = 0.0f;
    // KeyPressed, KeyReleased: one of the keys the engine knows (other keys
    // are not converted).
    KeyCode keyCode = KeyCode::None;
    // KeyPressed, KeyReleased: KeyModifier bits held with the key.
    std::uint8_t modifiers = kNoModifier;
    // FrameResized: the new drawable size in pixels.
    int width = 0;
    int height = 0;

    static PlatformEvent touch(Type type, std::int64_t id, float x, float y)
    {
        PlatformEvent e;
        e.type = type;
        e.touchId = id;
        e.x = x;
        e.y = y;
        return e;
    }
    static PlatformEvent key(Type type, KeyCode code, std::uint8_t modifiers = kNoModifier)
    {
        PlatformEvent e;
        e.type = type;
        e.keyCode = code;
        e.modifiers = modifiers;
        return e;
    }
    static PlatformEvent of(Type type)
    {
        PlatformEvent e;
        e.type = type;
        return e;
    }
    static PlatformEvent resized(int width, int height)
    {
        PlatformEvent e;
        e.type = Type::FrameResized;
        e.width = width;
        e.height = height;
        return e;
    }
};

} // namespace pe
