#pragma once

#include "engine/nodes/TransitionScene.h"

namespace pe {

// Horizontal flip: the out scene turns about the vertical axis until it is
// edge-on (first half), then the in scene turns from edge-on to face the viewer.
class TransitionFlipX : public TransitionScene {
public:
    static TransitionFlipX* create(float duration, Scene* scene);

protected:
    TransitionFlipX() = default;
    void applyProgress(float t) override;
};

} // namespace pe
