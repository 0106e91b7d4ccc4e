/*
 * Creates keyboard listeners already queued for autorelease; whoever keeps one must retain it.
 */
#include "engine/input/EventListenerKeyboard.h"

namespace pe {

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

} // namespace pe
