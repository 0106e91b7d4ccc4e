/*
 * Blends a node's scale linearly from the value captured at start to that value times a factor.
 * Every update works from the captured scale, so frames do not compound.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace pe {

ScaleBy* ScaleBy::create(float duration, float factor)
{
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    auto* action = new ScaleBy(duration, factorX, factorY);
    action->autorelease();
    return action;
}

ScaleBy* ScaleBy::clone() const
{
    return finishCopy(new ScaleBy(m_duration, m_factorX, m_factorY));
}

ScaleBy* ScaleBy::reverse() const
{
    // A zero factor has no reciprocal; one zero axis makes the whole reverse a copy.
    if (m_factorX == 0.0f || m_factorY == 0.0f) {
        log("ScaleBy by 0 has no reverse; a copy runs instead");
        return clone();
    }
    // Factors 2 and 4 become 0.5 and 0.25, which undo the scaling when run after it.
    return finishCopy(new ScaleBy(m_duration, 1.0f / m_factorX, 1.0f / m_factorY));
}

void ScaleBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleBy::update(float t)
{
    if (!m_target) {
        return;
    }
    const float endX = m_startX * m_factorX;
    const float endY = m_startY * m_factorY;
    if (t == 1.0f) {
        m_target->setScale(endX, endY);
    } else {
        // Start 2 and factor 3 give an end of 6, so t = 0.5 sets 4.
        m_target->setScale(m_startX + (endX - m_startX) * t, m_startY + (endY - m_startY) * t);
    }
}

} // namespace pe
