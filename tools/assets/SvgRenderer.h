#pragma once

#include "PixelImage.h"

#include <string>

namespace assets {

// Renders SVG files with librsvg. One SVG unit is one point: at scale 1 a
// 40 x 40 document gives 40 x 40 pixels, at scale 2 it gives 80 x 80.
class SvgRenderer {
public:
    // False with a reason when the file is not an SVG librsvg can draw, or
    // has no size (neither width/height nor a viewBox).
    static bool render(const std::string& path, int scale, PixelImage& out, std::string& error);
};

} // namespace assets
