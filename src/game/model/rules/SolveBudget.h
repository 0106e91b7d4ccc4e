#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>

// How much work a search may do: a wall-clock allowance (none means no time
// limit) and a cap on the positions it visits, so that memory stays bounded
// even without a clock limit.
class SolveBudget {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kDefaultMaxStates = 20'000'000;

    // No time limit.
    SolveBudget() = default;
    explicit SolveBudget(std::optional<Clock::duration> allowance, std::size_t maxStates = kDefaultMaxStates);

    // Counts one visited position; true once the budget is spent. The clock
    // is read on the first call and then every few hundred calls.
    bool spend();
    // A flag another thread may raise to stop the search early (a newer
    // question superseded it); read every few hundred positions. May be null.
    void stopWhen(const std::atomic<bool>* stop) { m_stop = stop; }
    bool isSpent() const { return m_spent; }
    std::size_t states() const { return m_states; }

private:
    static constexpr std::size_t kClockInterval = 256;

    std::optional<Clock::time_point> m_deadline;
    const std::atomic<bool>* m_stop = nullptr;
    std::size_t m_maxStates = kDefaultMaxStates;
    std::size_t m_states = 0;
    bool m_spent = false;
};
