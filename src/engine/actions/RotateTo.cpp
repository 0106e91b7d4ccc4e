/*
 * Turns a node to given angles by the shorter arc on each axis. startWithTarget captures the
 * rotation and derives the deltas that update interpolates.
 */
#include "engine/actions/RotateTo.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace pe {

namespace {
// The turn from `from` to `to` in (-180, 180].
float shortestTurn(float from, float to)
{
    // fmod keeps the sign and stays within 360 either way, so one correction is enough: from 350
    // to 10 gives -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d <= -180.0f) {
        // A turn of exactly -180 becomes 180, so half turns go the positive way.
        d += 360.0f;
    }
    return d;
}
} // namespace

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* action = new RotateTo(duration, Vec3{0.0f, 0.0f, degrees}, true);
    action->autorelease();
    return action;
}

RotateTo* RotateTo::create(float duration, const Vec3& degrees)
{
    auto* action = new RotateTo(duration, degrees, false);
    action->autorelease();
    return action;
}

RotateTo* RotateTo::clone() const
{
    return finishCopy(new RotateTo(m_duration, m_end, m_only2D));
}

RotateTo* RotateTo::reverse() const
{
    log("RotateTo has no reverse; a copy runs instead");
    return clone();
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation3D();
    if (m_only2D) {
        // Refreshed on each start, so the x and y deltas are zero and the final write keeps those
        // angles.
        m_end.x = m_start.x;
        m_end.y = m_start.y;
    }
    m_delta = {shortestTurn(m_start.x, m_end.x), shortestTurn(m_start.y, m_end.y), shortestTurn(m_start.z, m_end.z)};
}

void RotateTo::update(float t)
{
    if (!m_target) {
        return;
    }
    if (t == 1.0f) {
        // From 350 to 10 the interpolation reaches 370, so the end is written directly.
        m_target->setRotation3D(m_end);
    } else {
        m_target->setRotation3D({m_start.x + m_delta.x * t, m_start.y + m_delta.y * t, m_start.z + m_delta.z * t});
    }
}

} // namespace pe
