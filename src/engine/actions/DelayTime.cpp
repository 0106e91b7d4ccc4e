/*
 * Builds autoreleased waits; reversing one gives a plain copy, since a pause is the same both
 * ways.
 */
#include "engine/actions/DelayTime.h"

namespace pe {

DelayTime* DelayTime::create(float duration)
{
    auto* action = new DelayTime(duration);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const
{
    return finishCopy(new DelayTime(m_duration));
}

DelayTime* DelayTime::reverse() const
{
    return clone();
}

} // namespace pe
