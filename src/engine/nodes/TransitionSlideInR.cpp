/*
 * Moves only the in scene, on a curve from one window width to zero.
 */
#include "engine/nodes/TransitionSlideInR.h"

#include "engine/base/Factory.h"
#include "engine/scene/Director.h"

namespace pe {

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene)
{
    return pe::makeAutoreleased(new TransitionSlideInR(), &TransitionSlideInR::initWithDuration, duration, scene);
}

void TransitionSlideInR::applyProgress(float t)
{
    // Quadratic ease-out: fast at first, settling into place.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float width = Director::getInstance()->getWinSize().width;
    // At t = 0.5 eased is 0.75, so a quarter of the width remains.
    getInScene()->setPosition(width * (1.0f - eased), 0.0f);
}

} // namespace pe
