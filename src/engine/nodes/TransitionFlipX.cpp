/*
 * Gives each scene one half of the progress to turn in, so they never show together.
 */
#include "engine/nodes/TransitionFlipX.h"

#include "engine/base/Factory.h"

namespace pe {

namespace {
constexpr float kEdgeOnDegrees = 90.0f;
} // namespace

TransitionFlipX* TransitionFlipX::create(float duration, Scene* scene)
{
    return pe::makeAutoreleased(new TransitionFlipX(), &TransitionFlipX::initWithDuration, duration, scene);
}

void TransitionFlipX::applyProgress(float t)
{
    Scene* in = getInScene();
    Scene* out = getOutScene();
    const bool firstHalf = t < 0.5f;
    if (out) {
        out->setVisible(firstHalf);
        out->setRotation3D({0.0f, kEdgeOnDegrees * (t * 2.0f), 0.0f});
    }
    // With no out scene the in scene counts as visible from the start, held edge-on until halfway.
    in->setVisible(!firstHalf || !out);
    // At t = 0.75 this is -90 * 0.5 = -45.
    in->setRotation3D({0.0f, firstHalf ? -kEdgeOnDegrees : -kEdgeOnDegrees * (2.0f - t * 2.0f), 0.0f});
}

} // namespace pe
