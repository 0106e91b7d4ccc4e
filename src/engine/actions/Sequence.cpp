#include "engine/actions/Sequence.h"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {
float totalDuration(const std::vector<ActionInterval*>& actions)
{
    float total = 0.0f;
    for (const ActionInterval* a : actions) {
        if (a) {
            total += a->getDuration();
        }
    }
    return total;
}
} // namespace

Sequence::Sequence(const std::vector<ActionInterval*>& actions) : ActionInterval(totalDuration(actions))
{
    float start = 0.0f;
    for (ActionInterval* a : actions) {
        if (a) {
            m_actions.emplace_back(a);
            m_startTimes.push_back(start);
            start += a->getDuration();
        }
    }
    // Same summation order as the duration, so the last step ends exactly at it.
    m_duration = start;
}

Sequence* Sequence::create(std::initializer_list<ActionInterval*> actions)
{
    return create(std::vector<ActionInterval*>(actions));
}

Sequence* Sequence::create(const std::vector<ActionInterval*>& actions)
{
    auto* action = new Sequence(actions);
    action->autorelease();
    return action;
}

Sequence* Sequence::clone() const
{
    std::vector<ActionInterval*> copies;
    for (const RefPtr<ActionInterval>& a : m_actions) {
        copies.push_back(a->clone());
    }
    return finishCopy(new Sequence(copies));
}

Sequence* Sequence::reverse() const
{
    std::vector<ActionInterval*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        reversed.push_back((*it)->reverse());
    }
    return finishCopy(new Sequence(reversed));
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_started = false;
    m_finished = m_actions.empty();
}

void Sequence::stop()
{
    if (m_started && !m_finished && m_current < m_actions.size()) {
        m_actions[m_current]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    if (m_finished || !m_target || m_actions.empty()) {
        return;
    }
    // Only exactly 1 is the end; an easing's overshoot stays just short of it.
    if (t > 1.0f) {
        t = std::nextafter(1.0f, 0.0f);
    }
    const float now = t == 1.0f ? m_duration : std::max(0.0f, t) * m_duration;
    if (!m_started) {
        m_started = true;
        m_actions[0]->startWithTarget(m_target);
    }
    for (;;) {
        ActionInterval* step = m_actions[m_current].get();
        const float local = now - m_startTimes[m_current];
        const float d = step->getDuration();
        const float stepT = d > 0.0f ? local / d : 1.0f;
        // At the sequence's end every remaining step ends, whatever rounding
        // left in the sum of the step lengths.
        const bool ends = stepT >= 1.0f || t == 1.0f;
        if (!ends) {
            step->update(stepT);
            return;
        }
        step->update(1.0f);
        step->stop();
        // A step's call-back may have stopped the whole sequence.
        if (!m_target) {
            return;
        }
        if (m_current + 1 == m_actions.size()) {
            m_finished = true;
            return;
        }
        ++m_current;
        m_actions[m_current]->startWithTarget(m_target);
    }
}

} // namespace pe
