#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace MenuNodes {

// The first node named `name` below `root` (depth first, children in order)
// that is a T; null when there is none. Theme descriptions may nest a
// screen's parts inside a background, so names are searched in depth.
template <typename T>
T* findNamed(pe::Node* root, const std::string& name)
{
    if (!root)
        return nullptr;
    for (pe::Node* child : root->getChildren()) {
        if (child->getName() == name) {
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        }
        if (T* found = findNamed<T>(child, name))
            return found;
    }
    return nullptr;
}

} // namespace MenuNodes
