#include "golden/GoldenImage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pe {
namespace {

// The comparison itself, against the reference of the sprite scene.
TEST(GoldenImageTest, ToleratesSmallDifferencesAndReportsLargeOnes)
{
    if (golden::updateRequested()) {
        GTEST_SKIP() << "references are being regenerated";
    }
    const Image reference = Image::load(golden::referencePath("sprites"));
    ASSERT_FALSE(reference.empty());

    Image nearly = reference;
    // Every pixel a little off, and a few pixels far off: within bounds.
    for (int y = 0; y < nearly.height(); ++y) {
        for (int x = 0; x < nearly.width(); ++x) {
            Color4B c = nearly.pixel(x, y);
            c.g = static_cast<std::uint8_t>(c.g > 250 ? c.g - 4 : c.g + 4);
            nearly.setPixel(x, y, c);
        }
    }
    nearly.setPixel(0, 0, Color4B(255, 0, 255, 255));
    EXPECT_TRUE(golden::matchesGolden(nearly, "sprites"));

    Image wrong = reference;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            wrong.setPixel(x, y, Color4B(255, 0, 255, 255));
        }
    }
    const std::string actual = golden::failureOutputPath("sprites", ".actual.png");
    const std::string diff = golden::failureOutputPath("sprites", ".diff.png");
    std::filesystem::remove(actual);
    std::filesystem::remove(diff);
    EXPECT_FALSE(golden::matchesGolden(wrong, "sprites"));
    EXPECT_EQ(Image::load(actual).pixel(5, 5), Color4B(255, 0, 255, 255));
    const Image difference = Image::load(diff);
    ASSERT_EQ(difference.width(), reference.width());
    EXPECT_GT(difference.pixel(5, 5).r, 128);
    EXPECT_EQ(difference.pixel(5, 5).g, 0);

    Image cropped(reference.width() - 1, reference.height());
    EXPECT_FALSE(golden::matchesGolden(cropped, "sprites"));
    EXPECT_FALSE(golden::matchesGolden(reference, "no_such_scene"));
}

} // namespace
} // namespace pe
