#pragma once

#include "engine/base/Value.h"
#include "game/ui/ExtensionNode.h"

// A whole screen (or part of one) described as a tree of components: a
// node of "Size" (the visible size when 0,0) with an optional background
// ("Sprite" or "Color") and the "Components" array, whose dictionaries are
// built by "Type" and whose nested arrays are walked alike.
class ComponnetsNode : public ExtensionNode {
public:
    // An empty component node.
    static ComponnetsNode* create();
    // The tree described; an empty node for a value that is not a dictionary.
    static ComponnetsNode* create(const pe::Value& dictionary);

    void setupWithDict(const pe::Value& dictionary);
    // Dictionaries go to setupComponent, arrays are walked, anything else
    // is skipped.
    void setupArray(const pe::Value& array, pe::Node* parent);
    // Builds the component by "Type" ("GroupNode", "Letters", "FoldingMenu",
    // "Button", "Label", "GradientColor", else a plain node), adds it to
    // parent with z-order 1 and builds its own "Components" inside it.
    void setupComponent(const pe::Value& dictionary, pe::Node* parent);

    static constexpr int kComponentZOrder = 1;

protected:
    ComponnetsNode() = default;
};
