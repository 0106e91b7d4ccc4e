#include "engine/render/PngStreamDecoder.h"

#include "engine/render/Image.h"
#include "engine/render/ImageHeader.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace pe {
namespace {

// How a test picture is stored: PNG colour type, bit depth, interlacing,
// and whether it carries a transparent colour (tRNS).
struct PngKind {
    const char* name;
    int colourType;
    int bitDepth;
    bool interlaced;
    bool transparentColour;
    // SDL_image reads a grey picture with a transparent grey as garbage
    // colours; that kind is checked by value instead.
    bool loaderAgrees = true;
};

// Sample c of pixel (x, y): smooth, with noise in the low bits of deep
// samples so that the file is not a few bytes of zlib.
int sampleAt(int x, int y, int c, int maxSample)
{
    unsigned noise = unsigned(x) + unsigned(y) * 4099u + unsigned(c) * 1000003u;
    noise = (noise ^ (noise >> 15)) * 2246822519u;
    noise = (noise ^ (noise >> 13)) >> 24;
    return (x * 7 + y * 13 + c * 59 + (maxSample > 15 ? int(noise) : 0)) % (maxSample + 1);
}

// A w x h picture with a different colour in every pixel and varying alpha,
// written in the given form (channels the form lacks are dropped). Returns
// false when libpng refuses.
bool writePng(const std::string& path, int w, int h, const PngKind& kind)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, kind.bitDepth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < (1 << kind.bitDepth); ++i) {
            palette.push_back({png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 5)});
            paletteAlpha.push_back(png_byte(i % 3 == 0 ? 0 : 255 - i));
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (kind.transparentColour)
            png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
    } else if (kind.transparentColour) {
        png_color_16 colour{};
        colour.gray = 3;
        colour.red = 10;
        colour.green = 20;
        colour.blue = 30;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    if (kind.bitDepth < 8)
        png_set_packing(png);
    if (kind.bitDepth == 16)
        png_set_swap(png);

    const int channels = kind.colourType == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                         : kind.colourType == PNG_COLOR_TYPE_RGB        ? 3
                         : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                        : 1;
    const int bytes = kind.bitDepth == 16 ? 2 : 1;
    const int maxSample = kind.bitDepth == 16 ? 65535 : (1 << kind.bitDepth) - 1;
    std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(static_cast<std::size_t>(w) * channels * bytes));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < channels; ++c) {
                int sample = sampleAt(x, y, c, maxSample);
                // The pixel the tRNS colour names appears too (x == y == 0).
                if (kind.transparentColour && x == 0 && y == 0)
                    sample = kind.colourType == PNG_COLOR_TYPE_RGB ? 10 * (c + 1) : 3;
                if (c == channels - 1 && (channels == 4 || channels == 2) && x % 5 == 0)
                    sample = 0; // fully transparent pixels among visible ones
                png_byte* at = rows[y].data() + (static_cast<std::size_t>(x) * channels + c) * bytes;
                if (bytes == 2) {
                    at[0] = png_byte(sample & 0xFF);
                    at[1] = png_byte(sample >> 8);
                } else {
                    at[0] = png_byte(sample);
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// The PNG chunk checksum (CRC-32, as zlib computes it), bit by bit.
std::uint32_t crc32(const unsigned char* bytes, std::size_t count)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A PNG file whose header says it has `rows` rows (under 65536), its
// checksum made good: the height is bytes 20-23, inside the IHDR chunk whose
// type and data (bytes 12-28) the checksum at 29-32 covers.
std::string claimingRows(std::string png, int rows)
{
    png[20] = png[21] = 0;
    png[22] = static_cast<char>(rows >> 8);
    png[23] = static_cast<char>(rows & 0xFF);
    const std::uint32_t crc = crc32(reinterpret_cast<const unsigned char*>(png.data()) + 12, 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

Image decodeInSlices(const std::string& path, int rowsPerSlice, int& slices)
{
    PngStreamDecoder decoder(path);
    slices = 0;
    while (!decoder.isComplete() && decoder.decodeRows(rowsPerSlice))
        ++slices;
    EXPECT_FALSE(decoder.hasFailed()) << decoder.error();
    std::unique_ptr<std::uint8_t[]> pixels = decoder.takePixels();
    if (!pixels)
        return {};
    Image image(decoder.width(), decoder.height());
    std::copy(pixels.get(), pixels.get() + static_cast<std::size_t>(image.pitch()) * image.height(), image.data());
    return image;
}

const PngKind kKinds[] = {
    {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
    {"rgba8_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
    {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
    {"rgb8_transparent_colour", PNG_COLOR_TYPE_RGB, 8, false, true},
    {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
    {"palette4_with_alpha", PNG_COLOR_TYPE_PALETTE, 4, false, true},
    {"palette8_interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, false},
    {"gray1", PNG_COLOR_TYPE_GRAY, 1, false, false},
    {"gray8_transparent_colour", PNG_COLOR_TYPE_GRAY, 8, false, true, false},
    {"gray_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, true, false},
};

TEST(PngStreamDecoderTest, EveryKindOfPngDecodesInSlicesToWhatTheImageLoaderReads)
{
    test::TempDirectory dir;
    for (const PngKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::string path = dir.file(std::string(kind.name) + ".png");
        ASSERT_TRUE(writePng(path, 37, 253, kind));
        int slices = 0;
        const Image decoded = decodeInSlices(path, 4, slices);
        ASSERT_EQ(decoded.width(), 37);
        ASSERT_EQ(decoded.height(), 253);
        if (kind.bitDepth >= 8)
            EXPECT_GT(slices, 1) << "a picture of many rows takes several slices";
        if (!kind.loaderAgrees) {
            EXPECT_EQ(decoded.pixel(0, 0), Color4B(3, 3, 3, 0)) << "the transparent grey";
            for (auto [x, y] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{36, 252}}) {
                const auto grey = static_cast<std::uint8_t>(sampleAt(x, y, 0, 255));
                EXPECT_EQ(decoded.pixel(x, y), Color4B(grey, grey, grey, 255)) << x << "," << y;
            }
            continue;
        }
        const Image expected = Image::load(path);
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(std::equal(decoded.data(), decoded.data() + decoded.pitch() * decoded.height(), expected.data()))
            << "pixels differ from the image loader's";
    }
}

TEST(PngStreamDecoderTest, TinyInterlacedPicturesWhosePassesAreEmptyStillComplete)
{
    // Adam7 passes without pixels are skipped; the last pass run decides
    // when a picture is complete.
    test::TempDirectory dir;
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 7}, std::pair{7, 1}, std::pair{2, 2}, std::pair{5, 3}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const std::string path = dir.file("tiny.png");
        ASSERT_TRUE(writePng(path, w, h, kKinds[1]));
        int slices = 0;
        const Image decoded = decodeInSlices(path, 1, slices);
        const Image expected = Image::load(path);
        ASSERT_EQ(decoded.width(), w);
        ASSERT_EQ(decoded.height(), h);
        EXPECT_TRUE(std::equal(decoded.data(), decoded.data() + decoded.pitch() * h, expected.data()));
    }
}

TEST(PngStreamDecoderTest, ASliceEndsWithTheRowsAskedForHoweverWellTheDataCompresses)
{
    test::TempDirectory dir;
    // Noise: every few hundred bytes of the file make a row of 64 pixels, so
    // 400 rows take 40 slices of 10 (the last may need one more for the end).
    const std::string noisy = dir.file("noisy.png");
    ASSERT_TRUE(writePng(noisy, 64, 400, kKinds[0]));
    int slices = 0;
    EXPECT_EQ(decodeInSlices(noisy, 10, slices).height(), 400);
    EXPECT_GE(slices, 40);
    EXPECT_LE(slices, 41);

    // One colour: 4 MB of pixels in a few kilobytes. A slice may run past
    // its 10 rows by what 256 bytes of the file hold (64 K pixels, 32 rows
    // of 2048), never through the whole picture.
    const std::string flat = dir.file("flat.png");
    ASSERT_TRUE(Image(2048, 512, Color4B(9, 80, 200, 255)).savePng(flat));
    const Image decoded = decodeInSlices(flat, 10, slices);
    EXPECT_EQ(decoded.pixel(2047, 511), Color4B(9, 80, 200, 255));
    EXPECT_GE(slices, 512 / (10 + 33));
}

TEST(PngStreamDecoderTest, DamagedOrMissingFilesFailWithAReason)
{
    test::TempDirectory dir;
    const std::string good = dir.file("good.png");
    ASSERT_TRUE(writePng(good, 40, 40, kKinds[0]));
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 200u);

    // The header claims twice the rows the image data holds, with a proper
    // checksum: libpng ends the file as if it were whole.
    const std::string tall = claimingRows(bytes, 80);

    const std::string goodInterlaced = dir.file("good_interlaced.png");
    ASSERT_TRUE(writePng(goodInterlaced, 40, 40, kKinds[1]));
    std::ifstream inInterlaced(goodInterlaced, std::ios::binary);
    const std::string tallInterlaced =
        claimingRows(std::string((std::istreambuf_iterator<char>(inInterlaced)), std::istreambuf_iterator<char>()), 80);

    std::string corrupt = bytes;
    for (std::size_t i = 60; i < 120; ++i)
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    };
    const Case cases[] = {
        {"cut.png", bytes.substr(0, bytes.size() / 2), "ends before its last row"},
        {"short.png", tall, "stops before its last row"},
        {"short_interlaced.png", tallInterlaced, ""},
        {"corrupt.png", corrupt, ""},
        {"text.png", "not a picture at all, just some words", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.content);
        PngStreamDecoder decoder(dir.file(c.name));
        while (decoder.decodeRows(8) && !decoder.isComplete()) {
        }
        EXPECT_TRUE(decoder.hasFailed());
        EXPECT_FALSE(decoder.error().empty());
        EXPECT_NE(decoder.error().find(c.reason), std::string::npos) << decoder.error();
        EXPECT_EQ(decoder.takePixels(), nullptr);
    }
    PngStreamDecoder missing(dir.file("absent.png"));
    EXPECT_TRUE(missing.hasFailed());
    EXPECT_NE(missing.error().find("cannot open"), std::string::npos) << missing.error();
    EXPECT_FALSE(missing.decodeRows(1));

    EXPECT_TRUE(ImageHeader::isPng(good));
    EXPECT_FALSE(ImageHeader::isPng(dir.file("text.png")));
    EXPECT_FALSE(ImageHeader::isPng(dir.file("absent.png")));
}

} // namespace
} // namespace pe
