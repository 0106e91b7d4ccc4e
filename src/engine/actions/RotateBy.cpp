/*
 * Turns a node by fixed angles, recomputed on each update from the rotation captured at start. The
 * delta is not wrapped, so 720 degrees is interpolated as two full turns.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace pe {

RotateBy* RotateBy::create(float duration, float degrees)
{
    // A z-only delta leaves x and y at their start values.
    return create(duration, Vec3{0.0f, 0.0f, degrees});
}

RotateBy* RotateBy::create(float duration, const Vec3& degrees)
{
    auto* action = new RotateBy(duration, degrees);
    action->autorelease();
    return action;
}

RotateBy* RotateBy::clone() const
{
    return finishCopy(new RotateBy(m_duration, m_delta));
}

RotateBy* RotateBy::reverse() const
{
    return finishCopy(new RotateBy(m_duration, Vec3{-m_delta.x, -m_delta.y, -m_delta.z}));
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation3D();
}

void RotateBy::update(float t)
{
    if (m_target) {
        m_target->setRotation3D({m_start.x + m_delta.x * t, m_start.y + m_delta.y * t, m_start.z + m_delta.z * t});
    }
}

} // namespace pe
