#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// Colour differences as the players with the three common dichromacies see
// them: colours are simulated with the matrices of Machado, Oliveira and
// Fernandes (2009, severity 1) applied to linear sRGB, and compared with
// CIEDE2000 in CIELAB (D65).
namespace colourvision {

// Linear sRGB components, 0..1.
using LinearRgb = std::array<double, 3>;
struct Lab {
    double l = 0.0;
    double a = 0.0;
    double b = 0.0;
};

enum class Vision {
    Normal,
    Protanopia,
    Deuteranopia,
    Tritanopia
};
inline constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};
const char* visionName(Vision vision);

double linearFromSrgb(double encoded);
LinearRgb simulate(const LinearRgb& colour, Vision vision);
Lab labFromLinear(const LinearRgb& colour);
// CIEDE2000 (kL = kC = kH = 1).
double ciede2000(const Lab& first, const Lab& second);
// The smallest CIEDE2000 over the four ways of seeing, and which it was.
double smallestDifference(const LinearRgb& first, const LinearRgb& second, Vision* which = nullptr);

} // namespace colourvision

// One sprite frame's pixels as the game draws it: unpremultiplied RGBA rows,
// top to bottom, the frame turned upright when the sheet stores it turned.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::array<std::uint8_t, 4>> rgba;
};

// What a look reads as: its colour (the alpha-weighted mean of its pixels in
// linear light) and its mark (the light and dark pattern of its opaque
// pixels over its own bounding box, kMarkGrid cells a side, so that size
// alone is no mark).
struct LookSignature {
    static constexpr int kMarkGrid = 12;
    colourvision::LinearRgb colour{};
    // Per cell: 0 clear, 1 dark, 2 light.
    std::array<std::uint8_t, kMarkGrid * kMarkGrid> mark{};
    bool empty = true;

    static LookSignature of(const FramePixels& pixels);
    // The share of cells, among those either look covers, whose pattern
    // differs: 0 for the same shape and shading.
    double markDifference(const LookSignature& other) const;
};

// The colour-vision check of one built theme: for every pair among its coin
// looks, among their powered cells, between each powered cell and each coin
// look, and between each powered cell and the plain cell, the smallest
// CIEDE2000 over normal vision and the three simulations. A pair below
// kMinDifference must differ by a mark (kMinMarkDifference of its pattern).
class ColourVisionCheck {
public:
    // Small marks seen apart on a board: CIEDE2000 2.3 is a just noticeable
    // difference for patches side by side; categorical colours for small
    // marks seen apart are commonly asked to differ by 10 or more.
    static constexpr double kMinDifference = 10.0;
    static constexpr double kMinMarkDifference = 0.1;

    struct Pair {
        std::string first;
        std::string second;
        double difference = 0.0;
        colourvision::Vision vision = colourvision::Vision::Normal;
        double markDifference = 0.0;
        bool passes() const { return difference >= kMinDifference || markDifference >= kMinMarkDifference; }
    };
    struct Report {
        std::vector<Pair> pairs;
        // Why the check could not run (a frame or sheet missing); empty when it ran.
        std::string fault;
        const Pair* smallest() const;
    };

    // themeFile: a built theme; assetRoots as for ThemeChecker (each with sd/).
    static Report check(const std::string& themeFile, const std::vector<std::string>& assetRoots);
};

} // namespace assets
