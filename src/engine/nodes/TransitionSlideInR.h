#pragma once

#include "engine/nodes/TransitionScene.h"

namespace pe {

// Slide-in from the right: the in scene slides from one screen width to the
// right into place (easing out) over the out scene, which stays put.
class TransitionSlideInR : public TransitionScene {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);

protected:
    TransitionSlideInR() = default;
    void applyProgress(float t) override;
};

} // namespace pe
