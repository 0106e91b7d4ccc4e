/*
 * Turns frame times into progress: step() adds up seconds and calls update() with the fraction
 * done, then once with exactly 1.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace pe {

ActionInterval::ActionInterval(float duration) : Action(std::max(0.0f, duration))
{
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_elapsed = 0.0f;
    m_done = false;
}

float ActionInterval::step(float dt)
{
    if (m_done) {
        return dt;
    }
    dt = std::max(0.0f, dt);
    const float remaining = m_duration - m_elapsed;
    // Zero length always lands here, avoiding a division by zero. With 0.1 s remaining, a dt of
    // 0.25 returns 0.15 unused.
    if (dt >= remaining) {
        m_elapsed = m_duration;
        m_done = true;
        update(1.0f);
        return dt - remaining;
    }
    m_elapsed += dt;
    update(m_elapsed / m_duration);
    return 0.0f;
}

} // namespace pe
