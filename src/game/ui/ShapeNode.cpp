/*
 * Builds a rectangle out of child layers, each sized once when it is added. The sized create goes
 * through setContentSize, which keeps the node rectangle in step with the content size;
 * setNodeRect can then set the rectangle apart from it.
 */
#include "game/ui/ShapeNode.h"

#include "engine/base/Factory.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"

ShapeNode::ShapeNode() : m_nodeRect(VisibleRect::screen())
{
}

ShapeNode* ShapeNode::create()
{
    return pe::makeAutoreleased(new ShapeNode(), &ShapeNode::initWithLineWidth, kDefaultLineWidth);
}

ShapeNode* ShapeNode::create(const pe::Size& size)
{
    ShapeNode* node = create();
    if (!node) {
        return nullptr;
    }
    node->setContentSize(size);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setCascadeOpacityEnabled(true);
    return node;
}

pe::Size ShapeNode::fillSize(const pe::Size& size) const
{
    // Only a size equal to the default one selects the content size, so set the content size
    // before filling without a size.
    return size == pe::Size() ? getContentSize() : size;
}

void ShapeNode::fillColor(const pe::Color4B& color, const pe::Size& size)
{
    const pe::Size area = fillSize(size);
    if (pe::LayerColor* layer = pe::LayerColor::create(color, area.width, area.height)) {
        addChild(layer);
    }
}

void ShapeNode::fillGradient(const pe::Color4B& start, const pe::Color4B& end, const pe::Vec2& direction,
                             const pe::Size& size)
{
    if (pe::LayerGradient* layer = pe::LayerGradient::create(start, end, direction)) {
        layer->setContentSize(fillSize(size));
        addChild(layer);
    }
}

VisibleRect ShapeNode::getNodeRect() const
{
    return m_nodeRect;
}

void ShapeNode::setNodeRect(const VisibleRect& rect)
{
    m_nodeRect = rect;
}

void ShapeNode::setContentSize(const pe::Size& size)
{
    // This discards a rectangle given to setNodeRect earlier, so a custom one has to be set after
    // the size.
    m_nodeRect = {0.0f, 0.0f, size.width, size.height};
    pe::DrawNode::setContentSize(size);
}

void ShapeNode::setVisible(bool visible)
{
    for (pe::Node* child : getChildren()) {
        // Overwrites each child's own flag: a child hidden separately becomes visible again when
        // the shape is shown.
        child->setVisible(visible);
    }
    pe::DrawNode::setVisible(visible);
}
