/*
 * Computes outlines as lists of points and builds filled or clipping nodes from them. A rounded
 * rectangle is sampled corner by corner through appendCubicBezier, closed, and then either drawn
 * or used as the stencil of a clipping node. pointInPoints works on any such list, including the
 * corners from getPolygonPoints. With y pointing up and a positive radius, the generated outlines
 * run counter-clockwise. The functions share no state beyond constants.
 */
#include "game/ui/Polygon.h"

#include "engine/base/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"

#include <cmath>

namespace Polygon {

namespace {
// Degrees to radians with pi rounded to 3.1415926: the board's hexagon
// layout uses the same factor, so hit tests and drawing agree to the bit.
constexpr double kRadiansPerDegree = 0.017453292222222222;
constexpr double kFirstVertexDegrees = 90.0;
constexpr double kVertexStepDegrees = 60.0;
// Distance of a corner's Bezier control points from the corner, per unit of radius.
constexpr float kCornerControlFactor = 0.44777155f;
} // namespace

// The step is 60 degrees whatever the count: six points make a hexagon without repeating the
// first, fewer make part of it, and more go round again. Around (0, 0) with radius 10 the first
// points are about (0, 10) and (-8.66, 5).
std::vector<pe::Vec2> getPolygonPoints(const pe::Vec2& center, float radius, unsigned count)
{
    std::vector<pe::Vec2> points;
    points.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const double angle = (kFirstVertexDegrees + kVertexStepDegrees * i) * kRadiansPerDegree;
        points.emplace_back(static_cast<float>(center.x + radius * std::cos(angle)),
                            static_cast<float>(center.y + radius * std::sin(angle)));
    }
    return points;
}

// Even-odd test: a ray runs from the point to the right, and each edge it crosses flips the
// answer.
bool pointInPoints(const pe::Vec2& point, std::vector<pe::Vec2> points)
{
    if (points.empty()) {
        return false;
    }
    bool inside = false;
    // Starting with the last point tests the closing edge too, so the list need not repeat its
    // first point.
    std::size_t j = points.size() - 1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const pe::Vec2& a = points[i];
        const pe::Vec2& b = points[j];
        // An end level with the point counts as above it, so a corner shared by a rising pair of
        // edges is counted once. Level edges are skipped, which also keeps the division below from
        // having a zero divisor.
        if ((b.y >= point.y) != (a.y >= point.y)) {
            // For an edge from (2, 0) to (6, 4) and a point at height 2 the crossing is at x = 4,
            // so a point with x up to 4 flips the answer.
            const float crossing = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (point.x <= crossing) {
                inside = !inside;
            }
        }
        j = i;
    }
    return inside;
}

// Overwrites slots that already exist from startIndex on and does not grow the list, so the caller
// must size it first. A range that does not fit is logged and nothing is written.
void appendCubicBezier(int startIndex, std::vector<pe::Vec2>& points, const pe::Vec2& p0, const pe::Vec2& p1,
                       const pe::Vec2& p2, const pe::Vec2& p3, unsigned segments)
{
    if (startIndex < 0 || static_cast<std::size_t>(startIndex) + segments > points.size()) {
        pe::log("Polygon: %u Bezier samples from %d do not fit a list of %zu points", segments, startIndex,
                points.size());
        return;
    }
    const float step = 1.0f / static_cast<float>(segments);
    // Samples start exactly at p0 and stop one step short of p3: four segments use t = 0, 0.25,
    // 0.5 and 0.75.
    float t = 0.0f;
    for (unsigned i = 0; i < segments; ++i) {
        const float u = 1.0f - t;
        const float a = static_cast<float>(std::pow(u, 3.0));
        const float b = 3.0f * u * u * t;
        const float c = 3.0f * u * t * t;
        const float d = t * t * t;
        points[static_cast<std::size_t>(startIndex) + i] =
            pe::Vec2(a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y);
        t += step;
    }
}

// Expects a radius of at most half the shorter side; a larger one is not clamped and makes the
// corner curves overlap.
std::vector<pe::Vec2> getRoundedRectPoints(const pe::Size& size, float radius, int segments)
{
    if (segments < 1) {
        pe::log("Polygon: a rounded corner needs at least one segment, %d given; 1 used", segments);
        segments = 1;
    }
    const float w = size.width;
    const float h = size.height;
    const float r = radius;
    // For radius 10 the control points lie about 4.48 from the corner, hence 5.52 from the ends of
    // the arc, which makes the curve close to a quarter circle.
    const float f = r * kCornerControlFactor;
    const auto n = static_cast<unsigned>(segments);
    // Four control points per corner: bottom-left, bottom-right, top-right, top-left.
    const pe::Vec2 corners[4][4] = {
        {{0.0f, r}, {0.0f, f}, {f, 0.0f}, {r, 0.0f}},
        {{w - r, 0.0f}, {w - f, 0.0f}, {w, f}, {w, r}},
        {{w, h - r}, {w, h - f}, {w - f, h}, {w - r, h}},
        {{r, h}, {f, h}, {0.0f, h - f}, {0.0f, h - r}},
    };
    // The extra slot closes the outline: 8 segments per corner give 33 points.
    std::vector<pe::Vec2> points(4 * n + 1);
    for (unsigned corner = 0; corner < 4; ++corner) {
        const pe::Vec2* c = corners[corner];
        // Corner k fills slots k x n to k x n + n - 1, so the four ranges meet without
        // overlapping.
        appendCubicBezier(static_cast<int>(corner * n), points, c[0], c[1], c[2], c[3], n);
    }
    points[4 * n] = corners[0][0];
    return points;
}

pe::DrawNode* createRoundedRectNode(const pe::Size& size, float radius, int segments, const pe::Color4F& fillColor,
                                    float /*borderWidth*/, const pe::Color4F& borderColor)
{
    pe::DrawNode* node = pe::DrawNode::create();
    if (!node) {
        return nullptr;
    }
    const std::vector<pe::Vec2> points = getRoundedRectPoints(size, radius, segments);
    // The border is drawn with width 0, whatever width the caller passes.
    node->drawPolygon(points.data(), points.size(), fillColor, 0.0f, borderColor);
    return node;
}

// The returned node has no content yet; children added to it show only where the rounded shape
// lies, measured from its own origin. The stencil is opaque so that the whole shape counts.
pe::ClippingNode* createRoundedRectMaskedNode(const pe::Size& size, float radius, int segments, float /*unused*/)
{
    const pe::Color4F opaqueWhite(1.0f, 1.0f, 1.0f, 1.0f);
    pe::DrawNode* stencil = createRoundedRectNode(size, radius, segments, opaqueWhite, 0.0f, opaqueWhite);
    return stencil ? pe::ClippingNode::create(stencil) : nullptr;
}

} // namespace Polygon
