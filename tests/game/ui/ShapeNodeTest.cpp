/*
 * Checks the rectangle, the colour fills and the visibility of ShapeNode. Each fill becomes a
 * child layer, so the tests inspect fills through getChildren, in the order they were added. Sizes
 * depend on the director set up before each test, because a shape created without a size takes the
 * visible screen as its rectangle.
 */
#include "game/ui/ShapeNode.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class ShapeNodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 640 x 1136 frame at the design width of 320 shows 320 x 568 points.
        pe::Director* director = pe::Director::getInstance();
        director->setFrameSize({640.0f, 1136.0f});
        director->setDesignResolutionSize(320.0f, 480.0f, pe::ResolutionPolicy::FixedWidth);
    }
    // The tests delete none of the nodes they create; draining the pool here keeps them from
    // piling up into the next test.
    void TearDown() override { pe::AutoreleasePool::instance().drain(); }
};

TEST_F(ShapeNodeTest, FactoriesSetTheNodeRectangle)
{
    ShapeNode* screen = ShapeNode::create();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getNodeRect(), VisibleRect::screen());
    // The line above would still pass if both sides were wrong together, so the numbers are pinned
    // too: 1136 / 2 = 568 high, not the design height of 480.
    EXPECT_EQ(screen->getNodeRect(), VisibleRect(0.0f, 0.0f, 320.0f, 568.0f));
    EXPECT_FLOAT_EQ(screen->getLineWidth(), 2.0f);

    ShapeNode* sized = ShapeNode::create({200.0f, 80.0f});
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->getContentSize(), pe::Size(200.0f, 80.0f));
    EXPECT_EQ(sized->getAnchorPoint(), pe::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(sized->isCascadeOpacityEnabled());
    EXPECT_EQ(sized->getNodeRect(), VisibleRect(0.0f, 0.0f, 200.0f, 80.0f));
    EXPECT_FLOAT_EQ(sized->getNodeRect().getMidX(), 100.0f);
    EXPECT_FLOAT_EQ(sized->getNodeRect().getMidY(), 40.0f);
}

TEST_F(ShapeNodeTest, ContentSizeResetsTheNodeRectangleButNotTheOtherWayRound)
{
    ShapeNode* shape = ShapeNode::create({10.0f, 10.0f});
    // An origin other than zero shows below that setContentSize replaces the whole rectangle,
    // position included, and not just its width and height.
    shape->setNodeRect({5.0f, 6.0f, 7.0f, 8.0f});
    EXPECT_EQ(shape->getNodeRect(), VisibleRect(5.0f, 6.0f, 7.0f, 8.0f));
    EXPECT_EQ(shape->getContentSize(), pe::Size(10.0f, 10.0f));
    shape->setContentSize({30.0f, 40.0f});
    EXPECT_EQ(shape->getNodeRect(), VisibleRect(0.0f, 0.0f, 30.0f, 40.0f));
}

struct FillCase {
    pe::Size requested;
    pe::Size expected;
};

TEST_F(ShapeNodeTest, FillsCoverTheContentOrTheGivenSize)
{
    const std::vector<FillCase> cases = {
        {{0.0f, 0.0f}, {240.0f, 240.0f}},
        {{100.0f, 50.0f}, {100.0f, 50.0f}},
        {{300.0f, 300.0f}, {300.0f, 300.0f}},
        // Only (0, 0) means "the content size".
        {{0.0f, 20.0f}, {0.0f, 20.0f}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested.width << "x" << c.requested.height);
        // A fresh shape for each case keeps the child count at exactly two, one layer per fill
        // call. Its 240 x 240 size differs from every non-zero request, so a fill that wrongly
        // took the content size would show.
        ShapeNode* shape = ShapeNode::create({240.0f, 240.0f});
        shape->fillColor({10, 20, 30, 40}, c.requested);
        shape->fillGradient({1, 2, 3, 4}, {5, 6, 7, 8}, {1.0f, 0.0f}, c.requested);
        ASSERT_EQ(shape->getChildrenCount(), 2u);
        for (pe::Node* layer : shape->getChildren()) {
            EXPECT_EQ(layer->getContentSize(), c.expected);
            EXPECT_EQ(layer->getBoundingBox().origin, pe::Vec2());
        }
    }
}

TEST_F(ShapeNodeTest, FillsStackInTheOrderAdded)
{
    ShapeNode* shape = ShapeNode::create({50.0f, 50.0f});
    shape->fillColor({10, 20, 30, 40});
    shape->fillGradient({1, 2, 3, 4}, {5, 6, 7, 8}, {0.0f, 1.0f});
    shape->fillColor({200, 100, 0, 255});
    const std::vector<pe::Node*>& layers = shape->getChildren();
    ASSERT_EQ(layers.size(), 3u);
    auto* first = dynamic_cast<pe::LayerColor*>(layers[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getColor(), pe::Color3B(10, 20, 30));
    // The fill's alpha ends up as the layer's opacity, since the layer's colour holds only red,
    // green and blue.
    EXPECT_EQ(first->getOpacity(), 40);
    auto* gradient = dynamic_cast<pe::LayerGradient*>(layers[1]);
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getStartColor(), pe::Color4B(1, 2, 3, 4));
    EXPECT_EQ(gradient->getEndColor(), pe::Color4B(5, 6, 7, 8));
    EXPECT_EQ(gradient->getVector(), pe::Vec2(0.0f, 1.0f));
    auto* last = dynamic_cast<pe::LayerColor*>(layers[2]);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getColor(), pe::Color3B(200, 100, 0));
    // Cascading: the fills fade with the shape.
    shape->setOpacity(128);
    // This fill is opaque, so its displayed opacity equals the shape's: 255 * 128 / 255 = 128.
    EXPECT_EQ(last->getDisplayedOpacity(), 128);
}

TEST_F(ShapeNodeTest, VisibilityReachesTheFillsAndChildren)
{
    ShapeNode* shape = ShapeNode::create({50.0f, 50.0f});
    shape->fillColor({10, 20, 30, 40});
    pe::Node* child = pe::Node::create();
    // Hidden before it is added, so the last check proves that showing the shape overwrites a
    // child's own flag; an earlier hidden state is not restored.
    child->setVisible(false);
    shape->addChild(child);

    shape->setVisible(false);
    EXPECT_FALSE(shape->isVisible());
    EXPECT_FALSE(shape->getChildren()[0]->isVisible());
    shape->setVisible(true);
    EXPECT_TRUE(shape->getChildren()[0]->isVisible());
    EXPECT_TRUE(child->isVisible());
}

} // namespace
