/*
 * Creates fades to opacity 255, whose reverse is a FadeOut of equal length.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace pe {

FadeIn* FadeIn::create(float duration)
{
    auto* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const
{
    return finishCopy(new FadeIn(m_duration));
}

FadeTo* FadeIn::reverse() const
{
    FadeOut* inverse = FadeOut::create(m_duration);
    // create() knows nothing of this action's tag, so it is copied here.
    inverse->setTag(getTag());
    return inverse;
}

} // namespace pe
