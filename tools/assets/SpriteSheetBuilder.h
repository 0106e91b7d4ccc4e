#pragma once

#include <string>
#include <vector>

namespace assets {

// Builds one sprite sheet from SVG sources at both densities:
// <outRoot>/sd/<name>.{png,plist,pixels} at 1x and <outRoot>/hd/... at 2x (the
// .pixels file: the texture's pixels, prepared, see pe::PreparedPixels). Source
// X.svg becomes frame "X.png"; the sheet also holds a plain white frame for
// untextured quads. Rendered pictures are cached per source and density, so
// an unchanged source is not drawn again.
class SpriteSheetBuilder {
public:
    struct Options {
        std::string name;
        std::string outRoot;
        std::string cacheDir;
        std::string whiteFrameName = "white.png";
        std::vector<std::string> sources;
    };

    // Pixels of extruded edge around every frame, at 1x; twice that at 2x.
    static constexpr int kBorderPoints = 1;
    // Side of the white frame, in points.
    static constexpr int kWhitePoints = 4;
    // Largest sheet side, in pixels, at either density.
    static constexpr int kMaxSheetSide = 2048;

    // False with one line per problem in errors.
    static bool build(const Options& options, std::vector<std::string>& errors);
    // How many sources the last build drew rather than took from the cache.
    static int renderedCount();
};

} // namespace assets
