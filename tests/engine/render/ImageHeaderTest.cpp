/*
 * Checks that a picture's size is read from its PNG or JPEG header, and that a header claiming too
 * long a side keeps the picture from loading. The tests write small real files into a temporary
 * directory, then overwrite the size fields so that the header no longer matches the pixel data.
 * The PNG checksum is left as it was, so the size must be read without verifying it.
 */
#include "engine/render/ImageHeader.h"

#include "engine/render/Image.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <string>

namespace pe {
namespace {

using test::LogCapture;
using test::TempDirectory;

// Overwrites bytes of a file in place with a big-endian number.
void patch(const std::string& path, std::streamoff at, std::uint32_t value, int bytes)
{
    // Opening with both in and out keeps the existing bytes; out alone would empty the file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(at);
    // Highest byte first: 30000 is 0x7530, so four bytes come out as 00 00 75 30.
    for (int i = bytes - 1; i >= 0; --i) {
        file.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// Where a JPEG's start-of-frame segment gives its height (the width follows).
std::streamoff jpegHeightOffset(const std::string& path)
{
    const std::string bytes = TempDirectory::read(path);
    // The search starts past the two-byte start-of-image marker.
    for (std::size_t i = 2; i + 1 < bytes.size(); ++i) {
        const auto marker = static_cast<unsigned char>(bytes[i + 1]);
        // 0xc0 starts a baseline frame, 0xc2 a progressive one.
        if (static_cast<unsigned char>(bytes[i]) == 0xff && (marker == 0xc0 || marker == 0xc2)) {
            // The marker and the segment length take two bytes each and the sample precision one,
            // so the height is at i + 5.
            return static_cast<std::streamoff>(i + 5);
        }
    }
    return -1;
}

// The file name is fixed, so a second call with the same directory overwrites the first picture.
std::string writeJpeg(const TempDirectory& dir, int width, int height)
{
    const std::string path = dir.file("picture.jpg");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    EXPECT_NE(surface, nullptr);
    EXPECT_EQ(IMG_SaveJPG(surface, path.c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    return path;
}

TEST(ImageHeaderTest, ReadsTheSizeOfPngAndJpegFiles)
{
    TempDirectory dir;
    const std::string png = dir.file("picture.png");
    ASSERT_TRUE(Image(3, 2).savePng(png));
    EXPECT_EQ(ImageHeader::readSize(png), (std::pair{3, 2}));
    EXPECT_EQ(ImageHeader::readSize(writeJpeg(dir, 5, 4)), (std::pair{5, 4}));
    EXPECT_EQ(ImageHeader::readSize(dir.write("text.png", "not a picture at all")), std::nullopt);
    // Only half of the eight-byte PNG signature, so there is no size to read.
    EXPECT_EQ(ImageHeader::readSize(dir.write("short.png", "\x89PNG")), std::nullopt);
    EXPECT_EQ(ImageHeader::readSize(dir.file("absent.png")), std::nullopt);
}

// A small file whose header claims a huge picture is refused before it is
// decoded; the limit itself is still admitted.
TEST(ImageHeaderTest, APictureClaimingMoreThanTheLimitIsRefusedUnread)
{
    TempDirectory dir;
    const std::string png = dir.file("huge.png");
    ASSERT_TRUE(Image(3, 2).savePng(png));
    // The width is at bytes 16-19 and the height at 20-23, after the signature, the chunk length
    // and the chunk type.
    patch(png, 16, 30000, 4);
    patch(png, 20, 30000, 4);
    LogCapture log;
    EXPECT_TRUE(Image::load(png).empty());
    EXPECT_TRUE(log.contains({png, "is 30000x30000 pixels; refused", "at most 8192"}));

    const std::string jpeg = writeJpeg(dir, 5, 4);
    const std::streamoff height = jpegHeightOffset(jpeg);
    ASSERT_GT(height, 0);
    patch(jpeg, height, 20000, 2);
    EXPECT_EQ(ImageHeader::readSize(jpeg), (std::pair{5, 20000}));
    EXPECT_TRUE(Image::load(jpeg).empty());
    EXPECT_TRUE(log.contains({jpeg, "is 5x20000 pixels; refused"}));

    // The other side is set to 1, so the width alone decides.
    patch(png, 16, ImageHeader::kMaxSide, 4);
    patch(png, 20, 1, 4);
    EXPECT_TRUE(ImageHeader::admits(png));
    patch(png, 16, ImageHeader::kMaxSide + 1, 4);
    EXPECT_FALSE(ImageHeader::admits(png));
    patch(png, 16, 0xffffffffu, 4);
    EXPECT_FALSE(ImageHeader::admits(png)) << "an unsigned 32-bit size is no negative number";
}

} // namespace
} // namespace pe
