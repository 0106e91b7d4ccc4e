#include "assets/ColourVision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using namespace assets;
using namespace assets::colourvision;

// Pairs from Sharma, Wu and Dalal's CIEDE2000 test data, covering the hue
// wrap, the blue region's rotation term and a neutral colour.
TEST(ColourVisionTest, CiedeTwoThousandMatchesThePublishedTestData)
{
    struct Case {
        Lab first;
        Lab second;
        double expected;
    };
    const Case cases[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, -1.3802, -84.2814}, {50.0, 0.0, -82.7485}, 1.0},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ciede2000(c.first, c.second), c.expected, 1e-4) << c.expected;
        EXPECT_NEAR(ciede2000(c.second, c.first), c.expected, 1e-4) << "symmetric, " << c.expected;
    }
}

// White stays white for every simulation; red and green, far apart for
// normal vision, come close for the red-green dichromacies and stay apart
// for tritanopia; blue and green come closer for tritanopia.
TEST(ColourVisionTest, SimulationsMergeTheColoursEachDichromacyConfuses)
{
    const LinearRgb white{1.0, 1.0, 1.0};
    for (Vision vision : kVisions) {
        const Lab lab = labFromLinear(simulate(white, vision));
        EXPECT_NEAR(lab.l, 100.0, 0.5) << visionName(vision);
        EXPECT_LT(std::hypot(lab.a, lab.b), 2.0) << visionName(vision);
    }
    const LinearRgb red{linearFromSrgb(0.8), linearFromSrgb(0.2), linearFromSrgb(0.2)};
    const LinearRgb green{linearFromSrgb(0.45), linearFromSrgb(0.55), linearFromSrgb(0.1)};
    const auto difference = [](const LinearRgb& a, const LinearRgb& b, Vision vision) {
        return ciede2000(labFromLinear(simulate(a, vision)), labFromLinear(simulate(b, vision)));
    };
    EXPECT_GT(difference(red, green, Vision::Normal), 30.0);
    EXPECT_LT(difference(red, green, Vision::Deuteranopia), difference(red, green, Vision::Normal) / 2.0);
    EXPECT_LT(difference(red, green, Vision::Protanopia), difference(red, green, Vision::Normal) / 2.0);
    EXPECT_GT(difference(red, green, Vision::Tritanopia), 20.0);
    Vision which = Vision::Normal;
    EXPECT_EQ(smallestDifference(red, green, &which), difference(red, green, which));
    EXPECT_NE(which, Vision::Normal);
}

// A look's mark: the same drawing in another colour shares it; a different
// symbol, or a ring instead of a disc, does not; size alone is no mark.
TEST(ColourVisionTest, MarksTellShapesApartButNotColoursOrSizes)
{
    const auto draw = [](int size, std::array<std::uint8_t, 3> colour, bool hollow) {
        FramePixels pixels;
        pixels.width = pixels.height = size;
        const double centre = (size - 1) / 2.0, radius = size / 2.0 - 1.0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double r = std::hypot(x - centre, y - centre);
                const bool inside = r <= radius;
                const bool light = !hollow || r > radius * 0.55;
                const std::uint8_t shade = light ? 255 : 60;
                pixels.rgba.push_back({static_cast<std::uint8_t>(colour[0] * shade / 255),
                                       static_cast<std::uint8_t>(colour[1] * shade / 255),
                                       static_cast<std::uint8_t>(colour[2] * shade / 255),
                                       static_cast<std::uint8_t>(inside ? 255 : 0)});
            }
        return LookSignature::of(pixels);
    };
    const LookSignature gold = draw(40, {240, 200, 60}, true);
    const LookSignature rose = draw(40, {230, 140, 120}, true);
    const LookSignature small = draw(24, {240, 200, 60}, true);
    const LookSignature disc = draw(40, {240, 200, 60}, false);
    EXPECT_LT(gold.markDifference(rose), ColourVisionCheck::kMinMarkDifference);
    EXPECT_LT(gold.markDifference(small), ColourVisionCheck::kMinMarkDifference);
    EXPECT_GE(gold.markDifference(disc), ColourVisionCheck::kMinMarkDifference);
    EXPECT_FALSE(gold.empty);
    EXPECT_TRUE(LookSignature::of(FramePixels{}).empty);
}

// The shipped themes pass: every pair of looks differs enough in colour
// for all four ways of seeing, or by a mark.
TEST(ColourVisionTest, TheShippedThemesPass)
{
    const std::string root = PELMORA_BINARY_DIR "/assets";
    for (const char* theme : {"classic", "contrast"}) {
        const std::string file = root + "/themes/" + theme + ".plist";
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
        const ColourVisionCheck::Report report = ColourVisionCheck::check(file, {root});
        ASSERT_TRUE(report.fault.empty()) << theme << ": " << report.fault;
        // Four looks: six pairs of coins, six of powered cells, sixteen
        // powered against coins, four powered against the plain cell.
        EXPECT_EQ(report.pairs.size(), 32u) << theme;
        for (const ColourVisionCheck::Pair& pair : report.pairs)
            EXPECT_TRUE(pair.passes()) << theme << ": " << pair.first << " and " << pair.second << " differ by "
                                       << pair.difference << " under " << visionName(pair.vision) << ", "
                                       << pair.markDifference * 100.0 << "% of their marks";
    }
}

} // namespace
