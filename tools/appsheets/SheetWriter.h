#pragma once

#include "AppArt.h"

#include <string>
#include <vector>

namespace appsheets {

// Where one frame sits in the sheet's texture, in pixels from the top-left.
struct Placement {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Packs frames in shelves (rows) of a texture `sheetWidth` pixels wide, with
// `padding` empty pixels around every frame so that filtering never bleeds a
// neighbour in. Returns the placements and the texture height.
std::vector<Placement> packShelves(const std::vector<ArtFrame>& frames, int sheetWidth, int padding,
                                   int& sheetHeight);

// Writes "<folder>/<baseName>.png" and "<folder>/<baseName>.plist" (frame
// list); false when a file cannot be written.
bool writeSheet(const std::string& folder, const std::string& baseName, const std::vector<ArtFrame>& frames,
                int scale);

} // namespace appsheets
