/*
 * Turns shapes into indexed triangles when they are added and submits them together in one call
 * when drawn. The public methods reduce their shapes to discs, quads and polygons, which all end
 * in addFilledOutline(), the one place that appends to m_vertices and m_indices. Indices are
 * absolute positions in m_vertices, so the two lists must grow and be cleared together. draw()
 * leaves the stored vertices as they are and applies tint and opacity to a scratch copy.
 */
#include "engine/nodes/DrawNode.h"

#include "engine/base/Factory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pe {

namespace {

// Sides of a disc per point of radius, within bounds, so small dots stay
// cheap and large ones stay round.
constexpr float kCircleSidesPerPoint = 2.0f;
constexpr unsigned kMinCircleSides = 16;
constexpr unsigned kMaxCircleSides = 128;
// Sides of the small discs that round outline joins and segment ends.
constexpr unsigned kJoinSides = 12;
// Twice the area under which three points count as one line.
constexpr float kCollinear = 1e-6f;

std::uint8_t channel(float value)
{
    // Clamped before scaling, so 1.2 gives 255 instead of wrapping; 0.5 becomes 127.5 and rounds
    // to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

Color4B toBytes(const Color4F& c)
{
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

unsigned circleSides(float radius)
{
    // Radius 5 asks for 10 sides and gets 16, radius 20 gets 40, and radius 100 asks for 200 and
    // gets 128.
    const auto sides = static_cast<unsigned>(std::lround(radius * kCircleSidesPerPoint));
    return std::clamp(sides, kMinCircleSides, kMaxCircleSides);
}

float cross(Vec2 o, Vec2 a, Vec2 b)
{
    // Twice the signed area of the triangle: positive when o, a, b run counter-clockwise.
    return (a - o).cross(b - o);
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    // Expects a, b, c counter-clockwise. A point on an edge counts as inside, so an ear that
    // touches another corner is refused.
    return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
}

// The polygon without repeated neighbours and without a closing copy of
// the first point.
std::vector<Vec2> cleanOutline(const Vec2* points, std::size_t count)
{
    std::vector<Vec2> outline;
    outline.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (outline.empty() || !(outline.back() == points[i])) {
            outline.push_back(points[i]);
        }
    }
    // A closing copy would add an edge of no length; the size test keeps a lone point from being
    // removed.
    while (outline.size() > 1 && outline.front() == outline.back()) {
        outline.pop_back();
    }
    return outline;
}

} // namespace

DrawNode* DrawNode::create(float lineWidth)
{
    return pe::makeAutoreleased(new DrawNode(), &DrawNode::initWithLineWidth, lineWidth);
}

bool DrawNode::initWithLineWidth(float lineWidth)
{
    if (!Node::init()) {
        return false;
    }
    m_lineWidth = lineWidth;
    return true;
}

void DrawNode::clear()
{
    m_vertices.clear();
    m_indices.clear();
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color)
{
    drawSolidCircle(centre, radius, circleSides(radius), color);
}

void DrawNode::drawSolidCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color)
{
    if (radius <= 0.0f) {
        return;
    }
    segments = std::max(segments, 3u);
    std::vector<Vec2> rim(segments);
    for (unsigned i = 0; i < segments; ++i) {
        // The rim starts at the right and runs counter-clockwise; the last point stops one step
        // short of the first, so none is repeated.
        const double angle = 2.0 * std::numbers::pi * i / segments;
        rim[i] = Vec2(centre.x + radius * static_cast<float>(std::cos(angle)),
                      centre.y + radius * static_cast<float>(std::sin(angle)));
    }
    addFilledOutline(rim.data(), rim.size(), toBytes(color));
}

void DrawNode::drawSolidPoly(const Vec2* points, std::size_t count, const Color4F& color)
{
    drawPolygon(points, count, color, 0.0f, color);
}

