#pragma once

#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"

#include <functional>

namespace pe {

// Hears key presses and releases; every live keyboard listener hears every key.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

} // namespace pe
