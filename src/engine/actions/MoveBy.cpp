/*
 * Slides a node by a fixed displacement, recomputing start + delta * t from the position captured
 * in startWithTarget, so rounding errors do not pile up over frames and a start must come before
 * the first update.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace pe {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* action = new MoveBy(duration, delta);
    action->autorelease();
    return action;
}

MoveBy* MoveBy::clone() const
{
    return finishCopy(new MoveBy(m_duration, m_delta));
}

MoveBy* MoveBy::reverse() const
{
    return finishCopy(new MoveBy(m_duration, -m_delta));
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t)
{
    if (m_target) {
        m_target->setPosition(m_start + m_delta * t);
    }
}

} // namespace pe
