/*
 * Drives an inner action by elapsed seconds through step, as there is no end to normalise against.
 * Each finished round is restarted at once and the unused time is fed into it. startWithTarget
 * must come before step, since a restart needs m_target.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"

namespace pe {

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    if (!action) {
        log("RepeatForever: no action to repeat");
    }
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever* RepeatForever::clone() const
{
    auto* copy = new RepeatForever(m_inner ? m_inner->clone() : nullptr);
    copy->setTag(getTag());
    copy->autorelease();
    return copy;
}

RepeatForever* RepeatForever::reverse() const
{
    auto* copy = new RepeatForever(m_inner ? m_inner->reverse() : nullptr);
    copy->setTag(getTag());
    copy->autorelease();
    return copy;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    if (m_inner) {
        m_inner->startWithTarget(target);
    }
}

void RepeatForever::stop()
{
    if (m_inner) {
        m_inner->stop();
    }
    Action::stop();
}

float RepeatForever::step(float dt)
{
    if (!m_inner) {
        return 0.0f;
    }
    float left = dt;
    for (;;) {
        // A fresh 1-second action given dt = 2.5 completes two rounds and spends 0.5 in the third.
        left = m_inner->step(left);
        if (!m_target || !m_inner->isDone()) {
            return 0.0f;
        }
        m_inner->startWithTarget(m_target);
        // A zero-length action uses up no time, so without this test the loop might not end.
        if (m_inner->getDuration() <= 0.0f || left <= 0.0f) {
            return 0.0f;
        }
    }
}

} // namespace pe
