#pragma once

#include <cstdint>

// The play-scene events the game controller forwards.
enum _GAME_EVENTS_ : std::int32_t {
    GAME_EVENT_LEVEL_SOLVED = 0,
    GAME_EVENT_RESTART_LEVEL = 1,
    GAME_EVENT_REFRESH = 2, // hint count or move count changed
    GAME_EVENT_LEVEL_CHANGED = 3,
};

// What the game controller needs of the play scene that registers itself:
// somewhere to send level events. The play scene implements it.
class GameEventDelegate {
public:
    virtual void onEvent(_GAME_EVENTS_ event) = 0;

protected:
    ~GameEventDelegate() = default;
};
