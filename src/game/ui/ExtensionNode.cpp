/*
 * Routes the engine's node lifecycle through hooks that do nothing here, so a subclass can
 * override beginning, onInit or endding without repeating the engine calls. Pausing and visibility
 * go to the direct children, and a child that overrides the same methods passes them further down.
 */
#include "game/ui/ExtensionNode.h"

#include "engine/base/Factory.h"

ExtensionNode* ExtensionNode::create()
{
    return pe::makeAutoreleased(new ExtensionNode(), &ExtensionNode::init);
}

bool ExtensionNode::init()
{
    if (!pe::Node::init()) {
        return false;
    }
    // Reached only once the engine's part has succeeded, so onInit can build on an initialised
    // node.
    return onInit();
}

void ExtensionNode::onEnter()
{
    pe::Node::onEnter();
    beginning();
}

void ExtensionNode::onExit()
{
    endding();
    pe::Node::onExit();
}

void ExtensionNode::pause()
{
    pe::Node::pause();
    pauseChilds(true);
}

void ExtensionNode::resume()
{
    pe::Node::resume();
    pauseChilds(false);
}

void ExtensionNode::setVisible(bool visible)
{
    for (pe::Node* child : getChildren()) {
        child->setVisible(visible);
    }
    pe::Node::setVisible(visible);
}

void ExtensionNode::beginning()
{
}

bool ExtensionNode::onInit()
{
    return true;
}

void ExtensionNode::endding()
{
}

void ExtensionNode::pauseChilds(bool pause)
{
    for (pe::Node* child : getChildren()) {
        if (pause) {
            child->pause();
        } else {
            child->resume();
        }
    }
}
