#pragma once

#include "engine/scene/Node.h"

namespace pe {

// The root of what the director runs: a node the size of the visible area,
// positioned by its lower-left corner, turning and scaling about its centre.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace pe
