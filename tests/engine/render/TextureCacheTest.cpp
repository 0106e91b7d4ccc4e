/*
 * Checks that the texture cache reads a picture once, shares it while something holds it and
 * forgets it afterwards, and that bad pictures give null and a log line. The cache does not keep a
 * texture alive, so the tests steer its lifetime with a RefPtr and by draining the autorelease
 * pool.
 */
#include "engine/render/TextureCache.h"

#include "engine/render/Texture.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

namespace pe {
namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void TearDown() override { rendertest::endFrame(); }
    test::TempDirectory m_dir;
};

TEST_F(TextureCacheTest, ReadsAFileOnceAndForgetsItWhenUnused)
{
    const std::string path = m_dir.file("pic.png");
    ASSERT_TRUE(Image(6, 4, Color4B(1, 2, 3, 255)).savePng(path));
    TextureCache& cache = TextureCache::getInstance();
    RefPtr<Texture> first = cache.addImage(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getPixelsWide(), 6);
    EXPECT_EQ(first->getPixelsHigh(), 4);
    // The path is spelled differently, so the cache must reduce both spellings to one key to
    // return the same texture.
    EXPECT_EQ(cache.addImage(m_dir.path() + "/./pic.png"), first.get()) << "the same file by another spelling";
    rendertest::endFrame();
    EXPECT_EQ(cache.getTextureForKey(path), first.get());

    // Both steps are needed: the reference is dropped first, then the pool is drained of what it
    // may still hold.
    first.reset();
    rendertest::endFrame();
    EXPECT_EQ(cache.getTextureForKey(path), nullptr);
    RefPtr<Texture> again = cache.addImage(path);
    EXPECT_TRUE(again);
}

TEST_F(TextureCacheTest, UnreadableOrMissingPicturesGiveNullAndALogLine)
{
    m_dir.write("text.png", "plain text");
    m_dir.write("empty.png", "");
    test::LogCapture log;
    // absent.png is never written, which covers the missing file beside the unreadable and the
    // empty one.
    for (const char* name : {"text.png", "empty.png", "absent.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TextureCache::getInstance().addImage(m_dir.file(name)), nullptr);
        EXPECT_TRUE(log.contains({name}));
    }
    EXPECT_EQ(Texture::createWithImage(Image()), nullptr);
    EXPECT_EQ(Texture::createWithSurface(nullptr), nullptr);
}

} // namespace
} // namespace pe
