#include "engine/render/Texture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/RenderBackend.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace pe {
namespace {

class TextureTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }

    // A picture with transparent pixels to bleed and visible ones to keep.
    std::string writePicture(const std::string& name)
    {
        Image image(24, 16);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((x + y) % 3 == 0)
                    image.setPixel(x, y, Color4B(std::uint8_t(x * 10), std::uint8_t(y * 15), 90, 255));
        const std::string path = m_dir.file(name);
        EXPECT_TRUE(image.savePng(path));
        return path;
    }

    static bool samePixels(const Image& a, const Image& b)
    {
        return a.width() == b.width() && a.height() == b.height()
               && std::equal(a.data(), a.data() + a.pitch() * a.height(), b.data());
    }

    test::TempDirectory m_dir;
};

// A sheet is held once: by the device after its upload, and read from its
// file again only for a renderer that has not seen it.
TEST_F(TextureTest, APictureFromAFileLetsItsMemoryCopyGoOnceTheDeviceHoldsIt)
{
    const std::string path = writePicture("sheet.png");
    RefPtr<Texture> texture = Texture::createWithImageFile(path);
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->holdsPixels());
    const Image before = texture->copyPixels();
    ASSERT_EQ(before.width(), 24);

    {
        auto backend = RenderBackend::createHeadless(8, 8);
        ASSERT_NE(backend, nullptr);
        ASSERT_NE(texture->resolve(backend->getSdlRenderer()), nullptr);
        EXPECT_FALSE(texture->holdsPixels()) << "the device holds the pixels now";
        EXPECT_TRUE(samePixels(texture->copyPixels(), before)) << "read back from the file, prepared alike";
    }
    // A renderer of its own reads the file again and uploads the same pixels.
    auto next = RenderBackend::createHeadless(8, 8);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(texture->resolve(next->getSdlRenderer()), nullptr);
    EXPECT_FALSE(texture->holdsPixels());

    // Gone from the disk, the picture cannot come back for a third renderer,
    // and says so instead of drawing something else.
    next.reset();
    std::filesystem::remove(path);
    auto third = RenderBackend::createHeadless(8, 8);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(texture->resolve(third->getSdlRenderer()), nullptr);
}

TEST_F(TextureTest, APictureMadeInMemoryKeepsItsCopyAndItsWhiteRegionStands)
{
    Image white(16, 16, Color4B(255, 255, 255, 255));
    RefPtr<Texture> made = Texture::createWithImage(white);
    ASSERT_TRUE(made);
    auto backend = RenderBackend::createHeadless(8, 8);
    ASSERT_NE(backend, nullptr);
    ASSERT_NE(made->resolve(backend->getSdlRenderer()), nullptr);
    EXPECT_TRUE(made->holdsPixels()) << "nothing to read it back from";

    // A sheet's white region, adopted before the upload, is still known after it.
    const std::string path = m_dir.file("white.png");
    ASSERT_TRUE(white.savePng(path));
    RefPtr<Texture> sheet = Texture::createWithImageFile(path);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->adoptWhiteRegion(Rect(2, 2, 8, 8)));
    ASSERT_NE(sheet->resolve(backend->getSdlRenderer()), nullptr);
    EXPECT_FALSE(sheet->holdsPixels());
    EXPECT_TRUE(sheet->adoptWhiteRegion(Rect(2, 2, 8, 8))) << "the same region again, as a theme reapplied asks";
    EXPECT_TRUE(sheet->hasWhiteRegion());
}

} // namespace
} // namespace pe
