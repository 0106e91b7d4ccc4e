/*
 * Builds a tree of nodes from nested dictionaries. setupWithDict sizes the root and makes its
 * background; then setupArray and setupComponent call each other down the "Components" arrays,
 * passing the node just built as the parent of the next level. That parent also serves most
 * builders as the reference for placement, so it is sized or built before its children.
 */
#include "game/ui/ComponnetsNode.h"

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/scene/Director.h"
#include "game/data/StageUtils.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/FoldingMenu.h"
#include "game/ui/GroupNode.h"
#include "game/ui/Letters.h"
#include "game/ui/NodeDescriptions.h"

ComponnetsNode* ComponnetsNode::create()
{
    return pe::makeAutoreleased(new ComponnetsNode(), &ComponnetsNode::init);
}

ComponnetsNode* ComponnetsNode::create(const pe::Value& dictionary)
{
    ComponnetsNode* node = create();
    if (node && dictionary.isDictionary())
        node->setupWithDict(dictionary);
    return node;
}

// Nothing added earlier is removed, so a second call puts another tree beside the first.
void ComponnetsNode::setupWithDict(const pe::Value& dictionary)
{
    const pe::Vec2 size = StageUtils::vec2FromString(dictionary["Size"].asText());
    // Both numbers must be zero: a size of 640 by 0 is taken literally.
    const bool coversScreen = size.x == 0.0f && size.y == 0.0f;
    setContentSize(coversScreen ? pe::Director::getInstance()->getVisibleSize() : pe::Size(size.x, size.y));
    // A tree that covers the screen is placed on the visible area, so inside
    // it the visible area is its own: its background is placed there, not a
    // second time at the visible origin.
    pe::Node* background = StageUtils::createNodeFromDict(dictionary, coversScreen ? this : nullptr);
    if (background)
        addChild(background, background->getLocalZOrder());
    const pe::Value& components = dictionary["Components"];
    // With a background the components become its children and follow it when it moves; otherwise
    // they hang directly on this node.
    if (components.isArray())
        setupArray(components, background ? background : this);
    StageUtils::setNodeFromDict(this, dictionary, nullptr);
}

// Nested arrays keep the same parent, so they only group elements in the description and add no
// level to the node tree.
void ComponnetsNode::setupArray(const pe::Value& array, pe::Node* parent)
{
    for (const pe::Value& element : array.asArray()) {
        if (element.isDictionary())
            setupComponent(element, parent);
        else if (element.isArray())
            setupArray(element, parent);
    }
}

void ComponnetsNode::setupComponent(const pe::Value& dictionary, pe::Node* parent)
{
    const std::string& type = dictionary["Type"].asText();
    pe::Node* node = nullptr;
    if (type == "GroupNode")
        node = GroupNode::create(dictionary, parent);
    else if (type == "Letters")
        node = Letters::create(dictionary, parent);
    else if (type == "FoldingMenu")
        node = StageUtils::createFoldingMenu(dictionary, parent);
    else if (type == "Button")
        node = StageUtils::createButtonFromDict(dictionary, parent);
    else if (type == "Label")
        node = StageUtils::createLabelFromDict(dictionary, parent);
    else if (type == "GradientColor")
        node = StageUtils::createGradientFromDict(dictionary);
    else
        node = StageUtils::createNodeFromDict(dictionary, parent);
    // Returning here also skips the component's own "Components", as there is no node to hold
    // them; its siblings are still built.
    if (!node) {
        pe::log("Error: component \"%s\" of type \"%s\" builds nothing; skipped", dictionary["Name"].asText().c_str(),
                type.c_str());
        return;
    }
    parent->addChild(node, kComponentZOrder);
    const pe::Value& components = dictionary["Components"];
    if (components.isArray())
        setupArray(components, node);
}
