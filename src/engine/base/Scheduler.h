#pragma once

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace pe {

// Receives the time since its previous call, in seconds.
using SchedulerCallback = std::function<void(float elapsed)>;

// Time-driven callbacks, stepped by the scene manager once per frame with
// the frame's time. Two kinds: per-frame updates (one per target, ordered by
// priority, lower first) and keyed interval timers (one per target and key).
// Targets are opaque identities, never dereferenced; an owner removes its
// entries before it dies (Node does so in its destructor). Entries may be
// added or removed from inside callbacks.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;

    // Calls `callback` every `interval` seconds (0: every frame), first after
    // `delay` (when > 0) else after one interval, `repeat` + 1 times in all.
    // Scheduling a key the target already has only changes that timer's
    // interval: its elapsed time, repeats and pause state stay as they are.
    void schedule(SchedulerCallback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(SchedulerCallback callback, const void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One per-frame update per target; scheduling again changes nothing.
    void scheduleUpdate(SchedulerCallback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    // Stops (or restarts) the clock of every entry the target has now.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Advances every running entry by dt seconds.
    void update(float dt);

    std::size_t getTimerCount() const;

private:
    struct Timer {
        const void* target = nullptr;
        std::string key;
        SchedulerCallback callback;
        float interval = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f; // since the previous call (or since scheduling)
        unsigned repeat = 0;  // calls left after the next one
        bool useDelay = false;
        bool paused = false;
        bool removed = false;
    };
    struct Update {
        const void* target = nullptr;
        SchedulerCallback callback;
        int priority = 0;
        bool paused = false;
        bool removed = false;
    };

    Timer* findTimer(const std::string& key, const void* target);
    const Timer* findTimer(const std::string& key, const void* target) const;
    void fire(std::size_t index, float dt);
    void sweep();

    std::vector<Timer> m_timers;
    std::vector<Update> m_updates;
    // Entries scheduled while update() runs join after it, so they start next frame.
    std::vector<Timer> m_pendingTimers;
    std::vector<Update> m_pendingUpdates;
    bool m_updating = false;
};

} // namespace pe
