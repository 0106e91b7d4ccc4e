/*
 * Checks Sprite through what it draws: where the quad lies, which texture coordinates its corners
 * carry and which colour reaches the vertices. The fixture loads the test atlas into the shared
 * frame cache and empties it after each test. draw() returns a fresh list each time, so one sprite
 * can be drawn, changed and drawn again within a test, and drawnBounds() and uvNearest() reduce
 * such a list to a value that can be compared. The last test covers the ways in which making a
 * sprite can fail.
 */
#include "engine/nodes/Sprite.h"

#include "engine/render/DrawList.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"
#include "support/TestAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pe {
namespace {

// The axis-aligned bounds of what a node tree drew.
Rect drawnBounds(const DrawList& list)
{
    // The limits start out reversed so that the first vertex sets them all. An empty list gives a
    // negative size, which no expected rectangle has.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const DrawVertex& v : list.getVertices()) {
        minX = std::min(minX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxX = std::max(maxX, v.position.x);
        maxY = std::max(maxY, v.position.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The texture coordinate drawn at the vertex nearest to a corner.
Vec2 uvNearest(const DrawList& list, Vec2 corner)
{
    const DrawVertex* best = nullptr;
    for (const DrawVertex& v : list.getVertices()) {
        // The first vertex is taken unconditionally, which also keeps best from being read while
        // null. Of two equally near vertices the earlier one stays.
        if (!best || v.position.distance(corner) < best->position.distance(corner)) {
            best = &v;
        }
    }
    // With nothing drawn the answer lies outside the 0 to 1 range of the atlas coordinates.
    return best ? best->uv : Vec2(-1, -1);
}

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rendertest::loadTestAtlas(m_dir)); }
    // The frame cache is a single shared instance, so frames left in it would still be found by
    // name in the next test.
    void TearDown() override
    {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        rendertest::endFrame();
    }
    DrawList draw(Node* node)
    {
        DrawList list;
        // Only the parent transform is the identity; the node's own position still applies, so the
        // vertices are in its parent's coordinates.
        node->visit(list, Mat4::identity(), true);
        return list;
    }

    test::TempDirectory m_dir;
};

TEST_F(SpriteTest, TrimmedFrameSitsWhereItWasCutFromAndMirrorsWithAFlip)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(32, 32));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setPosition(16, 16); // content box at (0, 0)-(32, 32)
    // 12x12 picture centred 6 right of and 6 above the box centre.
    EXPECT_EQ(drawnBounds(draw(sprite)), Rect(16, 16, 12, 12));
    sprite->setFlippedX(true);
    // The flip mirrors about the centre of the content box, not of the picture: the picture's
    // centre moves from 16 + 6 = 22 to 10, and its left edge to 10 - 6 = 4.
    EXPECT_EQ(drawnBounds(draw(sprite)), Rect(4, 16, 12, 12));
    sprite->setFlippedY(true);
    // The horizontal flip is still on, so x stays at 4 while y moves from 16 to 4 in the same way.
    EXPECT_EQ(drawnBounds(draw(sprite)), Rect(4, 4, 12, 12));
}

TEST_F(SpriteTest, FlipsSwapTextureCoordinatesForUprightAndTurnedFrames)
{
    // In a frame stored turned, the picture's horizontal runs along the other texture axis, so a
    // flip has to swap a different pair of coordinates. Both kinds must look the same from
    // outside.
    for (const char* name : {"picture.png", "picture_turned.png"}) {
        SCOPED_TRACE(name);
        Sprite* plain = Sprite::createWithSpriteFrameName(name);
        Sprite* flipped = Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(plain, nullptr);
        flipped->setFlippedX(true);
        // Half of the 24 by 16 picture, which puts its lower-left corner at (0, 0) and the others
        // at round numbers.
        plain->setPosition(12, 8);
        flipped->setPosition(12, 8);
        // The flipped sprite shows at its top-left what the plain one shows at its top-right.
        EXPECT_EQ(uvNearest(draw(flipped), Vec2(0, 16)), uvNearest(draw(plain), Vec2(24, 16)));
        // The second corner is on the opposite diagonal, so swapping top and bottom by mistake
        // would fail as well.
        EXPECT_EQ(uvNearest(draw(flipped), Vec2(24, 0)), uvNearest(draw(plain), Vec2(0, 0)));
    }
}

TEST_F(SpriteTest, ColourAndCascadedOpacityReachTheVertices)
{
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Sprite* sprite = Sprite::createWithSpriteFrameName("picture.png");
    sprite->setColor(Color3B(255, 100, 0));
    sprite->setOpacity(128);
    parent->addChild(sprite);
    const DrawList list = draw(parent);
    ASSERT_EQ(list.getVertices().size(), 4u);
    const Color4B c = list.getVertices()[0].color;
    EXPECT_EQ(Color3B(c.r, c.g, c.b), Color3B(255, 100, 0));
    // The two opacities multiply: 128 * 128 / 255 is about 64.
    EXPECT_NEAR(c.a, 64, 1);
    // The parent is a plain node that draws nothing, so the single batch is the sprite's.
    EXPECT_EQ(list.getBatches().size(), 1u);
    EXPECT_EQ(list.getBatches()[0].texture, sprite->getTexture());

    // Faded out completely, the sprite adds nothing to blend.
    sprite->setOpacity(0);
    EXPECT_TRUE(draw(parent).getVertices().empty());
}

TEST_F(SpriteTest, MissingFramesAndUnreadableImagesMakeNoSprite)
{
    // The file exists but cannot be decoded, so this tests another failure than a missing name
    // does.
    m_dir.write("broken.png", "not a picture at all");
    // Opened before the failing calls, so that their messages are caught.
    test::LogCapture log;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("absent.png"), nullptr);
    EXPECT_TRUE(log.contains({"absent.png"}));
    EXPECT_EQ(Sprite::create(m_dir.file("broken.png")), nullptr);
    EXPECT_TRUE(log.contains({"broken.png"}));
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);

    // An empty sprite, or one asked for an unknown frame, draws nothing and keeps its frame.
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(draw(empty).getVertices().empty());
    Sprite* sprite = Sprite::createWithSpriteFrameName("picture.png");
    // The lookup fails, and the sprite must then keep the frame it has instead of losing its
    // picture.
    sprite->setSpriteFrame("absent.png");
    EXPECT_EQ(sprite->getSpriteFrame(), SpriteFrameCache::getInstance().getSpriteFrameByName("picture.png"));
}

} // namespace
} // namespace pe