void DrawNode::drawPolygon(const Vec2* points, std::size_t count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor)
{
    if (!points) {
        return;
    }
    const std::vector<Vec2> outline = cleanOutline(points, count);
    if (outline.size() < 3) {
        return;
    }
    // A transparent fill adds no triangles, which leaves just the border.
    if (fillColor.a > 0.0f) {
        addFilledOutline(outline.data(), outline.size(), toBytes(fillColor));
    }
    if (borderWidth > 0.0f && borderColor.a > 0.0f) {
        const Color4B border = toBytes(borderColor);
        const float half = borderWidth * 0.5f;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            // The modulo joins the last point back to the first.
            addThickEdge(outline[i], outline[(i + 1) % outline.size()], half, border);
            // The quads of two edges leave a wedge open on the outer side of a corner; a disc of
            // the border's half width fills it.
            drawSolidCircle(outline[i], half, kJoinSides, borderColor);
        }
    }
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    addQuadPoints(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), toBytes(color));
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    for (int i = 0; i < 4; ++i) {
        drawLine(corners[i], corners[(i + 1) % 4], color);
    }
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color)
{
    if (radius <= 0.0f) {
        return;
    }
    addThickEdge(from, to, radius, toBytes(color));
    // Half the sides of a dot of this radius, but at least 12: radius 20 gives 20 sides, radius 4
    // gives 12.
    drawSolidCircle(from, radius, std::max(kJoinSides, circleSides(radius) / 2), color);
    drawSolidCircle(to, radius, std::max(kJoinSides, circleSides(radius) / 2), color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color)
{
    addThickEdge(from, to, m_lineWidth * 0.5f, toBytes(color));
}

void DrawNode::addQuadPoints(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4B color)
{
    const Vec2 corners[4] = {a, b, c, d};
    addFilledOutline(corners, 4, color);
}

void DrawNode::addThickEdge(Vec2 from, Vec2 to, float halfWidth, Color4B color)
{
    const Vec2 along = to - from;
    const float length = along.length();
    // Points that coincide have no direction, and the division below needs a length above zero.
    if (length <= 0.0f || halfWidth <= 0.0f) {
        return;
    }
    // The left-hand perpendicular, scaled to halfWidth. From (0,0) to (10,0) with half width 1 it
    // is (0,1), and the corners are (0,-1), (10,-1), (10,1), (0,1).
    const Vec2 normal = Vec2(-along.y, along.x) * (halfWidth / length);
    addQuadPoints(from - normal, to - normal, to + normal, from + normal, color);
}

// Ear clipping: cuts off one convex corner that holds no other point at a
// time, so concave outlines (an arrow, an L) fill correctly too.
void DrawNode::addFilledOutline(const Vec2* points, std::size_t count, Color4B color)
{
    if (count < 3) {
        return;
    }
    // Taken before the points are appended; ring holds positions within this outline, and base
    // turns them into positions in m_vertices.
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    float area = 0.0f;
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        // Shoelace sum with j one point behind i, starting from the last; its sign tells the
        // winding.
        area += points[j].cross(points[i]);
        m_vertices.push_back({points[i], color, {}});
    }
    std::vector<std::uint32_t> ring(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Counter-clockwise order, whatever the caller's winding.
        ring[i] = static_cast<std::uint32_t>(area >= 0.0f ? i : count - 1 - i);
    }
    // Counts corners refused in a row. Once it reaches the ring's size, a whole round has found no
    // ear and the loop must end.
    std::size_t misses = 0;
    std::size_t at = 0;
    while (ring.size() > 3 && misses < ring.size()) {
        const std::size_t n = ring.size();
        const std::uint32_t ia = ring[(at + n - 1) % n];
        const std::uint32_t ib = ring[at % n];
        const std::uint32_t ic = ring[(at + 1) % n];
        const Vec2 a = points[ia], b = points[ib], c = points[ic];
        const float turn = cross(a, b, c);
        // In a counter-clockwise ring a reflex corner turns negative and cannot be an ear.
        bool ear = turn > kCollinear;
        if (std::abs(turn) <= kCollinear) {
            // A point on a straight run adds nothing; drop it.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(at % n));
            misses = 0;
            continue;
        }
        // Looks through the points still in the ring for one that lies in the candidate triangle;
        // the triangle's own corners are skipped by index.
        for (std::size_t k = 0; ear && k < n; ++k) {
            const std::uint32_t ip = ring[k];
            if (ip != ia && ip != ib && ip != ic && insideTriangle(points[ip], a, b, c)) {
                ear = false;
            }
        }
        // After a cut, at stays where it is and the modulo brings it back into the shorter ring. A
        // convex quad cuts (3,0,1) first and is left with (1,2,3), so n points without straight
        // runs give n - 2 triangles.
        if (ear) {
            m_indices.insert(m_indices.end(), {base + ia, base + ib, base + ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(at % n));
            misses = 0;
        } else {
            ++at;
            ++misses;
        }
    }
    if (ring.size() == 3) {
        m_indices.insert(m_indices.end(), {base + ring[0], base + ring[1], base + ring[2]});
        return;
    }
    // No ear left (a self-crossing outline): a fan is the best guess.
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        m_indices.insert(m_indices.end(), {base + ring[0], base + ring[i], base + ring[i + 1]});
    }
}

void DrawNode::draw(DrawList& list, const Mat4& world)
{
    if (m_indices.empty() || getDisplayedOpacity() == 0) {
        return;
    }
    const Color3B tint = getDisplayedColor();
    const std::uint8_t opacity = getDisplayedOpacity();
    const DrawVertex* vertices = m_vertices.data();
    // With a white tint and full opacity the stored vertices are used directly, without a copy.
    if (tint != Color3B::white() || opacity != 255) {
        m_tinted.assign(m_vertices.begin(), m_vertices.end());
        for (DrawVertex& v : m_tinted) {
            // The product is computed as int, so it cannot overflow a byte before the division:
            // 200 * 128 / 255 gives 100, and a tint of 255 changes nothing.
            v.color.r = static_cast<std::uint8_t>(v.color.r * tint.r / 255);
            v.color.g = static_cast<std::uint8_t>(v.color.g * tint.g / 255);
            v.color.b = static_cast<std::uint8_t>(v.color.b * tint.b / 255);
            v.color.a = static_cast<std::uint8_t>(v.color.a * opacity / 255);
        }
        vertices = m_tinted.data();
    }
    list.addTriangles(nullptr, world, vertices, m_vertices.size(), m_indices.data(), m_indices.size());
}

} // namespace pe
