/*
 * Follows SDL's controller events: pads are opened and closed as they come and go, and left stick
 * motion becomes d-pad key events. start() has to succeed before SDL reports pads, after which
 * handle() does the work for each event. One stick state serves all open pads, and each handle in
 * the list is closed once, on removal or in the destructor.
 */
#include "engine/platform/Gamepads.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>

namespace pe {

Gamepads::~Gamepads()
{
    // The pads are closed while the subsystem they belong to is still running.
    for (SDL_GameController* pad : m_open)
        SDL_GameControllerClose(pad);
    if (m_started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::start()
{
    // SDL counts the starts of a subsystem and the destructor quits it once, so a repeated call
    // must not start it again.
    if (m_started)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        pe::log("Gamepads: no game controller support (%s); keys and touches only", SDL_GetError());
        return false;
    }
    m_started = true;
    // SDL sends a device-added event for every pad already plugged in, so
    // handle() opens them with the ones that come later.
    return true;
}

void Gamepads::handle(const SDL_Event& event, std::vector<PlatformEvent>& out)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // SDL gives a device index when a pad is added but an instance id when one is removed, so
        // the two calls take different kinds of number.
        open(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(event.cdevice.which);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        GamepadStick::Axis axis;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            axis = GamepadStick::Axis::X;
        else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            axis = GamepadStick::Axis::Y;
        else
            break;
        for (const PlatformEvent& key : m_stick.move(axis, event.caxis.value))
            out.push_back(key);
        break;
    }
    default:
        break;
    }
}

void Gamepads::open(int deviceIndex)
{
    // Device indices shift as pads come and go, while the instance id stays with a pad as long as
    // it is connected. Comparing ids keeps a pad that is announced twice from being opened twice.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : m_open)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id)
            return; // already open
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        pe::log("Gamepads: pad %d could not be opened (%s)", deviceIndex, SDL_GetError());
        return;
    }
    // SDL may have no name for a pad and then returns null, which must not reach %s.
    const char* name = SDL_GameControllerName(pad);
    pe::log("Gamepads: %s plugged in", name ? name : "a pad");
    m_open.push_back(pad);
}

void Gamepads::close(int instanceId)
{
    const auto pad = std::find_if(m_open.begin(), m_open.end(), [instanceId](SDL_GameController* open) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == instanceId;
    });
    if (pad == m_open.end())
        return;
    pe::log("Gamepads: a pad was pulled out");
    // The handle is read through the iterator, so closing comes before erase, which invalidates
    // it.
    SDL_GameControllerClose(*pad);
    m_open.erase(pad);
}

} // namespace pe
