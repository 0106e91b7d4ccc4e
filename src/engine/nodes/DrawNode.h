#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <vector>

namespace pe {

// A node that draws flat-coloured primitives in its local space: filled
// discs, polygons (filled, with an optional outline), solid rectangles,
// segments and lines. Primitives accumulate until clear(); they are turned
// into triangles once, when added, so drawing a frame only projects them.
// Colours are tinted by the displayed colour and faded by the displayed opacity.
class DrawNode : public Node {
public:
    static constexpr float kDefaultLineWidth = 2.0f;

    static DrawNode* create(float lineWidth = kDefaultLineWidth);

    // Width in points of lines and rectangle outlines drawn from now on.
    void setLineWidth(float width) { m_lineWidth = width; }
    float getLineWidth() const { return m_lineWidth; }

    // A filled disc.
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    // A filled disc of `segments` sides (at least 3).
    void drawSolidCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color);
    // A filled polygon (convex or not, without self-crossings; a closing
    // point equal to the first is allowed) with an outline borderWidth points
    // wide centred on its edges; no outline when borderWidth <= 0.
    void drawPolygon(const Vec2* points, std::size_t count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* points, std::size_t count, const Color4F& color);
    // A filled axis-aligned rectangle between two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A rectangle outline of the current line width.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A thick line with round ends, `radius` points either side of from..to.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A line of the current line width.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);

    void clear();

    // Every vertex drawn so far, in local space (clipping stencils use them).
    const std::vector<DrawVertex>& getVertices() const { return m_vertices; }
    std::size_t getTriangleCount() const { return m_indices.size() / 3; }

    void draw(DrawList& list, const Mat4& world) override;

protected:
    DrawNode() = default;
    bool initWithLineWidth(float lineWidth);

private:
    void addFilledOutline(const Vec2* points, std::size_t count, Color4B color);
    void addQuadPoints(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4B color);
    void addThickEdge(Vec2 from, Vec2 to, float halfWidth, Color4B color);

    float m_lineWidth = kDefaultLineWidth;
    std::vector<DrawVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    // Vertices with this frame's colour and opacity applied; reused.
    std::vector<DrawVertex> m_tinted;
};

} // namespace pe
