#pragma once

#include "engine/base/Geometry.h"
#include "engine/nodes/DrawNode.h"
#include "game/ui/VisibleRect.h"

// A rectangle node filled with stacked solid-colour or gradient layers, with
// a rectangle of its own (the node rectangle) that its users read to place
// children in its middle. Dialog frames, button faces and theme frames are
// shapes.
class ShapeNode : public pe::DrawNode {
public:
    // A shape whose node rectangle is the visible screen; null on failure.
    static ShapeNode* create();
    // A shape of that content size, anchored at its centre, whose children
    // fade with it.
    static ShapeNode* create(const pe::Size& size);

    // Adds a layer of `color` over (0, 0)..size, or over the content size
    // when size is (0, 0). Each fill lies above the ones before.
    void fillColor(const pe::Color4B& color, const pe::Size& size = {});
    // Adds a layer shaded from start to end along `direction` (the engine's
    // gradient convention); size as for fillColor.
    void fillGradient(const pe::Color4B& start, const pe::Color4B& end, const pe::Vec2& direction,
                      const pe::Size& size = {});

    virtual VisibleRect getNodeRect() const;
    // Overwrites the node rectangle; the content size stays.
    virtual void setNodeRect(const VisibleRect& rect);

    // Also resets the node rectangle to (0, 0) and the new size.
    void setContentSize(const pe::Size& size) override;
    // Every child (fill layers included) first, then the node itself.
    void setVisible(bool visible) override;

protected:
    ShapeNode();

private:
    pe::Size fillSize(const pe::Size& size) const;

    VisibleRect m_nodeRect;
};
