/*
 * Wraps an interval action and drives it with reshaped progress. The factories fix a curve and a
 * rate, and the wrapper's own clock calls update(), which bends t and passes the result to the
 * inner action's update(). The inner action is started and stopped along with the wrapper, but its
 * step() is not called here, so its own elapsed time plays no part.
 */
#include "engine/actions/ActionEase.h"

#include "engine/actions/Easing.h"
#include "engine/base/Log.h"

#include <cmath>

namespace pe {

// The duration comes from the inner action, so both span the same time; a null action gives length
// 0.
ActionEase::ActionEase(ActionInterval* action, Curve curve, float rate)
    : ActionInterval(action ? action->getDuration() : 0.0f), m_inner(action), m_curve(curve), m_rate(rate)
{
}

ActionEase* ActionEase::make(ActionInterval* action, Curve curve, float rate)
{
    // A null action is only logged: the caller still gets a valid ease, which ends at its first
    // step and changes nothing.
    if (!action) {
        log("ActionEase: no action to ease");
    }
    auto* ease = new ActionEase(action, curve, rate);
    ease->autorelease();
    return ease;
}

ActionEase* ActionEase::createIn(ActionInterval* action, float rate)
{
    return make(action, Curve::In, rate);
}

ActionEase* ActionEase::createOut(ActionInterval* action, float rate)
{
    return make(action, Curve::Out, rate);
}

ActionEase* ActionEase::createBackIn(ActionInterval* action)
{
    // Back and bounce curves ignore the rate, so 0 is just a filler.
    return make(action, Curve::BackIn, 0.0f);
}

ActionEase* ActionEase::createBackOut(ActionInterval* action)
{
    return make(action, Curve::BackOut, 0.0f);
}

ActionEase* ActionEase::createBounceIn(ActionInterval* action)
{
    return make(action, Curve::BounceIn, 0.0f);
}

ActionEase* ActionEase::createBounceOut(ActionInterval* action)
{
    return make(action, Curve::BounceOut, 0.0f);
}

ActionEase* ActionEase::clone() const
{
    return finishCopy(new ActionEase(m_inner ? m_inner->clone() : nullptr, m_curve, m_rate));
}

ActionEase* ActionEase::reverse() const
{
    Curve mirrored = m_curve;
    switch (m_curve) {
    case Curve::In:
        mirrored = Curve::Out;
        break;
    case Curve::Out:
        mirrored = Curve::In;
        break;
    case Curve::BackIn:
        mirrored = Curve::BackOut;
        break;
    case Curve::BackOut:
        mirrored = Curve::BackIn;
        break;
    case Curve::BounceIn:
        mirrored = Curve::BounceOut;
        break;
    case Curve::BounceOut:
        mirrored = Curve::BounceIn;
        break;
    }
    // The rate is kept: with rate 2, In gives 0.25 at half time and Out about 0.71.
    return finishCopy(new ActionEase(m_inner ? m_inner->reverse() : nullptr, mirrored, m_rate));
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (m_inner) {
        m_inner->startWithTarget(target);
    }
}

void ActionEase::stop()
{
    if (m_inner) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

float ActionEase::ease(Curve curve, float rate, float t)
{
    switch (curve) {
    case Curve::In:
        return easing::in(t, rate);
    case Curve::Out:
        return easing::out(t, rate);
    case Curve::BackIn:
        return easing::backIn(t);
    case Curve::BackOut:
        return easing::backOut(t);
    case Curve::BounceIn:
        return easing::bounceIn(t);
    case Curve::BounceOut:
        return easing::bounceOut(t);
    }
    return t;
}

void ActionEase::update(float t)
{
    if (!m_inner || !m_target) {
        return;
    }
    // The end bypasses the curve, so rounding in it cannot keep the inner action from receiving
    // exactly 1.
    if (t >= 1.0f) {
        m_inner->update(1.0f);
        return;
    }
    // Negative t is cut to 0 because pow() of a negative base with a fractional rate is NaN.
    float eased = ease(m_curve, m_rate, std::max(0.0f, t));
    // Exactly 1 means "ended" to composites; curves touching 1 early
    // (bounces) stay just short of it until the real end.
    if (eased == 1.0f) {
        eased = std::nextafter(1.0f, 0.0f);
    }
    m_inner->update(eased);
}

} // namespace pe
