/*
 * Sets the base's draw order and opacities, leaving both scenes' transforms alone.
 */
#include "engine/nodes/TransitionCrossFade.h"

#include "engine/base/Factory.h"

namespace pe {

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene)
{
    return makeAutoreleased(new TransitionCrossFade(), [duration, scene](TransitionCrossFade& transition) {
        if (!transition.initWithDuration(duration, scene)) {
            return false;
        }
        transition.m_inSceneOnTop = false;
        transition.m_fadesPictures = true;
        return true;
    });
}

void TransitionCrossFade::applyProgress(float t)
{
    // Staying at 1 keeps the in scene drawn live; at t = 0.25 the out scene has 0.75.
    m_inOpacity = 1.0f;
    m_outOpacity = 1.0f - t;
}

} // namespace pe
