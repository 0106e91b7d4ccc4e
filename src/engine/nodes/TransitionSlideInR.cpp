/*
 * Moves only the in scene; the base class's default order draws it over the out scene.
 */
#include "engine/nodes/TransitionSlideInR.h"

#include "engine/scene/Director.h"

namespace pe {

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene)
{
    auto* transition = new TransitionSlideInR();
    if (!transition->initWithDuration(duration, scene)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

void TransitionSlideInR::applyProgress(float t)
{
    // Quadratic ease-out: fast at first, settling into place.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float width = Director::getInstance()->getWinSize().width;
    // With a width of 400, t = 0.5 eases to 0.75, so x is 100; t = 1 gives 0.
    getInScene()->setPosition(width * (1.0f - eased), 0.0f);
}

} // namespace pe
