/*
 * Changes opacity alone: the base class draws both scenes, and t sets how strongly the out scene
 * covers the in scene.
 */
#include "engine/nodes/TransitionCrossFade.h"

namespace pe {

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene)
{
    auto* transition = new TransitionCrossFade();
    if (!transition->initWithDuration(duration, scene)) {
        transition->release();
        return nullptr;
    }
    transition->m_inSceneOnTop = false;
    // Passed on when a picture's texture is created, so it is set before the first frame.
    transition->m_fadesPictures = true;
    transition->autorelease();
    return transition;
}

void TransitionCrossFade::applyProgress(float t)
{
    m_inOpacity = 1.0f;
    m_outOpacity = 1.0f - t;
}

} // namespace pe
