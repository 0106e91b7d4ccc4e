/*
 * Slides a node in a straight line from the position captured at start to a fixed end.
 */
#include "engine/actions/MoveTo.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace pe {

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

MoveTo* MoveTo::clone() const
{
    return finishCopy(new MoveTo(m_duration, m_end));
}

MoveTo* MoveTo::reverse() const
{
    log("MoveTo has no reverse; a copy runs instead");
    return clone();
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t)
{
    if (m_target) {
        // The end is used as is at t == 1, since start + (end - start) can round to a neighbouring
        // value.
        m_target->setPosition(t == 1.0f ? m_end : m_start + (m_end - m_start) * t);
    }
}

} // namespace pe
