/*
 * Creates fades to opacity 0, whose reverse is a FadeIn of equal length.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace pe {

FadeOut* FadeOut::create(float duration)
{
    auto* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const
{
    return finishCopy(new FadeOut(m_duration));
}

FadeTo* FadeOut::reverse() const
{
    FadeIn* inverse = FadeIn::create(m_duration);
    // create() knows nothing of this action's tag, so it is copied here.
    inverse->setTag(getTag());
    return inverse;
}

} // namespace pe
