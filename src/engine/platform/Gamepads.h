#pragma once

#include "engine/platform/GamepadStick.h"

#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace pe {

// The game controllers plugged in, through SDL's game controller API and its
// mapping database (SDL's own, plus any file named by the environment's
// SDL_GAMECONTROLLERCONFIG_FILE). A pad plugged in while the game runs is
// opened at once and one pulled out is closed; every pad's left stick moves
// like the d-pad.
class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's controller subsystem and opens the pads already there;
    // false (with a log line) when SDL cannot, and the game runs without pads.
    bool start();
    // Opens or closes a pad for SDL's device events; the stick's key events
    // for its axis events (appended to `out`). Other events are left alone.
    void handle(const SDL_Event& event, std::vector<PlatformEvent>& out);
    std::size_t getOpenCount() const { return m_open.size(); }

private:
    void open(int deviceIndex);
    void close(int instanceId);

    std::vector<_SDL_GameController*> m_open;
    GamepadStick m_stick;
    bool m_started = false;
};

} // namespace pe
