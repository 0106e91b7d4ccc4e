#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace appsheets {

// One picture of the application's own sheet, drawn at a given pixel scale
// (1 for "sd", 2 for "hd") so that both sheets show the same shapes.
struct ArtFrame {
    std::string name; // sprite frame name
    Canvas picture;
};

std::vector<ArtFrame> drawAppFrames(int scale);

} // namespace appsheets
