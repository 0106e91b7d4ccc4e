/*
 * Reads the director's visible origin and size at each call; the returned rectangle is a snapshot.
 */
#include "game/ui/VisibleRect.h"

#include "engine/scene/Director.h"

VisibleRect VisibleRect::screen()
{
    const pe::Director* director = pe::Director::getInstance();
    const pe::Vec2 origin = director->getVisibleOrigin();
    const pe::Size size = director->getVisibleSize();
    return {origin.x, origin.y, size.width, size.height};
}
