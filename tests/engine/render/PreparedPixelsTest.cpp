/*
 * Checks the prepared form of a PNG: tokens that decode to the pixels a texture keeps, stored in a
 * companion file beside it. The first tests encode pictures in memory, decode them in slices and
 * feed in damaged bytes. The fixture tests write a PNG, then a companion encoded from its pixels
 * and the PNG's own bytes, and run a TextureLoad to see which of the two it read. The order
 * matters there: the PNG is saved before its bytes are taken, and where a renderer is wanted it is
 * live before the load starts.
 */
#include "engine/render/PreparedPixels.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/PngStreamDecoder.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureLoad.h"
#include "engine/render/TransparentBleed.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pe {
namespace {

// A sheet-like picture: empty space, flat blocks, a soft edge, rows that
// repeat the one above and a lone pixel, so every token kind is used.
Image sheetLikePicture(int width, int height)
{
    // The soft edge at height - 3 has alpha equal to x, so its first pixel is fully transparent
    // yet has colour; a round trip must keep that colour too.
    Image picture(width, height, Color4B(0, 0, 0, 0));
    for (int y = 2; y < height / 2; ++y)
        for (int x = 3; x < width / 2; ++x)
            picture.setPixel(x, y, Color4B(200, 40, 90, 255));
    for (int x = 0; x < width; ++x)
        picture.setPixel(x, height - 3,
                         Color4B(static_cast<std::uint8_t>(x * 7), 10, 20, static_cast<std::uint8_t>(x)));
    picture.setPixel(width - 1, 0, Color4B(1, 2, 3, 4));
    return picture;
}

std::vector<std::uint8_t> bytesOf(const std::string& path)
{
    // Binary mode matters because these bytes tie a companion to its PNG. A file that cannot be
    // opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // The temporary stream closes at the end of this statement, so the file is whole before a load
    // opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Decodes bytes to the end, at most one slice per call. An empty result means failure, whether the
// bytes were refused at the start or in a later slice, and the reason is in why, which must not be
// null.
std::vector<std::uint8_t> decodeAll(std::vector<std::uint8_t> bytes, std::size_t slice, std::string* why)
{
    std::optional<PreparedPixels> prepared = PreparedPixels::fromBytes(std::move(bytes), why);
    if (!prepared)
        return {};
    while (!prepared->isComplete()) {
        if (!prepared->decodeSome(slice)) {
            *why = prepared->error();
            return {};
        }
    }
    const std::size_t size = std::size_t(prepared->width()) * prepared->height() * 4;
    const std::unique_ptr<std::uint8_t[]> pixels = prepared->takePixels();
    return {pixels.get(), pixels.get() + size};
}

TEST(PreparedPixelsTest, GivesBackThePicturesPixelsInAnySlices)
{
    const Image picture = sheetLikePicture(37, 23);
    // Decoding from memory never compares these with a real PNG, so three arbitrary bytes will do.
    const std::vector<std::uint8_t> png = {1, 2, 3};
    const std::vector<std::uint8_t> bytes = PreparedPixels::encode(picture.data(), 37, 23, png);
    EXPECT_LT(bytes.size(), std::size_t(37 * 23 * 4) / 2) << "flat and empty runs are stored short";
    // The picture has 37 * 23 = 851 pixels, 3404 bytes. A slice of 1 stops as often as it can, 50
    // does not line up with rows of 37, and 1 << 20 is more than the whole picture.
    for (const std::size_t slice : {std::size_t(1), std::size_t(50), std::size_t(1) << 20}) {
        std::string why;
        const std::vector<std::uint8_t> pixels = decodeAll(bytes, slice, &why);
        ASSERT_EQ(pixels.size(), std::size_t(37 * 23 * 4)) << "slice " << slice << ": " << why;
        EXPECT_EQ(std::memcmp(pixels.data(), picture.data(), pixels.size()), 0) << "slice " << slice;
    }
}

TEST(PreparedPixelsTest, RefusesDamagedBytesWithTheFault)
{
    const Image picture = sheetLikePicture(16, 8);
    const std::vector<std::uint8_t> good = PreparedPixels::encode(picture.data(), 16, 8, {});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* fault;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a prepared picture"});
    std::vector<std::uint8_t> magic = good;
    magic[0] = 'X';
    cases.push_back({"another magic", magic, "not a prepared picture"});
    std::vector<std::uint8_t> huge = good;
    // Byte 11 is the top byte of a little-endian width, so 16 becomes 0x7F000010, over two
    // thousand million.
    huge[11] = 0x7F; // width far past any picture of ours
    cases.push_back({"too large", huge, "too large"});
    // Five is not a multiple of four, so the cut falls inside a four-byte token or pixel.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 5);
    cases.push_back({"cut short", cut, "short"});
    std::vector<std::uint8_t> extra = good;
    // The good tokens already fill all 16 * 8 = 128 pixels, so even one more has no place to go.
    extra.insert(extra.end(), {1, 0, 0, 0, 9, 9, 9, 9});
    cases.push_back({"a pixel past the end", extra, "reaches past"});
    // The first 28 bytes are the header. Keeping them gives a valid 16x8 picture whose tokens can
    // then be written by hand.
    std::vector<std::uint8_t> above(good.begin(), good.begin() + 28);
    above.insert(above.end(), {4, 0, 0, 0xC0});
    cases.push_back({"copy from above on row 0", above, "first row"});
    std::vector<std::uint8_t> missing(good.begin(), good.begin() + 28);
    // The bytes end cleanly after this token, but it covers only a few of the 128 pixels, so the
    // fault shows only when the total is checked.
    missing.insert(missing.end(), {2, 0, 0, 0x80, 5, 5, 5, 5});
    cases.push_back({"pixels missing at the end", missing, "stop before"});
    for (const Case& test : cases) {
        std::string why;
        // Slices of 7 make the faults deep in the data turn up in a later call, not the first.
        EXPECT_TRUE(decodeAll(test.bytes, 7, &why).empty()) << test.name;
        EXPECT_NE(why.find(test.fault), std::string::npos) << test.name << ": " << why;
    }
}

// The build's companion stands for the PNG only while it was made from that
// very file; a texture read either way has the same pixels.
class PreparedPixelsFileTest : public ::testing::Test {
protected:
    // Runs after the test's own locals, such as its TextureLoad and renderer, are destroyed.
    void TearDown() override { rendertest::endFrame(); }

    // The PNG's pixels as a texture keeps them.
    static std::vector<std::uint8_t> preparedFromPng(const std::string& png, int& width, int& height)
    {
        // The PNG must decode whole, since a failed decode hands over no pixels.
        PngStreamDecoder decoder(png);
        while (!decoder.isComplete() && decoder.decodeRows(1000)) {
        }
        width = decoder.width();
        height = decoder.height();
        std::unique_ptr<std::uint8_t[]> pixels = decoder.takePixels();
        // A texture's transparent pixels carry colour bled from their neighbours. Without this
        // step over all rows, a byte-for-byte comparison with copyPixels() would fail on them.
        bleedColourIntoTransparentPixels(pixels.get(), width, height, width * 4, 0, height);
        return {pixels.get(), pixels.get() + std::size_t(width) * height * 4};
    }

    test::TempDirectory dir;
};

TEST_F(PreparedPixelsFileTest, ATextureReadsTheCompanionOnlyWhileItMatchesItsPng)
{
    const std::string png = dir.file("sheet.png");
    ASSERT_TRUE(sheetLikePicture(40, 30).savePng(png));
    int width = 0, height = 0;
    std::vector<std::uint8_t> prepared = preparedFromPng(png, width, height);
    // A companion that holds other pixels shows which file a texture came from.
    for (std::size_t i = 0; i < prepared.size(); i += 4)
        prepared[i] = 77;
    // The companion is encoded with the PNG's current bytes, so it counts as matching although its
    // red channel is false.
    writeBytes(PreparedPixels::companionOf(png), PreparedPixels::encode(prepared.data(), width, height, bytesOf(png)));

    {
        TextureLoad load(png);
        ASSERT_TRUE(load.finish());
        EXPECT_EQ(load.getTexture()->copyPixels().pixel(0, 0).r, 77) << "read from the companion";
        EXPECT_EQ(Texture::createWithImageFile(png)->copyPixels().pixel(5, 5).r, 77) << "read whole, the same";
    }
    // The load above is out of scope by now. The cache must have let the texture go as well, or
    // the next load could be given the old one instead of reading the files.
    rendertest::endFrame();
    ASSERT_EQ(TextureCache::getInstance().getTextureForKey(TextureCache::keyFor(png)), nullptr);

    // The PNG drawn again: the companion is stale and the PNG is read.
    ASSERT_TRUE(sheetLikePicture(40, 31).savePng(png));
    // The companion still describes 30 rows, so a height of 31 can only come from the new PNG.
    TextureLoad again(png);
    ASSERT_TRUE(again.finish());
    EXPECT_EQ(again.getTexture()->getPixelsHigh(), 31);
    EXPECT_NE(again.getTexture()->copyPixels().pixel(0, 0).r, 77);
}

TEST_F(PreparedPixelsFileTest, ADamagedCompanionIsLoggedAndThePngRead)
{
    const std::string png = dir.file("sheet.png");
    ASSERT_TRUE(sheetLikePicture(40, 30).savePng(png));
    int width = 0, height = 0;
    const std::vector<std::uint8_t> prepared = preparedFromPng(png, width, height);
    std::vector<std::uint8_t> bytes = PreparedPixels::encode(prepared.data(), width, height, bytesOf(png));
    // Only the tail is lost. The companion still belongs to this PNG, so the load starts on it and
    // has to change over to the PNG when the data runs out.
    bytes.resize(bytes.size() - 9);
    writeBytes(PreparedPixels::companionOf(png), bytes);

    test::LogCapture log;
    TextureLoad load(png);
    ASSERT_TRUE(load.finish());
    const Image pixels = load.getTexture()->copyPixels();
    // The comparison below reads 40 * 30 * 4 = 4800 bytes from both sides, so the size is checked
    // first.
    ASSERT_EQ(pixels.height(), 30);
    EXPECT_EQ(std::memcmp(pixels.data(), prepared.data(), prepared.size()), 0) << "the PNG's pixels, prepared";
    EXPECT_EQ(log.count("damaged"), 1u);
    EXPECT_EQ(log.count("sheet.pixels"), 1u);
}

// With the software renderer live the prepared pixels are decoded straight
// into the device texture: no memory copy is held, the pixels read back and
// draw as the PNG's, and a white block in them is found (plain quads then
// draw from it).
TEST_F(PreparedPixelsFileTest, OnTheSoftwareRendererThePixelsGoStraightIntoTheDeviceTexture)
{
    Image picture = sheetLikePicture(40, 30);
    // Columns 30-35 and rows 20-25 lie clear of the flat block (columns 3-19, rows 2-14) and of
    // the soft edge on row 27.
    for (int y = 20; y < 26; ++y)
        for (int x = 30; x < 36; ++x)
            picture.setPixel(x, y, Color4B(255, 255, 255, 255));
    const std::string png = dir.file("sheet.png");
    ASSERT_TRUE(picture.savePng(png));
    int width = 0, height = 0;
    const std::vector<std::uint8_t> prepared = preparedFromPng(png, width, height);
    writeBytes(PreparedPixels::companionOf(png), PreparedPixels::encode(prepared.data(), width, height, bytesOf(png)));

    // The renderer must be live before the load begins, or there is no device texture to decode
    // into.
    auto backend = RenderBackend::createHeadless(40, 30);
    ASSERT_NE(backend, nullptr);
    TextureLoad load(png);
    ASSERT_TRUE(load.finish());
    Texture* texture = load.getTexture();
    EXPECT_FALSE(texture->holdsPixels()) << "the device texture is the only copy";
    const Image pixels = texture->copyPixels();
    ASSERT_EQ(pixels.width(), 40);
    EXPECT_EQ(std::memcmp(pixels.data(), prepared.data(), prepared.size()), 0);
    EXPECT_TRUE(texture->adoptWhiteRegion(Rect(30, 20, 6, 6)));
    // This rectangle takes in columns 28 and 29, which are empty, so it must be refused.
    EXPECT_FALSE(texture->adoptWhiteRegion(Rect(28, 20, 6, 6))) << "not all white";

    // Drawn 1:1 over white: the flat block shows in its colour.
    DrawList list;
    list.setCamera(Camera(Size(40, 30)));
    list.addQuad(texture, Mat4::identity(), Rect(0, 0, 40, 30), UvRect{0, 0, 1, 1}, Color4B(255, 255, 255, 255));
    backend->setViewTransform(1.0f, Vec2());
    backend->clear(Color4B(255, 255, 255, 255));
    backend->draw(list);
    // Pixel (10, 10) lies in the opaque block, so the white behind does not mix in. Drawn upside
    // down it would show row 19, which is empty, and come out white.
    EXPECT_EQ(backend->readPixels().pixel(10, 10), Color4B(200, 40, 90, 255));
}

// A renderer that goes while a sheet is being decoded into its texture
// takes the texture's memory with it: the load reads again into memory of
// its own and ends with the right pixels.
TEST_F(PreparedPixelsFileTest, ARendererGoneMidLoadLeavesTheLoadWhole)
{
    const int width = 1200, height = 1000; // more than one slice's pixels
    Image picture(width, height, Color4B(10, 20, 30, 255));
    picture.setPixel(width - 1, height - 1, Color4B(1, 2, 3, 255));
    const std::string png = dir.file("big.png");
    ASSERT_TRUE(picture.savePng(png));
    // Every pixel is opaque, so there is nothing to bleed and the picture's own pixels can be
    // encoded as they are.
    writeBytes(PreparedPixels::companionOf(png), PreparedPixels::encode(picture.data(), width, height, bytesOf(png)));

    auto backend = RenderBackend::createHeadless(40, 30);
    ASSERT_NE(backend, nullptr);
    TextureLoad load(png);
    // This slice must run while the renderer is live, so that some pixels are already in the
    // device texture when it goes.
    ASSERT_FALSE(load.advance()) << "a slice, not the whole picture";
    backend.reset();
    ASSERT_TRUE(load.finish());
    const Image pixels = load.getTexture()->copyPixels();
    ASSERT_EQ(pixels.width(), width);
    // The first pixel belongs to the part decoded before the renderer went, the last to the part
    // after it. Checking both shows that the load started over and did not just carry on.
    EXPECT_EQ(pixels.pixel(0, 0), Color4B(10, 20, 30, 255));
    EXPECT_EQ(pixels.pixel(width - 1, height - 1), Color4B(1, 2, 3, 255));
}

TEST(PreparedPixelsNameTest, TheCompanionSitsBesideThePng)
{
    // The .png ending is replaced, not added to. Another ending, or no name before it, gives an
    // empty string, meaning no companion.
    EXPECT_EQ(PreparedPixels::companionOf("a/hd/theme.png"), "a/hd/theme.pixels");
    EXPECT_EQ(PreparedPixels::companionOf("a/hd/theme.jpg"), "");
    EXPECT_EQ(PreparedPixels::companionOf(".png"), "");
}

} // namespace
} // namespace pe
