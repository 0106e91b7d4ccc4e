/*
 * Blends a node's opacity linearly from its value at the start to a fixed end value.
 */
#include "engine/actions/FadeTo.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace pe {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    auto* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

FadeTo* FadeTo::clone() const
{
    return finishCopy(new FadeTo(m_duration, m_end));
}

FadeTo* FadeTo::reverse() const
{
    log("FadeTo has no reverse; a copy runs instead");
    return clone();
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at start, not at creation, so the fade continues from whatever earlier actions left.
    m_start = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!m_target) {
        return;
    }
    if (t == 1.0f) {
        m_target->setOpacity(m_end);
        return;
    }
    const float v = m_start + (static_cast<float>(m_end) - m_start) * t;
    // Easings can overshoot: from 0 to 255, t = 1.1 gives about 280, which would not fit in 8 bits
    // without the clamp.
    m_target->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

} // namespace pe
