/*
 * Compares the point lists that Polygon computes for regular polygons, Bezier curves and rounded
 * rectangles with hand-worked coordinates, and tests points against such outlines. The curve
 * function writes samples into a list the caller has sized, leaving out the end point, so that
 * joined curves do not repeat their shared points. The last test turns the rounded outline into a
 * drawn node and a clipping mask, and then empties the autorelease pool itself because no fixture
 * does it.
 */
#include "game/ui/Polygon.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Sines, cosines and curve sums carry rounding errors, so computed points are compared within this
// distance per coordinate. Points that are copied unchanged are compared exactly.
constexpr float kTolerance = 1e-5f;

void expectNear(const pe::Vec2& actual, const pe::Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

TEST(PolygonTest, RegularPolygonStartsAboveTheCentreInSixtyDegreeSteps)
{
    EXPECT_TRUE(Polygon::getPolygonPoints({0.0f, 0.0f}, 1.0f, 0).empty());

    const std::vector<pe::Vec2> hexagon = Polygon::getPolygonPoints({0.0f, 0.0f}, 1.0f, 6);
    ASSERT_EQ(hexagon.size(), 6u);
    // The sine of 60 degrees. With y pointing up, the points run counter-clockwise from the top.
    const float s = std::sqrt(3.0f) / 2.0f;
    const std::vector<pe::Vec2> expected = {{0.0f, 1.0f},  {-s, 0.5f}, {-s, -0.5f},
                                            {0.0f, -1.0f}, {s, -0.5f}, {s, 0.5f}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        expectNear(hexagon[i], expected[i]);
    }

    // Centre and radius apply; the step stays 60 degrees for any count.
    const std::vector<pe::Vec2> three = Polygon::getPolygonPoints({10.0f, 20.0f}, 2.0f, 3);
    ASSERT_EQ(three.size(), 3u);
    expectNear(three[0], {10.0f, 22.0f});
    // The third point is two steps of 60 degrees from the top: (10 - 2s, 20 - 1). Three points are
    // therefore half of a hexagon's corners, not an equilateral triangle.
    expectNear(three[2], {10.0f - 2.0f * s, 19.0f});
}

struct InsideCase {
    const char* name;
    pe::Vec2 point;
    bool inside;
};

TEST(PolygonTest, PointInPolygonEdgesFollowTheEvenOddRule)
{
    EXPECT_FALSE(Polygon::pointInPoints({0.0f, 0.0f}, {}));

    // Points on the right and top edges count as inside, those on the left and bottom edges as
    // outside. Where two such squares share an edge, a point within it belongs to exactly one of
    // them.
    const std::vector<pe::Vec2> square = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    const std::vector<InsideCase> cases = {
        {"centre", {0.5f, 0.5f}, true},       {"right edge", {1.0f, 0.5f}, true},
        {"top edge", {0.5f, 1.0f}, true},     {"left edge", {0.0f, 0.5f}, false},
        {"bottom edge", {0.5f, 0.0f}, false}, {"right of it", {1.5f, 0.5f}, false},
        {"left of it", {-0.5f, 0.5f}, false}, {"above it", {0.5f, 1.5f}, false},
        {"below it", {0.5f, -0.5f}, false},
    };
    for (const InsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Polygon::pointInPoints(c.point, square), c.inside);
    }

    // The top vertex is at (50, 80), which puts y 79 inside and y 81 outside. The edge from there
    // falls to about (67.3, 70) and passes x 65 at y 71.3, so (65, 77) lies above it.
    const std::vector<pe::Vec2> hexagon = Polygon::getPolygonPoints({50.0f, 60.0f}, 20.0f, 6);
    EXPECT_TRUE(Polygon::pointInPoints({50.0f, 60.0f}, hexagon));
    EXPECT_TRUE(Polygon::pointInPoints({50.0f, 79.0f}, hexagon));
    EXPECT_FALSE(Polygon::pointInPoints({50.0f, 81.0f}, hexagon));
    // Outside the slanted edge near the top vertex, inside the bounding box.
    EXPECT_FALSE(Polygon::pointInPoints({65.0f, 77.0f}, hexagon));

    // A concave outline: the notch is outside.
    const std::vector<pe::Vec2> notched = {{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}, {2.0f, 1.0f}, {0.0f, 4.0f}};
    // At height 3 the outline is crossed at x 0, 0.67, 3.33 and 4. Two crossings lie on each side
    // of x 2, an even number, so the point is outside. At height 0.5 there is one on each side.
    EXPECT_FALSE(Polygon::pointInPoints({2.0f, 3.0f}, notched));
    EXPECT_TRUE(Polygon::pointInPoints({2.0f, 0.5f}, notched));
}

