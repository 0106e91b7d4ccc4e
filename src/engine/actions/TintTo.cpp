/*
 * Blends each colour channel from the value captured at start to a fixed end colour, which is
 * written unchanged at t == 1.
 */
#include "engine/actions/TintTo.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {
std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t)
{
    // The difference is signed, so 200 to 100 at t = 0.25 gives 175. The clamp matters when easing
    // leaves 0..1: 200 to 250 at t = 1.2 gives 260, stored as 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(a + (static_cast<float>(b) - a) * t), 0L, 255L));
}
} // namespace

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    auto* action = new TintTo(duration, Color3B{red, green, blue});
    action->autorelease();
    return action;
}

TintTo* TintTo::clone() const
{
    return finishCopy(new TintTo(m_duration, m_end));
}

TintTo* TintTo::reverse() const
{
    log("TintTo has no reverse; a copy runs instead");
    return clone();
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float t)
{
    if (!m_target) {
        return;
    }
    if (t == 1.0f) {
        m_target->setColor(m_end);
        return;
    }
    m_target->setColor({mix(m_start.r, m_end.r, t), mix(m_start.g, m_end.g, t), mix(m_start.b, m_end.b, t)});
}

} // namespace pe
