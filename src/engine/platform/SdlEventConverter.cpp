/*
 * Turns one SDL event into at most one PlatformEvent, with an empty optional meaning the event is
 * to be ignored. The switch in convert picks the family of event, and small file-local helpers
 * translate its details: pointer positions are scaled to drawable pixels, while keys, modifiers
 * and pad buttons are mapped through switches. Left-button mouse input and fingers both come out
 * as touches, and keyboard and pad both come out as key events. Nothing is remembered between
 * calls, so repeated or unpaired events pass through as they arrive.
 */
#include "engine/platform/SdlEventConverter.h"

#include <SDL.h>

namespace pe {

namespace {

using Type = PlatformEvent::Type;

// Window coordinates to drawable pixels.
PlatformEvent mouseTouch(Type type, int x, int y, const SdlEventConverter::WindowMetrics& m)
{
    // The casts come before the division so that fractional ratios survive: a 400-wide window with
    // a 600-wide drawable gives 1.5, and x = 100 becomes 150. A window size of zero falls back to
    // a scale of 1 instead of dividing by zero.
    const float sx = m.windowWidth > 0 ? float(m.drawableWidth) / float(m.windowWidth) : 1.0f;
    const float sy = m.windowHeight > 0 ? float(m.drawableHeight) / float(m.windowHeight) : 1.0f;
    return PlatformEvent::touch(type, PlatformEvent::kMouseTouchId, float(x) * sx, float(y) * sy);
}

// Works on keycodes, not scancodes, so the letters follow the user's keyboard layout rather than a
// physical position. None tells convert to drop the key.
KeyCode keyOf(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_h:
        return KeyCode::H;
    case SDLK_r:
        return KeyCode::R;
    case SDLK_y:
        return KeyCode::Y;
    case SDLK_z:
        return KeyCode::Z;
    default:
        return KeyCode::None;
    }
}

// The KMOD masks cover the left and right keys alike, and the flags combine, so Ctrl+Shift sets
// both bits. Lock keys such as Caps Lock are left out.
std::uint8_t modifiersOf(Uint16 mod)
{
    std::uint8_t modifiers = kNoModifier;
    if (mod & KMOD_SHIFT)
        modifiers |= kShiftModifier;
    // The command key of a Mac keyboard is its control key for undo and redo.
    if (mod & (KMOD_CTRL | KMOD_GUI))
        modifiers |= kControlModifier;
    return modifiers;
}

KeyCode buttonOf(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::GamepadA;
    case SDL_CONTROLLER_BUTTON_B:
        return KeyCode::GamepadB;
    case SDL_CONTROLLER_BUTTON_X:
        return KeyCode::GamepadX;
    case SDL_CONTROLLER_BUTTON_Y:
        return KeyCode::GamepadY;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::GamepadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::GamepadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KeyCode::GamepadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KeyCode::GamepadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KeyCode::GamepadRight;
    default:
        return KeyCode::None;
    }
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
        // Unlike a button event, motion carries a mask of the buttons held. Hovering without the
        // left button therefore yields nothing, and a move is reported only during a drag.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK))
            return std::nullopt;
        return mouseTouch(Type::TouchMoved, event.motion.x, event.motion.y, metrics);

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL's finger copies of mouse events (when asked to make them) are the mouse already handled above.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return std::nullopt;
        // Three event types share this case, so whatever is neither down nor up is motion. With a
        // drawable 800 wide, a finger at x = 0.25 lands on pixel 200; the window size plays no
        // part.
        const Type type = event.type == SDL_FINGERDOWN ? Type::TouchBegan
                          : event.type == SDL_FINGERUP ? Type::TouchEnded
                                                       : Type::TouchMoved;
        // Finger positions are fractions of the window.
        return PlatformEvent::touch(type, std::int64_t(event.tfinger.fingerId),
                                    event.tfinger.x * float(metrics.drawableWidth),
                                    event.tfinger.y * float(metrics.drawableHeight));
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const KeyCode code = keyOf(event.key.keysym.sym);
        // SDL marks only held-down presses as repeats, so the release still gets through and ends
        // the press.
        if (event.key.repeat || code == KeyCode::None)
            return std::nullopt;
        PlatformEvent converted =
            PlatformEvent::key(event.type == SDL_KEYDOWN ? Type::KeyPressed : Type::KeyReleased, code);
        converted.modifiers = modifiersOf(event.key.keysym.mod);
        return converted;
    }

    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const KeyCode code = buttonOf(event.cbutton.button);
        if (code == KeyCode::None)
            return std::nullopt;
        return PlatformEvent::key(event.type == SDL_CONTROLLERBUTTONDOWN ? Type::KeyPressed : Type::KeyReleased, code);
    }

    case SDL_APP_WILLENTERBACKGROUND:
        return PlatformEvent::of(Type::EnteredBackground);
    case SDL_APP_DIDENTERFOREGROUND:
        return PlatformEvent::of(Type::EnteredForeground);

    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        // Losing focus counts as going to the background even while the window stays visible. A
        // window that is minimized and then loses focus gives EnteredBackground twice, so
        // receivers must tolerate repeats.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return PlatformEvent::of(Type::EnteredBackground);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return PlatformEvent::of(Type::EnteredForeground);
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
