#pragma once

#include "engine/nodes/TransitionScene.h"

namespace pe {

// Cross-fade: the in scene lies underneath at full opacity while the out scene,
// drawn over it, fades from opaque to clear.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);

protected:
    TransitionCrossFade() = default;
    void applyProgress(float t) override;
};

} // namespace pe
