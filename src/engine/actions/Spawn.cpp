/*
 * Runs several actions side by side on one target for as long as the longest lasts. update turns
 * its own t into elapsed time and rescales that for each part, so shorter parts finish early.
 * m_ended records the finished parts; update and stop both consult it, which keeps a finished part
 * from being updated or stopped again.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace pe {

namespace {
float longest(const std::vector<ActionInterval*>& actions)
{
    float d = 0.0f;
    for (const ActionInterval* a : actions) {
        if (a) {
            d = std::max(d, a->getDuration());
        }
    }
    return d;
}
} // namespace

Spawn::Spawn(const std::vector<ActionInterval*>& actions) : ActionInterval(longest(actions))
{
    for (ActionInterval* a : actions) {
        if (a) {
            m_actions.emplace_back(a);
        }
    }
}

Spawn* Spawn::create(std::initializer_list<ActionInterval*> actions)
{
    return create(std::vector<ActionInterval*>(actions));
}

Spawn* Spawn::create(const std::vector<ActionInterval*>& actions)
{
    auto* action = new Spawn(actions);
    action->autorelease();
    return action;
}

Spawn* Spawn::clone() const
{
    std::vector<ActionInterval*> copies;
    for (const RefPtr<ActionInterval>& a : m_actions) {
        copies.push_back(a->clone());
    }
    return finishCopy(new Spawn(copies));
}

Spawn* Spawn::reverse() const
{
    std::vector<ActionInterval*> reversed;
    for (const RefPtr<ActionInterval>& a : m_actions) {
        reversed.push_back(a->reverse());
    }
    return finishCopy(new Spawn(reversed));
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Cleared on each start so that a rerun plays every part again.
    m_ended.assign(m_actions.size(), false);
    for (const RefPtr<ActionInterval>& a : m_actions) {
        a->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        // The size test covers a stop before the first start, when m_ended is still empty.
        if (i < m_ended.size() && !m_ended[i]) {
            m_actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    if (t > 1.0f) {
        // An easing overshooting its end: every running part follows; none ends.
        for (std::size_t i = 0; i < m_actions.size() && m_target; ++i) {
            if (!m_ended[i]) {
                m_actions[i]->update(t);
            }
        }
        return;
    }
    const float now = std::max(0.0f, t) * m_duration;
    // m_target is tested on each pass because a part may stop the whole group while it runs.
    for (std::size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_ended[i]) {
            continue;
        }
        ActionInterval* a = m_actions[i].get();
        const float d = a->getDuration();
        // With lengths 1 and 4, t = 0.5 gives now = 2: the first part is capped at 1 and ends, the
        // second gets 0.5. At t == 1 every remaining part ends, whatever rounding leaves in now /
        // d.
        const float localT = (t == 1.0f || d <= 0.0f) ? 1.0f : std::min(1.0f, now / d);
        a->update(localT);
        if (localT >= 1.0f) {
            // Set before the stop, so a call back into Spawn::stop skips this part.
            m_ended[i] = true;
            a->stop();
        }
    }
}

} // namespace pe
