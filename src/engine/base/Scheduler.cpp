/*
 * Runs per-frame callbacks first and interval timers second on each update(), walking both vectors
 * by index. While that walk runs, m_updating sends new entries to the pending lists and turns
 * removal into a mark, so neither vector grows, shrinks or reorders under the loop. sweep() then
 * drops the marked entries and merges the pending ones. Outside update() the same calls take
 * effect at once. Lookups, pausing and removal cover the pending lists too, so an entry added
 * during a frame can be changed before it has run.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {
// Frame times summed in float drift below an exact interval (twelve frames of
// 1/60 s may sum to 0.19999999); this much early still counts as due.
constexpr float kDueTolerance = 1e-5f;
} // namespace

// Marked entries are skipped, so a key unscheduled during update() can be scheduled again in the
// same frame. The pointer holds only until the list next changes.
Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target)
{
    for (auto* list : {&m_timers, &m_pendingTimers}) {
        for (Timer& t : *list) {
            if (!t.removed && t.target == target && t.key == key) {
                return &t;
            }
        }
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const
{
    return const_cast<Scheduler*>(this)->findTimer(key, target);
}

void Scheduler::schedule(SchedulerCallback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key)
{
    interval = std::max(0.0f, interval);
    if (Timer* existing = findTimer(key, target)) {
        existing->interval = interval;
        return;
    }
    Timer t;
    t.target = target;
    t.key = key;
    t.callback = std::move(callback);
    t.interval = interval;
    t.delay = std::max(0.0f, delay);
    t.useDelay = delay > 0.0f;
    t.repeat = repeat;
    t.paused = paused;
    (m_updating ? m_pendingTimers : m_timers).push_back(std::move(t));
}

void Scheduler::schedule(SchedulerCallback callback, const void* target, float interval, bool paused,
                         const std::string& key)
{
    schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target)
{
    if (Timer* t = findTimer(key, target)) {
        t->removed = true;
    }
    // Erasing during update() would shift the entries its loop is indexing, so the mark waits for
    // the sweep that ends the frame.
    if (!m_updating) {
        sweep();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(SchedulerCallback callback, const void* target, int priority, bool paused)
{
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (const Update& u : *list) {
            if (!u.removed && u.target == target) {
                return;
            }
        }
    }
    Update u{target, std::move(callback), priority, paused, false};
    if (m_updating) {
        m_pendingUpdates.push_back(std::move(u));
        return;
    }
    // Stable: equal priorities keep the order in which they were scheduled.
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                               [](int p, const Update& e) { return p < e.priority; });
    m_updates.insert(at, std::move(u));
}

void Scheduler::unscheduleUpdate(const void* target)
{
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (Update& u : *list) {
            if (u.target == target) {
                u.removed = true;
            }
        }
    }
    if (!m_updating) {
        sweep();
    }
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    for (auto* list : {&m_timers, &m_pendingTimers}) {
        for (Timer& t : *list) {
            if (t.target == target) {
                t.removed = true;
            }
        }
    }
    // Its sweep, when no update is running, also erases the timers marked above.
    unscheduleUpdate(target);
}

void Scheduler::pauseTarget(const void* target)
{
    for (auto* list : {&m_timers, &m_pendingTimers}) {
        for (Timer& t : *list) {
            if (t.target == target) {
                t.paused = true;
            }
        }
    }
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (Update& u : *list) {
            if (u.target == target) {
                u.paused = true;
            }
        }
    }
}

void Scheduler::resumeTarget(const void* target)
{
    for (auto* list : {&m_timers, &m_pendingTimers}) {
        for (Timer& t : *list) {
            if (t.target == target) {
                t.paused = false;
            }
        }
    }
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (Update& u : *list) {
            if (u.target == target) {
                u.paused = false;
            }
        }
    }
}

// The first live entry found answers for the target, timers before updates; a target with no
// entries reads as not paused.
bool Scheduler::isTargetPaused(const void* target) const
{
    for (const auto* list : {&m_timers, &m_pendingTimers}) {
        for (const Timer& t : *list) {
            if (!t.removed && t.target == target) {
                return t.paused;
            }
        }
    }
    for (const auto* list : {&m_updates, &m_pendingUpdates}) {
        for (const Update& u : *list) {
            if (!u.removed && u.target == target) {
                return u.paused;
            }
        }
    }
    return false;
}

std::size_t Scheduler::getTimerCount() const
{
    std::size_t n = 0;
    for (const auto* list : {&m_timers, &m_pendingTimers}) {
        n += static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(), [](const Timer& t) { return !t.removed; }));
    }
    return n;
}

void Scheduler::fire(std::size_t index, float dt)
{
    Timer& t = m_timers[index];
    t.elapsed += dt;
    float due = t.useDelay ? t.delay : t.interval;
    if (t.elapsed + kDueTolerance < due) {
        return;
    }
    const float elapsed = t.elapsed;
    // With a 0.5 s interval and 1.3 s elapsed, the callback runs once with 1.3 and fmod(0.8, 0.5)
    // carries 0.3 over; the missed interval is not replayed. A call let through slightly early by
    // the tolerance gives a negative remainder, which max() turns into 0. A zero interval is split
    // off because fmod by zero is NaN.
    t.elapsed = due > 0.0f ? std::max(0.0f, std::fmod(t.elapsed - due, due)) : 0.0f;
    t.useDelay = false;
    // A repeat of 2 fires at 2, 1 and 0, three calls in all. The last one is marked before its
    // callback, which can therefore schedule the same key afresh.
    if (t.repeat == 0) {
        t.removed = true;
    } else if (t.repeat != kRepeatForever) {
        --t.repeat;
    }
    // The callback may schedule (into the pending list, so no reallocation of
    // m_timers) or unschedule (only marks): the function object stays alive.
    m_timers[index].callback(elapsed);
}

void Scheduler::update(float dt)
{
    m_updating = true;
    for (std::size_t i = 0; i < m_updates.size(); ++i) {
        // Checked at each step, because an earlier callback in this frame may have removed or
        // paused the entry.
        if (!m_updates[i].removed && !m_updates[i].paused) {
            m_updates[i].callback(dt);
        }
    }
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        if (!m_timers[i].removed && !m_timers[i].paused) {
            fire(i, dt);
        }
    }
    // Must be cleared before sweep(): scheduleUpdate() would otherwise put the pending updates
    // straight back into the pending list.
    m_updating = false;
    sweep();
}

void Scheduler::sweep()
{
    std::erase_if(m_timers, [](const Timer& t) { return t.removed; });
    std::erase_if(m_updates, [](const Update& u) { return u.removed; });
    for (Timer& t : m_pendingTimers) {
        if (!t.removed) {
            m_timers.push_back(std::move(t));
        }
    }
    m_pendingTimers.clear();
    std::vector<Update> pending;
    // Moved to a local first: scheduleUpdate() searches m_pendingUpdates for the target and would
    // take the entry itself for a duplicate, losing it.
    pending.swap(m_pendingUpdates);
    for (Update& u : pending) {
        if (!u.removed) {
            scheduleUpdate(std::move(u.callback), u.target, u.priority, u.paused);
        }
    }
}

} // namespace pe
