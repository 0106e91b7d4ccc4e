#pragma once

#include "engine/base/Value.h"

namespace pe {
class Node;
}

// The one place the cells and coins turn a theme node description into a
// node. Descriptions name a sprite frame ("Sprite") and may scale it
// ("Scale"); a description whose frame is not loaded gives null, and the
// caller draws its fallback look instead.
namespace PieceLooks {

pe::Node* createNodeFromDict(const pe::Value& description);

} // namespace PieceLooks
