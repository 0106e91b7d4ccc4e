/*
 * Tests the golden image comparison itself by feeding it a known pattern, a slightly altered copy,
 * a badly altered one, one of the wrong size and a name without a reference. The reference must
 * already exist on disk, except in a run that regenerates references, which handles the plain
 * pattern and then skips the rest.
 */
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pe {
namespace {

constexpr const char* kName = "golden_selftest";

// A fixed 40x30 pattern: the reference of this test.
Image pattern()
{
    // The size keeps the ramps within a byte: 39 x 6 = 234 and 29 x 8 = 232.
    Image image(40, 30);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y,
                           Color4B(static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 8),
                                   (x + y) % 2 ? 200 : 40, 255));
        }
    }
    return image;
}

// The comparison itself, against its own small reference (so that its
// failure pictures never collide with a scene's).
TEST(GoldenImageTest, ToleratesSmallDifferencesAndReportsLargeOnes)
{
    // Only the unaltered pattern is passed on here; the altered images below stay out of a
    // regenerating run.
    if (golden::updateRequested()) {
        EXPECT_TRUE(golden::matchesGolden(pattern(), kName));
        GTEST_SKIP() << "references are being regenerated";
    }
    const Image reference = Image::load(golden::referencePath(kName));
    ASSERT_FALSE(reference.empty());
    ASSERT_TRUE(golden::matchesGolden(pattern(), kName));

    Image nearly = reference;
    // Every pixel a little off, and a few pixels far off: within bounds.
    for (int y = 0; y < nearly.height(); ++y) {
        for (int x = 0; x < nearly.width(); ++x) {
            Color4B c = nearly.pixel(x, y);
            // Moves green by 4 either way, going down near the top because 252 + 4 would wrap to
            // 0.
            c.g = static_cast<std::uint8_t>(c.g > 250 ? c.g - 4 : c.g + 4);
            nearly.setPixel(x, y, c);
        }
    }
    nearly.setPixel(0, 0, Color4B(255, 0, 255, 255));
    EXPECT_TRUE(golden::matchesGolden(nearly, kName));

    Image wrong = reference;
    // 100 of the 1200 pixels, far more than the single one tolerated above.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            wrong.setPixel(x, y, Color4B(255, 0, 255, 255));
        }
    }
    const std::string actual = golden::failureOutputPath(kName, ".actual.png");
    const std::string diff = golden::failureOutputPath(kName, ".diff.png");
    // Pictures left by an earlier run would let the loads below succeed even if nothing new were
    // written.
    std::filesystem::remove(actual);
    std::filesystem::remove(diff);
    EXPECT_FALSE(golden::matchesGolden(wrong, kName));
    EXPECT_EQ(Image::load(actual).pixel(5, 5), Color4B(255, 0, 255, 255));
    const Image difference = Image::load(diff);
    ASSERT_EQ(difference.width(), reference.width());
    // Differing pixels are marked in red, with no green.
    EXPECT_GT(difference.pixel(5, 5).r, 128);
    EXPECT_EQ(difference.pixel(5, 5).g, 0);

    // One column narrower, so the size alone must fail it.
    Image cropped(reference.width() - 1, reference.height());
    EXPECT_FALSE(golden::matchesGolden(cropped, kName));
    EXPECT_FALSE(golden::matchesGolden(reference, "no_such_scene"));
}

} // namespace
} // namespace pe
