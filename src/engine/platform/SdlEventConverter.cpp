/*
 * Translates single SDL events into the engine's own events, or into nothing when the engine has
 * no use for them. Mouse and finger input both come out as touches in drawable pixels, scaled with
 * the window metrics the caller passes in. No state is kept between calls, so repeated background
 * reports and extra fingers are passed on for PlatformEventRouter to sort out.
 */
#include "engine/platform/SdlEventConverter.h"

#include <SDL.h>

namespace pe {

namespace {

using Type = PlatformEvent::Type;

// Window coordinates to drawable pixels.
PlatformEvent mouseTouch(Type type, int x, int y, const SdlEventConverter::WindowMetrics& m)
{
    // On a high-density display the drawable is larger than the window: with 1600 pixels for 800
    // window units, x 100 becomes 200. A window side of zero falls back to a scale of 1 instead of
    // dividing by zero.
    const float sx = m.windowWidth > 0 ? float(m.drawableWidth) / float(m.windowWidth) : 1.0f;
    const float sy = m.windowHeight > 0 ? float(m.drawableHeight) / float(m.windowHeight) : 1.0f;
    return PlatformEvent::touch(type, PlatformEvent::kMouseTouchId, float(x) * sx, float(y) * sy);
}

// The desktop has no back button, so Escape and Backspace stand in for it; all three keys leave
// convert as KeyCode::Back.
bool isBackKey(SDL_Keycode key)
{
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

} // namespace

std::optional<PlatformEvent> SdlEventConverter::convert(const SDL_Event& event, const WindowMetrics& metrics)
{
    switch (event.type) {
    case SDL_QUIT:
        return PlatformEvent::of(Type::Quit);

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touch screens arrive as finger events; SDL's mouse copies of them would double every touch.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return std::nullopt;
        return mouseTouch(event.type == SDL_MOUSEBUTTONDOWN ? Type::TouchBegan : Type::TouchEnded, event.button.x,
                          event.button.y, metrics);

    case SDL_MOUSEMOTION:
        // Motion counts only while the left button is held, so plain hovering produces no moves.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK))
            return std::nullopt;
        return mouseTouch(Type::TouchMoved, event.motion.x, event.motion.y, metrics);

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL's finger copies of mouse events (when asked to make them) are the mouse already handled above.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return std::nullopt;
        // The finger's id is passed on as the touch id, which lets the router tell fingers apart.
        // A position of 0.5 on a 1600 pixel wide drawable becomes 800.
        const Type type = event.type == SDL_FINGERDOWN ? Type::TouchBegan
                          : event.type == SDL_FINGERUP ? Type::TouchEnded
                                                       : Type::TouchMoved;
        // Finger positions are fractions of the window.
        return PlatformEvent::touch(type, std::int64_t(event.tfinger.fingerId),
                                    event.tfinger.x * float(metrics.drawableWidth),
                                    event.tfinger.y * float(metrics.drawableHeight));
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Repeats are dropped so that holding the key down gives one press, not a stream of them.
        if (event.key.repeat || !isBackKey(event.key.keysym.sym))
            return std::nullopt;
        return PlatformEvent::key(event.type == SDL_KEYDOWN ? Type::KeyPressed : Type::KeyReleased, KeyCode::Back);

    case SDL_APP_WILLENTERBACKGROUND:
        return PlatformEvent::of(Type::EnteredBackground);
    case SDL_APP_DIDENTERFOREGROUND:
        return PlatformEvent::of(Type::EnteredForeground);

    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        // Minimising can also take the focus away, so one change may arrive as two events; the
        // router acts on the first only.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return PlatformEvent::of(Type::EnteredBackground);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return PlatformEvent::of(Type::EnteredForeground);
        // SDL sends this event for size changes made by the program as well as by the user.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The drawable size is what the renderer uses; the caller measured it for this event.
            return PlatformEvent::resized(metrics.drawableWidth, metrics.drawableHeight);
        default:
            return std::nullopt;
        }

    default:
        return std::nullopt;
    }
}

} // namespace pe
