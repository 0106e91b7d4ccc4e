/*
 * Checks what DrawNode draws by the triangles it adds to a DrawList, not by pixels. Nodes are
 * visited with an identity transform and stay at their default position, so the vertices can be
 * compared with the numbers passed to the draw calls. coverage() reduces the triangles to a total
 * area and a centroid test, which complement each other: the area shows gaps and overlaps, the
 * centroids show triangles in the wrong place. The last test reads colours and batches straight
 * from the list.
 */
#include "engine/nodes/DrawNode.h"

#include "engine/render/DrawList.h"
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace pe {
namespace {

float triangleArea(Vec2 a, Vec2 b, Vec2 c)
{
    // The cross product is twice the signed area. Taking its absolute value makes the winding
    // irrelevant, so overlapping triangles add up instead of cancelling out.
    return std::abs((b - a).cross(c - a)) * 0.5f;
}

// Total area of the triangles a node draws, and whether every triangle's
// centroid passes `inside`.
template <class Inside>
std::pair<float, bool> coverage(DrawNode* node, Inside inside)
{
    DrawList list;
    node->visit(list, Mat4::identity(), true);
    const auto& v = list.getVertices();
    const auto& idx = list.getIndices();
    float area = 0.0f;
    bool allInside = true;
    // Writing the bound as i + 2 < size keeps the unsigned arithmetic from wrapping around when
    // the list is empty.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        area += triangleArea(a, b, c);
        // With no triangles this stays true, so a test also has to check the area to know that
        // something was drawn.
        allInside = allInside && inside((a + b + c) / 3.0f);
    }
    return {area, allInside};
}

class DrawNodeTest : public ::testing::Test {
protected:
    void TearDown() override { rendertest::endFrame(); }
};

TEST_F(DrawNodeTest, ConcaveAndClosedOutlinesFillExactlyTheirArea)
{
    // An arrow pointing right: a 30x20 shaft and a triangular head.
    const Vec2 arrow[] = {{10, 20}, {40, 20}, {40, 10}, {60, 30}, {40, 50}, {40, 40}, {10, 40}};
    // Five points for four corners: the last repeats the first and so adds an edge of zero length.
    const Vec2 clockwiseClosedSquare[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    struct Case {
        const char* what;
        const Vec2* points;
        std::size_t count;
        float area;
    };
    // The arrow's shaft is 30 * 20 = 600 and its head has base 40 and height 20, which adds 400,
    // for 1000 in all.
    const Case cases[] = {
        {"concave arrow", arrow, 7, 30 * 20 + 20 * 40 / 2.0f},
        {"clockwise square with closing point", clockwiseClosedSquare, 5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawNode* node = DrawNode::create();
        node->drawSolidPoly(c.points, c.count, Color4F(1, 0, 0, 1));
        const auto [area, inside] = coverage(node, [&](Vec2 p) {
            // Even-odd test against the outline.
            bool in = false;
            // j trails i by one and starts at the last point, so the edge that closes the outline
            // is tested too.
            for (std::size_t i = 0, j = c.count - 1; i < c.count; j = i++) {
                const Vec2 a = c.points[i], b = c.points[j];
                // The first condition also rules out a.y == b.y, so the division cannot be by
                // zero. For p = (20, 30) in the arrow, the tip at y = 30 counts for just one of
                // its two edges, crossing at x = 60, and the left side at x = 10 is behind p: one
                // toggle, inside.
                if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
                    in = !in;
                }
            }
            return in;
        });
        EXPECT_NEAR(area, c.area, 0.01f);
        EXPECT_TRUE(inside) << "a triangle lies outside the outline";
    }
}

TEST_F(DrawNodeTest, DiscsAreRoundAndDegenerateShapesDrawNothing)
{
    DrawNode* disc = DrawNode::create();
    disc->drawDot(Vec2(28.5f, 28.5f), 27, Color4F(1, 1, 1, 1));
    const auto [area, inside] = coverage(disc, [](Vec2 p) { return p.distance(Vec2(28.5f, 28.5f)) <= 27.0f; });
    // A disc made of triangles falls a little short of the true circle, hence a tolerance of one
    // percent, about 23 of 2290.
    EXPECT_NEAR(area, std::numbers::pi_v<float> * 27 * 27, 0.01f * 27 * 27 * 3.1416f);
    EXPECT_TRUE(inside);

    // One node takes all four calls, so a triangle from any of them would show in the final count.
    DrawNode* nothing = DrawNode::create();
    const Vec2 line[] = {{0, 0}, {10, 0}, {20, 0}};
    nothing->drawSolidPoly(line, 2, Color4F(1, 1, 1, 1));
    nothing->drawDot(Vec2(), 0, Color4F(1, 1, 1, 1));
    nothing->drawSegment(Vec2(), Vec2(5, 5), 0, Color4F(1, 1, 1, 1));
    nothing->drawPolygon(nullptr, 4, Color4F(1, 1, 1, 1), 1, Color4F(1, 1, 1, 1));
    EXPECT_EQ(nothing->getTriangleCount(), 0u);
}

TEST_F(DrawNodeTest, OutlinesRectanglesAndSegmentsUseTheirWidths)
{
    DrawNode* node = DrawNode::create();
    const Vec2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Transparent fill: only the 2-point outline band is drawn.
    node->drawPolygon(square, 4, Color4F(0, 0, 0, 0), 2, Color4F(1, 1, 1, 1));
    const auto [outline, nearEdges] = coverage(node, [](Vec2 p) {
        // A band 2 wide centred on the edge reaches 1 to either side, so a centroid may be at most
        // 1 from the nearest edge line.
        return std::min({std::abs(p.x), std::abs(p.x - 10), std::abs(p.y), std::abs(p.y - 10)}) <= 1.0f;
    });
    EXPECT_TRUE(nearEdges);
    // Only a lower bound, 79.2, because joining the sides at the corners may add area to the plain
    // 4 * 10 * 2.
    EXPECT_GT(outline, 4 * 10 * 2 * 0.99f);

    DrawNode* rect = DrawNode::create();
    rect->drawSolidRect(Vec2(5, 5), Vec2(15, 25), Color4F(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(coverage(rect, [](Vec2) { return true; }).first, 200.0f);

    // The width given to create() is the one drawLine() uses: 10 long by 4 wide makes 40.
    DrawNode* lines = DrawNode::create(4.0f);
    lines->drawLine(Vec2(0, 0), Vec2(10, 0), Color4F(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(coverage(lines, [](Vec2) { return true; }).first, 40.0f);
    lines->clear();
    EXPECT_EQ(lines->getTriangleCount(), 0u);
}

TEST_F(DrawNodeTest, DisplayedColourAndOpacityScaleTheVertexColours)
{
    DrawNode* node = DrawNode::create();
    node->drawSolidRect(Vec2(), Vec2(1, 1), Color4F(1, 0.5f, 1, 0.5f));
    node->setColor(Color3B(255, 0, 128));
    node->setOpacity(128);
    DrawList list;
    node->visit(list, Mat4::identity(), true);
    ASSERT_FALSE(list.getVertices().empty());
    const Color4B c = list.getVertices()[0].color;
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    // Vertex and node colours multiply: blue is 1 * 128, and alpha is 0.5 * 128 = 64. The
    // tolerance of 1 leaves room for rounding either way.
    EXPECT_NEAR(c.b, 128, 1);
    EXPECT_NEAR(c.a, 64, 1);
    EXPECT_EQ(list.getBatches()[0].texture, nullptr);
}

} // namespace
} // namespace pe
