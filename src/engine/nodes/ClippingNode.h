#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <vector>

namespace pe {

// Cuts its children to a shape: the stencil node's outline (for a DrawNode
// stencil the convex hull of what it draws, such as a rounded rectangle; for
// any other node its content rectangle; a stencil covering nothing shows
// nothing), or, without a stencil, a clipping
// rectangle in this node's local space. The stencil is placed in this
// node's space like a child but is not drawn. The cut follows 3-D turns of
// the node, since the outline is projected like everything else.
class ClippingNode : public Node {
public:
    // Without a stencil or rectangle nothing is cut.
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil.get(); }

    // Clips to a rectangle of this node's space; used when there is no stencil.
    void setClippingRect(const Rect& rect);
    void clearClippingRect() { m_hasClippingRect = false; }
    bool hasClippingRect() const { return m_hasClippingRect; }

    // The clip outline in this node's local space, counter-clockwise. Empty
    // when nothing is cut, and also for a stencil that covers nothing (which
    // hides the children).
    std::vector<Vec2> getClipOutline() const;

    void visit(DrawList& list, const Mat4& parentWorld, bool parentChanged) override;

protected:
    ClippingNode() = default;

private:
    void computeClipOutline(std::vector<Vec2>& out) const;

    RefPtr<Node> m_stencil;
    Rect m_clippingRect;
    bool m_hasClippingRect = false;
    // The outline in local space and projected to design points; reused
    // every frame.
    std::vector<Vec2> m_outline;
    std::vector<Vec2> m_projected;
    // Scratch for the stencil's points while its hull is taken.
    mutable std::vector<Vec2> m_hullPoints;
};

} // namespace pe
