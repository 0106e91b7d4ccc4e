/*
 * Ends a search when its position cap, stop flag or deadline is reached, and remembers that it
 * ended.
 */
#include "game/model/rules/SolveBudget.h"

SolveBudget::SolveBudget(std::optional<Clock::duration> allowance, std::size_t maxStates) : m_maxStates(maxStates)
{
    if (allowance) {
        m_deadline = Clock::now() + *allowance;
    }
}

bool SolveBudget::spend()
{
    if (m_spent) {
        return true;
    }
    // A refused call is not counted, so states() never exceeds the cap.
    if (m_states >= m_maxStates) {
        m_spent = true;
        return true;
    }
    if (m_stop && m_states % kClockInterval == 0 && m_stop->load(std::memory_order_relaxed)) {
        m_spent = true;
        return true;
    }
    if (m_deadline && m_states % kClockInterval == 0 && Clock::now() >= *m_deadline) {
        m_spent = true;
        return true;
    }
    ++m_states;
    return false;
}
