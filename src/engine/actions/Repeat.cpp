/*
 * Maps a normalised time over the total duration onto successive rounds of one inner action.
 * startWithTarget only resets the counters; update starts the inner action when a round needs it,
 * closes each round the elapsed time has passed and leaves the current one partly run. stop
 * reaches the inner action only while a round is open.
 */
#include "engine/actions/Repeat.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace pe {

// A null action gives zero rounds, so update returns before it touches m_inner.
Repeat::Repeat(ActionInterval* action, unsigned times)
    : ActionInterval(action ? action->getDuration() * static_cast<float>(times) : 0.0f), m_inner(action),
      m_times(action ? times : 0)
{
}

Repeat* Repeat::create(ActionInterval* action, unsigned times)
{
    if (!action) {
        log("Repeat: no action to repeat");
    }
    auto* repeat = new Repeat(action, times);
    repeat->autorelease();
    return repeat;
}

Repeat* Repeat::clone() const
{
    return finishCopy(new Repeat(m_inner ? m_inner->clone() : nullptr, m_times));
}

Repeat* Repeat::reverse() const
{
    return finishCopy(new Repeat(m_inner ? m_inner->reverse() : nullptr, m_times));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_innerRunning = false;
}

void Repeat::stop()
{
    if (m_innerRunning) {
        m_inner->stop();
        m_innerRunning = false;
    }
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    if (!m_target || m_completed >= m_times) {
        return;
    }
    if (t > 1.0f) {
        t = std::nextafter(1.0f, 0.0f); // easing overshoot: stay short of the end
    }
    const float d = m_inner->getDuration();
    const float now = t == 1.0f ? m_duration : std::max(0.0f, t) * m_duration;
    // With d = 2 and three rounds, now = 5 closes the rounds ending at 2 and 4, then updates the
    // third at (5 - 4) / 2 = 0.5. A zero-length action runs all its rounds in the first update.
    for (;;) {
        if (!m_innerRunning) {
            m_inner->startWithTarget(m_target);
            m_innerRunning = true;
        }
        // Same expression as the duration, so the last round ends exactly on it.
        const float roundEnd = d * static_cast<float>(m_completed + 1);
        const bool ends = now >= roundEnd || (t == 1.0f && m_completed + 1 == m_times);
        if (!ends) {
            m_inner->update(d > 0.0f ? (now - d * static_cast<float>(m_completed)) / d : 1.0f);
            return;
        }
        m_inner->update(1.0f);
        m_inner->stop();
        m_innerRunning = false;
        ++m_completed;
        // The target is tested again because the inner action may have stopped this one.
        if (!m_target || m_completed >= m_times) {
            return;
        }
    }
}

} // namespace pe
