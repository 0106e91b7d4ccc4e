#pragma once

#include <cstdint>

namespace pe {

// Gives every fully transparent pixel next to a visible one the average
// colour of its visible neighbours (its alpha stays 0). Filtered sampling on
// a GPU blends a visible texel with its transparent neighbours; without this
// their stored colour (usually black) would show as a dark fringe around
// every sprite.
//
// Works on rows [firstRow, endRow) of an RGBA picture (`pitch` bytes a row),
// reading the rows next to them too. Only the alpha channel decides and only
// transparent pixels are written, so the rows may be done in any order and
// in pieces.
void bleedColourIntoTransparentPixels(std::uint8_t* pixels, int width, int height, int pitch, int firstRow, int endRow);

} // namespace pe
