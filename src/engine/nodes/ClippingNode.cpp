/*
 * Clips a subtree by pushing a convex outline onto the draw list around the normal traversal of
 * the children. Each visible visit computes the outline afresh, moves it through this node's world
 * transform and the list's projection, and pops it once the children are done. An empty outline
 * has two meanings, told apart by whether a stencil is set.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawNode.h"
#include "engine/render/DrawList.h"

#include <algorithm>

namespace pe {

namespace {

// Andrew's monotone chain over `points` (reordered in place), written to
// `hull` counter-clockwise without collinear points; empty for fewer than
// three distinct points.
void convexHull(std::vector<Vec2>& points, std::vector<Vec2>& hull)
{
    hull.clear();
    std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) {
        return;
    }
    // The lower and upper chains together need at most two slots per point, so the indexed writes
    // below stay in range.
    hull.resize(points.size() * 2);
    std::size_t k = 0;
    // Positive when o, a, b turn left, zero when they lie on a line.
    auto turn = [](Vec2 o, Vec2 a, Vec2 b) { return (a - o).cross(b - o); };
    for (const Vec2& p : points) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0.0f) {
            --k;
        }
        hull[k++] = p;
    }
    // The upper chain starts at the rightmost point, which ends the lower one; this bound keeps
    // that point from being popped.
    const std::size_t lower = k + 1;
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped: a square's
    // corners end with k = 5 and leave 4 points.
    hull.resize(k - 1);
    // Points all on one line leave just their two ends, which enclose nothing.
    if (hull.size() < 3) {
        hull.clear();
    }
}

void rectOutline(const Rect& r, std::vector<Vec2>& out)
{
    out.assign({{r.getMinX(), r.getMinY()},
                {r.getMaxX(), r.getMinY()},
                {r.getMaxX(), r.getMaxY()},
                {r.getMinX(), r.getMaxY()}});
}

} // namespace

ClippingNode* ClippingNode::create()
{
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    return makeAutoreleased(new ClippingNode(), [stencil](ClippingNode& node) {
        if (!node.init()) {
            return false;
        }
        node.setStencil(stencil);
        return true;
    });
}

void ClippingNode::setStencil(Node* stencil)
{
    m_stencil = stencil;
}

void ClippingNode::setClippingRect(const Rect& rect)
{
    m_clippingRect = rect;
    m_hasClippingRect = true;
}

std::vector<Vec2> ClippingNode::getClipOutline() const
{
    std::vector<Vec2> outline;
    computeClipOutline(outline);
    return outline;
}

void ClippingNode::computeClipOutline(std::vector<Vec2>& out) const
{
    out.clear();
    if (!m_stencil) {
        if (m_hasClippingRect) {
            rectOutline(m_clippingRect, out);
        }
        return;
    }
    if (auto* drawn = dynamic_cast<DrawNode*>(m_stencil.get())) {
        // The points are copied because convexHull() sorts and shortens the list it is given.
        m_hullPoints.clear();
        for (const DrawVertex& v : drawn->getVertices()) {
            m_hullPoints.push_back(v.position);
        }
        convexHull(m_hullPoints, out);
    } else {
        rectOutline(Rect(Vec2(), m_stencil->getContentSize()), out);
    }
    // Into this node's space, where the stencil stands like a child.
    const Mat4& toParent = m_stencil->getNodeToParentTransform();
    for (Vec2& p : out) {
        p = toParent.transformPoint(p);
    }
}

void ClippingNode::visit(DrawList& list, const Mat4& parentWorld, bool parentChanged)
{
    if (!isVisible()) {
        return;
    }
    computeClipOutline(m_outline);
    if (m_outline.empty()) {
        // Without a stencil there is nothing to cut, so the children are drawn as usual; a stencil
        // that covers nothing hides them.
        if (!m_stencil) {
            Node::visit(list, parentWorld, parentChanged);
        }
        return;
    }
    const Mat4 world = parentWorld * getNodeToParentTransform();
    m_projected.clear();
    for (const Vec2& p : m_outline) {
        m_projected.push_back(list.project(world, p));
    }
    list.pushClip(m_projected.data(), m_projected.size());
    Node::visit(list, parentWorld, parentChanged);
    // Must match the push above, or the clip would stay in force for nodes drawn later.
    list.popClip();
}

} // namespace pe
