#pragma once

#include "engine/scene/Node.h"

namespace pe {

// The root of what the director runs: a node the size of the visible area,
// positioned by its lower-left corner, turning and scaling about its centre.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // A transition hands the stage to another scene when it ends and returns
    // that scene here; a plain scene returns null. The director uses it to
    // run each scene's enter and exit hooks once across a transition.
    virtual Scene* handsOverTo() const { return nullptr; }

protected:
    Scene() = default;
};

} // namespace pe
