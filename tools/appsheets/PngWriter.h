#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace appsheets {

// Writes 8-bit RGBA pixels (rows top to bottom, 4 bytes a pixel) as a PNG
// file. The image data is kept uncompressed inside zlib "stored" blocks: the
// sheets are small and the tool needs no compression library.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace appsheets