TEST(PolygonTest, CubicBezierOverwritesSamplesWithoutTheEndPoint)
{
    // The curve has no negative coordinates, so a slot that still holds this value was not
    // written.
    const pe::Vec2 marker(-7.0f, -7.0f);
    const pe::Vec2 p0(0.0f, 0.0f), p1(0.0f, 3.0f), p2(3.0f, 3.0f), p3(3.0f, 0.0f);

    std::vector<pe::Vec2> one(3, marker);
    // The first argument is the slot to start at and the last the number of samples. A single
    // sample is the start point p0.
    Polygon::appendCubicBezier(1, one, p0, p1, p2, p3, 1);
    EXPECT_EQ(one, (std::vector<pe::Vec2>{marker, p0, marker}));

    std::vector<pe::Vec2> four(6, marker);
    // Four samples at t = 0, 0.25, 0.5 and 0.75 fill slots 1 to 4. At t = 0.5 the point is (1.5,
    // 2.25). The end point p3, at t = 1, is not written.
    Polygon::appendCubicBezier(1, four, p0, p1, p2, p3, 4);
    EXPECT_EQ(four[0], marker);
    expectNear(four[1], p0);
    // B(t) for this curve: x = 9t^2 - 6t^3, y = 9t(1-t).
    for (int i = 1; i < 4; ++i) {
        const float t = 0.25f * static_cast<float>(i);
        SCOPED_TRACE(t);
        expectNear(four[1 + i], {9.0f * t * t - 6.0f * t * t * t, 9.0f * t * (1.0f - t)});
    }
    EXPECT_EQ(four[5], marker);

    // A list too short, or a negative start, is left untouched.
    std::vector<pe::Vec2> shortList(3, marker);
    // Three samples from slot 1 would need four slots and the list has three. The function does
    // not grow the list, so callers must size it first.
    Polygon::appendCubicBezier(1, shortList, p0, p1, p2, p3, 3);
    Polygon::appendCubicBezier(-1, shortList, p0, p1, p2, p3, 1);
    EXPECT_EQ(shortList, std::vector<pe::Vec2>(3, marker));
}

struct RoundedCase {
    int segments;
    std::size_t points;
};

TEST(PolygonTest, RoundedRectangleHasFourSamplesPerCornerAndCloses)
{
    const pe::Size size(100.0f, 60.0f);
    const float radius = 10.0f;
    // The number of points is four times the segments plus one closing point: 8 segments give 33.
    // Zero and negative counts are treated as one segment, which gives 5.
    const std::vector<RoundedCase> cases = {{1, 5}, {2, 9}, {8, 33}, {0, 5}, {-3, 5}};
    for (const RoundedCase& c : cases) {
        SCOPED_TRACE(c.segments);
        const std::vector<pe::Vec2> outline = Polygon::getRoundedRectPoints(size, radius, c.segments);
        ASSERT_EQ(outline.size(), c.points);
        EXPECT_EQ(outline.front(), pe::Vec2(0.0f, radius));
        EXPECT_EQ(outline.back(), outline.front());
        // Recovers the samples per corner actually used, since c.segments may be 0 or negative.
        const std::size_t n = (c.points - 1) / 4;
        // Each corner starts at its first control point.
        EXPECT_EQ(outline[n], pe::Vec2(size.width - radius, 0.0f));
        EXPECT_EQ(outline[2 * n], pe::Vec2(size.width, size.height - radius));
        EXPECT_EQ(outline[3 * n], pe::Vec2(radius, size.height));
        // A Bezier curve stays within the hull of its control points, so rounding may cut into the
        // rectangle but never bulge out of it.
        for (const pe::Vec2& p : outline) {
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, size.width);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, size.height);
        }
    }
}

TEST(PolygonTest, RoundedRectangleNodesFillAndClip)
{
    const pe::Size size(100.0f, 60.0f);
    const pe::Color4F fill(1.0f, 0.0f, 0.0f, 1.0f);
    // A blue border 5 wide is asked for, so that the colour check below would notice any border
    // vertex.
    pe::DrawNode* node = Polygon::createRoundedRectNode(size, 10.0f, 4, fill, 5.0f, pe::Color4F(0, 0, 1, 1));
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->getLineWidth(), 2.0f);
    ASSERT_GT(node->getTriangleCount(), 0u);
    for (const pe::DrawVertex& v : node->getVertices()) {
        // Fill colour only: the border is never drawn.
        EXPECT_EQ(v.color, pe::Color4B(255, 0, 0, 255));
        EXPECT_TRUE(pe::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(v.position));
    }
    // The rounded corner cuts the rectangle's own corner off.
    EXPECT_FALSE(Polygon::pointInPoints({1.0f, 1.0f}, Polygon::getRoundedRectPoints(size, 10.0f, 4)));

    pe::ClippingNode* mask = Polygon::createRoundedRectMaskedNode(size, 10.0f, 4, 3.0f);
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->getStencil(), nullptr);
    const std::vector<pe::Vec2> outline = mask->getClipOutline();
    ASSERT_GE(outline.size(), 3u);
    // The clip keeps the centre, while points half a unit in from two opposite corners fall in the
    // parts that are rounded away.
    EXPECT_TRUE(Polygon::pointInPoints({50.0f, 30.0f}, outline));
    EXPECT_FALSE(Polygon::pointInPoints({0.5f, 0.5f}, outline));
    EXPECT_FALSE(Polygon::pointInPoints({99.5f, 59.5f}, outline));
    // Releases the autoreleased nodes made above. Neither node nor mask may be used after this.
    pe::AutoreleasePool::instance().drain();
}

} // namespace
