/*
 * Shifts a node's colour channels by signed amounts, always working from the colour captured at
 * start, so rounding and clamping in one frame do not affect the next.
 */
#include "engine/actions/TintBy.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {
std::uint8_t shift(std::uint8_t start, short delta, float t)
{
    // Clamped before narrowing, as 300 would wrap to 44: start 200 and delta 100 give 250 at t =
    // 0.5 and 255 at t = 1.
    return static_cast<std::uint8_t>(std::clamp(std::lround(start + delta * t), 0L, 255L));
}
} // namespace

TintBy* TintBy::create(float duration, short deltaRed, short deltaGreen, short deltaBlue)
{
    auto* action = new TintBy(duration, deltaRed, deltaGreen, deltaBlue);
    action->autorelease();
    return action;
}

TintBy* TintBy::clone() const
{
    return finishCopy(new TintBy(m_duration, m_deltaR, m_deltaG, m_deltaB));
}

TintBy* TintBy::reverse() const
{
    // Restores the old colour only if no channel was clamped.
    return finishCopy(new TintBy(m_duration, static_cast<short>(-m_deltaR), static_cast<short>(-m_deltaG),
                                 static_cast<short>(-m_deltaB)));
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintBy::update(float t)
{
    if (m_target) {
        m_target->setColor(
            {shift(m_start.r, m_deltaR, t), shift(m_start.g, m_deltaG, t), shift(m_start.b, m_deltaB, t)});
    }
}

} // namespace pe
