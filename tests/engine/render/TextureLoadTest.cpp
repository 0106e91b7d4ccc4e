/*
 * Exercises loading a texture in slices: a load is made for a path, advance() is called until it
 * returns true or finish() runs it to its end, and getTexture() then gives the texture or null.
 * Each test makes its own input in a temporary directory. Sliced results are compared with a whole
 * read and with what the shared cache holds, and failed loads are judged by a null texture and the
 * captured log.
 */
#include "engine/render/TextureLoad.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace pe {
namespace {

class TextureLoadTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has left the test body early, so endFrame() is not skipped.
    void TearDown() override { rendertest::endFrame(); }

    // A picture of transparent and visible bands, so that bleeding the
    // transparent pixels' colour has work on every row.
    std::string writeBands(const std::string& name, int width, int height)
    {
        Image image(width, height);
        // One cell of 7 x 5 pixels in three is painted, and the pattern shifts by a cell every
        // five rows: x 0 to 6 is painted for y 0 to 4, x 14 to 20 for the next five.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((x / 7 + y / 5) % 3 == 0)
                    image.setPixel(x, y, Color4B(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), 200));
        const std::string path = m_dir.file(name);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(image.savePng(path));
        return path;
    }

    static int slicesToFinish(TextureLoad& load)
    {
        // Starts at one because the advance() that returns true is a slice as well: a load done at
        // once gives 1.
        int slices = 1;
        while (!load.advance())
            ++slices;
        return slices;
    }

    test::TempDirectory m_dir;
};

TEST_F(TextureLoadTest, ABigPictureTakesSeveralSlicesAndEndsAsAWholeReadWould)
{
    // 512 x 1024: four slices of inflating and two of bleeding at least.
    const std::string path = writeBands("big.png", 512, 1024);
    TextureLoad load(path);
    EXPECT_FALSE(load.isFinished());
    EXPECT_GE(slicesToFinish(load), 6);
    // Fatal, since the lines below dereference the texture.
    ASSERT_NE(load.getTexture(), nullptr);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey(path), load.getTexture()) << "filed in the cache";

    RefPtr<Texture> whole = Texture::createWithImageFile(path);
    ASSERT_TRUE(whole);
    const Image sliced = load.getTexture()->copyPixels();
    const Image expected = whole->copyPixels();
    ASSERT_EQ(sliced.width(), 512);
    ASSERT_EQ(sliced.height(), 1024);
    // The fully transparent pixels are compared too, so a colour that differs only beneath alpha 0
    // still fails.
    EXPECT_TRUE(std::equal(sliced.data(), sliced.data() + sliced.pitch() * sliced.height(), expected.data()))
        << "the same pixels, transparent ones bled alike";
}

TEST_F(TextureLoadTest, ATextureTheCacheHoldsIsTakenAsItIs)
{
    const std::string path = writeBands("held.png", 64, 64);
    RefPtr<Texture> held = TextureCache::getInstance().addImage(path);
    ASSERT_TRUE(held);
    // The same file under another spelling: the cache has to match it with the path used above.
    TextureLoad load(m_dir.path() + "/./held.png");
    EXPECT_TRUE(load.advance()) << "finished in one slice";
    EXPECT_EQ(load.getTexture(), held.get());

    // Read whole by someone else while the load was under way: that copy,
    // which may be drawn from already, stays the cache's one.
    const std::string other = writeBands("other.png", 256, 1024);
    TextureLoad racing(other);
    // The result is ignored: one slice only gets the load under way, so that addImage() can file
    // its copy first.
    racing.advance();
    RefPtr<Texture> meanwhile = TextureCache::getInstance().addImage(other);
    ASSERT_TRUE(racing.finish());
    EXPECT_EQ(racing.getTexture(), meanwhile.get());
}

TEST_F(TextureLoadTest, OtherFormatsAreReadWholeInOneSlice)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    // Opaque all over, so there is no transparent pixel whose colour could be bled.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 200, 30, 255));
    const std::string path = m_dir.file("picture.bmp");
    ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    TextureLoad load(path);
    EXPECT_TRUE(load.advance());
    ASSERT_NE(load.getTexture(), nullptr);
    EXPECT_EQ(load.getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(load.getTexture()->copyPixels().pixel(3, 3), Color4B(10, 200, 30, 255));
}

TEST_F(TextureLoadTest, UnreadableFilesFinishWithoutATextureAndOneLogLine)
{
    const std::string good = writeBands("good.png", 64, 400);
    const std::string bytes = [&] {
        std::FILE* file = std::fopen(good.c_str(), "rb");
        // At most 16384 bytes are read, and the string then shrinks to what fread() returned. The
        // cases need only the start of the picture.
        std::string content(4096 * 4, '\0');
        content.resize(std::fread(content.data(), 1, content.size(), file));
        std::fclose(file);
        return content;
    }();
    // A header claiming 9000 x 9000 pixels: refused before any decoding.
    std::string huge = bytes.substr(0, 33);
    // After the 8 byte signature and 8 bytes of chunk length and type, a PNG holds its width in
    // bytes 16 to 19 and its height in 20 to 23, highest byte first.
    huge[16] = huge[20] = 0;
    huge[17] = huge[21] = 0;
    // 0x2328 is 35 * 256 + 40 = 9000.
    huge[18] = huge[22] = char(0x23);
    huge[19] = huge[23] = char(0x28);
    struct Case {
        const char* name;
        std::string content;
        const char* logged;
    };
    const Case cases[] = {
        {"cut.png", bytes.substr(0, bytes.size() / 3), "ends before its last row"},
        {"huge.png", huge, "9000"},
        {"words.png", "just words", "words.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each case, so a line logged by an earlier one cannot satisfy the checks.
        test::LogCapture log;
        TextureLoad load(m_dir.write(c.name, c.content));
        // False together with isFinished() being true means that the load is over and gave
        // nothing.
        EXPECT_FALSE(load.finish());
        EXPECT_TRUE(load.isFinished());
        EXPECT_EQ(load.getTexture(), nullptr);
        EXPECT_TRUE(log.contains({c.name})) << "the file is named";
        EXPECT_TRUE(log.contains({c.logged}));
    }
    test::LogCapture log;
    TextureLoad missing(m_dir.file("absent.png"));
    EXPECT_TRUE(missing.advance());
    EXPECT_EQ(missing.getTexture(), nullptr);
    EXPECT_TRUE(log.contains({"absent.png", "no such file"}));
}

} // namespace
} // namespace pe
