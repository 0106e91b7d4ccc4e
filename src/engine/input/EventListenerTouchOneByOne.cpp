/*
 * Creates one-by-one touch listeners already queued for autorelease, so a keeper must retain them.
 */
#include "engine/input/EventListenerTouchOneByOne.h"

namespace pe {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

} // namespace pe
