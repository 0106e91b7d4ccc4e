/*
 * Blends a node's x and y scales separately from the values captured at start to fixed ends, so a
 * run must start before it is updated.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace pe {

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* action = new ScaleTo(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

ScaleTo* ScaleTo::clone() const
{
    return finishCopy(new ScaleTo(m_duration, m_endX, m_endY));
}

ScaleTo* ScaleTo::reverse() const
{
    log("ScaleTo has no reverse; a copy runs instead");
    return clone();
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!m_target) {
        return;
    }
    if (t == 1.0f) {
        // Writes the ends themselves, free of interpolation rounding.
        m_target->setScale(m_endX, m_endY);
    } else {
        // From 1 to 3, t = 0.5 sets 2; an eased t above 1 goes past the end.
        m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
    }
}

} // namespace pe
