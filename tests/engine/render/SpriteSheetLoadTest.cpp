/*
 * Loads a sprite sheet in slices with SpriteSheetLoad and compares the outcome with a load in one
 * go. advance does one piece of work per call and returns true when none is left; commit then puts
 * the frames into the shared cache. It may also be called early, in which case it finishes the
 * remaining work first.
 */
#include "engine/render/SpriteSheetLoad.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "support/TempDirectory.h"
#include "support/TestAtlas.h"

#include <gtest/gtest.h>

namespace pe {
namespace {

class SpriteSheetLoadTest : public ::testing::Test {
protected:
    void SetUp() override { cache().removeSpriteFrames(); }
    void TearDown() override
    {
        // Frames go before the drain, so that references left to the pool are released within this
        // test.
        cache().removeSpriteFrames();
        rendertest::endFrame();
    }
    static SpriteFrameCache& cache() { return SpriteFrameCache::getInstance(); }

    test::TempDirectory m_dir;
};

TEST_F(SpriteSheetLoadTest, ReadInSlicesItAddsTheFramesALoadAtOnceAddsOnlyWhenCommitted)
{
    ASSERT_TRUE(rendertest::atlasImage().savePng(m_dir.fileWithFolders("hd/atlas.png")));
    const std::string plist = m_dir.write("hd/atlas.plist", rendertest::atlasPlist());

    SpriteSheetLoad load(plist, "");
    // Starts at 1 to count the final call too, the one that returns true and skips the loop body.
    int slices = 1;
    while (!load.advance())
        ++slices;
    EXPECT_GE(slices, 2) << "the sheet, then its texture";
    EXPECT_FALSE(cache().hasSpriteFrame("picture.png")) << "nothing is added before the commit";
    ASSERT_NE(TextureCache::getInstance().getTextureForKey(m_dir.file("hd/atlas.png")), nullptr)
        << "the texture is read and held meanwhile";

    ASSERT_TRUE(load.commit());
    SpriteFrame* sliced = cache().getSpriteFrameByName("picture_turned.png");
    ASSERT_NE(sliced, nullptr);
    // The values are copied out because the frame itself may be gone once the cache is emptied
    // below.
    const Rect slicedRect = sliced->getRectInPixels();
    const Size slicedSize = sliced->getSize();
    const bool slicedRotated = sliced->isRotated();
    const Texture* slicedTexture = sliced->getTexture();

    // The pool is deliberately left undrained here: a drain could let the texture go, and the
    // pointer comparison below needs it to stay cached.
    cache().removeSpriteFrames();
    ASSERT_TRUE(cache().addSpriteFramesWithFile(plist));
    SpriteFrame* whole = cache().getSpriteFrameByName("picture_turned.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getRectInPixels(), slicedRect);
    EXPECT_EQ(whole->getSize(), slicedSize) << "hd density in both";
    EXPECT_EQ(whole->isRotated(), slicedRotated);
    EXPECT_EQ(whole->getTexture(), slicedTexture) << "the cached texture is shared";
    EXPECT_EQ(cache().size(), 4u);
}

TEST_F(SpriteSheetLoadTest, CommittingBeforeTheSlicesAreDoneDoesTheRestAtOnce)
{
    ASSERT_TRUE(rendertest::loadTestAtlas(m_dir, "sd"));
    // Clears what loading the atlas put into the cache, so frame9.png can only come from the
    // commit below.
    cache().removeSpriteFrames();
    rendertest::endFrame();
    SpriteSheetLoad load(m_dir.file("sd/atlas.plist"), "atlas.png");
    EXPECT_FALSE(load.isFinished());
    // No call to advance has been made, so the whole load happens inside commit.
    ASSERT_TRUE(load.commit());
    EXPECT_TRUE(load.isFinished());
    EXPECT_TRUE(cache().hasSpriteFrame("frame9.png"));
}

} // namespace
} // namespace pe
