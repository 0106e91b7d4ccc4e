/*
 * Tests that a clipping node cuts its children to a stencil's outline or to a rectangle, and that
 * the cut ends with the node. Small node trees are visited into a DrawList with no window
 * involved, and the vertices that its triangles use are measured. The clip depth must be back at
 * zero after a visit, or later nodes would be cut too.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/nodes/DrawNode.h"
#include "engine/render/DrawList.h"
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pe {
namespace {

class ClippingNodeTest : public ::testing::Test {
protected:
    // gtest runs this after a test that stopped at a fatal assertion as well.
    void TearDown() override { rendertest::endFrame(); }

    // A child covering (-50, -50)-(150, 150).
    static DrawNode* bigChild()
    {
        DrawNode* child = DrawNode::create();
        child->drawSolidRect(Vec2(-50, -50), Vec2(150, 150), Color4F(1, 1, 1, 1));
        return child;
    }
    static Rect bounds(const DrawList& list)
    {
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        // Goes through the indices, not the vertex array, so a vertex that no triangle uses does
        // not widen the result. An empty list leaves the start values and gives a negative size.
        for (std::uint32_t i : list.getIndices()) {
            const Vec2 p = list.getVertices()[i].position;
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
};

TEST_F(ClippingNodeTest, StencilOutlineIsTheConvexHullOfWhatItDraws)
{
    DrawNode* stencil = DrawNode::create();
    std::vector<Vec2> hexagon;
    for (int i = 0; i < 6; ++i) {
        // Corners at 90, 150, 210 degrees and so on, 20 units from the centre. The first is (0,
        // 20), the second about (-17.3, 10).
        const double a = (90.0 + 60.0 * i) * 3.14159265358979 / 180.0;
        hexagon.push_back(Vec2(20 * static_cast<float>(std::cos(a)), 20 * static_cast<float>(std::sin(a))));
    }
    stencil->drawSolidPoly(hexagon.data(), hexagon.size(), Color4F(1, 1, 1, 1));
    stencil->setPosition(30, 30);
    ClippingNode* clip = ClippingNode::create(stencil);
    const std::vector<Vec2> outline = clip->getClipOutline();
    ASSERT_EQ(outline.size(), 6u);
    for (const Vec2& p : outline) {
        // The outline includes the stencil's own position, so its corners lie around (30, 30) and
        // not around the origin.
        EXPECT_NEAR(p.distance(Vec2(30, 30)), 20.0f, 1e-3f);
    }
    // Counter-clockwise.
    float area = 0;
    // Sums the cross products of neighbouring corners, with j one behind i and starting at the
    // last corner to close the loop. The sum is twice the signed area, positive for
    // counter-clockwise order; here it is about 6 * 20 * 20 * sin 60 = 2078.
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        area += outline[j].cross(outline[i]);
    }
    EXPECT_GT(area, 0.0f);
}

TEST_F(ClippingNodeTest, ChildrenAreCutAndTheClipEndsWithTheNode)
{
    struct Case {
        const char* what;
        ClippingNode* clip;
        Rect expected;
    };
    // A plain node draws nothing itself, so its content rectangle serves as the outline.
    Node* plainStencil = Node::create();
    plainStencil->setContentSize(Size(40, 20));
    plainStencil->setPosition(10, 10);
    ClippingNode* byRect = ClippingNode::create();
    byRect->setClippingRect(Rect(0, 0, 30, 60));
    // Expected areas are in the root's space, with the clipping node at (95, 5). The stencil at
    // (10, 10) thus starts at (105, 15), and the uncut child runs from (45, -45) to (245, 155).
    const Case cases[] = {
        {"stencil node's content rectangle", ClippingNode::create(plainStencil), Rect(105, 15, 40, 20)},
        {"clipping rectangle", byRect, Rect(95, 5, 30, 60)},
        {"nothing to clip to", ClippingNode::create(), Rect(45, -45, 200, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* root = Node::create();
        c.clip->setPosition(95, 5);
        c.clip->addChild(bigChild());
        root->addChild(c.clip);
        // Drawn after the clipping node: not cut.
        DrawNode* after = DrawNode::create();
        // In the first two cases this unit square lies outside the clip area, so it would vanish
        // if the clip were still active.
        after->drawSolidRect(Vec2(0, 0), Vec2(1, 1), Color4F(1, 1, 1, 1));
        root->addChild(after);

        DrawList list;
        root->visit(list, Mat4::identity(), true);
        EXPECT_EQ(list.getClipDepth(), 0u);
        const Rect drawn = bounds(list);
        // The square at the origin pulls the lower corner down to 0 where the clipped child starts
        // above that: (0, 0) in the first two cases, (0, -45) in the last. It ends at 1, so the
        // upper corner still comes from the child alone. The zero size is not used.
        const Rect expected(std::min(0.0f, c.expected.getMinX()), std::min(0.0f, c.expected.getMinY()), 0, 0);
        EXPECT_NEAR(drawn.getMinX(), expected.getMinX(), 1e-3f);
        EXPECT_NEAR(drawn.getMinY(), expected.getMinY(), 1e-3f);
        EXPECT_NEAR(drawn.getMaxX(), c.expected.getMaxX(), 1e-3f);
        EXPECT_NEAR(drawn.getMaxY(), c.expected.getMaxY(), 1e-3f);
    }
}

TEST_F(ClippingNodeTest, HiddenClippingNodeOrEmptyStencilDrawsNothing)
{
    // A stencil that draws nothing hides all the children, unlike a node with no stencil, which
    // leaves them uncut.
    ClippingNode* empty = ClippingNode::create(DrawNode::create());
    empty->addChild(bigChild());
    DrawList emptyList;
    empty->visit(emptyList, Mat4::identity(), true);
    EXPECT_EQ(emptyList.getTriangleCount(), 0u);

    ClippingNode* clip = ClippingNode::create();
    clip->setClippingRect(Rect(0, 0, 10, 10));
    clip->addChild(bigChild());
    clip->setVisible(false);
    DrawList list;
    clip->visit(list, Mat4::identity(), true);
    EXPECT_EQ(list.getTriangleCount(), 0u);
    EXPECT_EQ(list.getClipDepth(), 0u);
}

} // namespace
} // namespace pe
