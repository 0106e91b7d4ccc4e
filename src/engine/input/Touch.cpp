/*
 * Tracks a touch's start, previous and current locations; all three begin equal, so the delta is
 * zero until the first moveTo().
 */
#include "engine/input/Touch.h"

namespace pe {

Touch::Touch(int id, Vec2 location) : m_id(id), m_location(location), m_previous(location), m_start(location)
{
}

Touch* Touch::create(int id, Vec2 location)
{
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

void Touch::moveTo(Vec2 location)
{
    m_previous = m_location;
    m_location = location;
}

} // namespace pe
