/*
 * Checks how Scale9Sprite cuts a 30 by 30 frame into nine slices, and where the slices land when
 * the sprite is resized. The fixture loads the test atlas for each test and empties the shared
 * frame cache afterwards. cuts() turns the drawn vertices into the distinct x and y lines between
 * slices, which the tests compare with expected sets; the texture coordinates are checked
 * separately.
 */
#include "engine/nodes/Scale9Sprite.h"

#include "engine/render/DrawList.h"
#include "engine/render/SpriteFrame.h"
#include "support/TempDirectory.h"
#include "support/TestAtlas.h"

#include <gtest/gtest.h>

#include <set>

namespace pe {
namespace {

class Scale9SpriteTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on the
    // frames being loaded.
    void SetUp() override { ASSERT_TRUE(rendertest::loadTestAtlas(m_dir)); }
    void TearDown() override
    {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        rendertest::endFrame();
    }
    // The distinct x and y coordinates of the slice corners, in local points.
    static std::pair<std::set<float>, std::set<float>> cuts(Scale9Sprite* sprite)
    {
        // This changes the sprite it is given: with the anchor at zero, the cut lines count from 0
        // at the lower-left corner.
        sprite->setAnchorPoint(Vec2());
        DrawList list;
        sprite->visit(list, Mat4::identity(), true);
        // A set merges equal values only, so neighbouring slices must agree exactly on their
        // shared edge or an extra line appears.
        std::set<float> xs, ys;
        for (const DrawVertex& v : list.getVertices()) {
            xs.insert(v.position.x);
            ys.insert(v.position.y);
        }
        return {xs, ys};
    }

    test::TempDirectory m_dir;
};

TEST_F(Scale9SpriteTest, EmptyInsetsMeanTheMiddleThird)
{
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName("frame9.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 30));
    // With no insets given, the 30-point frame is split into thirds: the middle starts at 10 and
    // is 10 wide.
    EXPECT_EQ(sprite->getEffectiveCapInsets(), Rect(10, 10, 10, 10));
}

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeAndShrinkOnlyWhenTheyDoNotFit)
{
    struct Case {
        Rect insets;
        Size size;
        std::set<float> xs;
        std::set<float> ys;
    };
    // In the second case the insets leave 5 on the left and 30 - 5 - 20 = 5 on the right, so a
    // width of 40 is cut at 5 and 35. Only the middle takes up the extra length.
    const Case cases[] = {
        {Rect(), Size(120, 40), {0, 10, 110, 120}, {0, 10, 30, 40}},
        {Rect(5, 5, 20, 20), Size(40, 50), {0, 5, 35, 40}, {0, 5, 45, 50}},
        // 16 points for two 10-point caps: each shrinks to 8, no middle left.
        {Rect(), Size(16, 16), {0, 8, 16}, {0, 8, 16}},
    };
    for (const Case& c : cases) {
        Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName("frame9.png", c.insets);
        ASSERT_NE(sprite, nullptr);
        sprite->setPreferredSize(c.size);
        const auto [xs, ys] = cuts(sprite);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(ys, c.ys);
    }
}

TEST_F(Scale9SpriteTest, CornerSlicesSampleTheFrameCorners)
{
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName("frame9.png");
    sprite->setPreferredSize(Size(90, 90));
    sprite->setAnchorPoint(Vec2());
    DrawList list;
    sprite->visit(list, Mat4::identity(), true);
    // Each slice has four vertices of its own; none are shared between neighbours.
    ASSERT_EQ(list.getVertices().size(), 9u * 4u);
    // The frame is at (32, 32) in the 64-pixel atlas: its top-left texel is
    // drawn at the node's top-left, its bottom-right at the bottom-right.
    for (const DrawVertex& v : list.getVertices()) {
        if (v.position == Vec2(0, 90)) {
            EXPECT_EQ(v.uv, Vec2(0.5f, 0.5f));
        }
        if (v.position == Vec2(90, 0)) {
            // The frame ends at 32 + 30 = 62. The texture's v grows downwards while the node's y
            // grows upwards, so y = 0 goes with the larger v.
            EXPECT_FLOAT_EQ(v.uv.x, 62.0f / 64.0f);
            EXPECT_FLOAT_EQ(v.uv.y, 62.0f / 64.0f);
        }
    }
}

} // namespace
} // namespace pe
