#pragma once

#include <optional>
#include <string>
#include <utility>

namespace pe {

// The pixel size an image file declares in its header, read without
// decoding the picture, so that a small file claiming a huge picture (a 7 KB
// PNG saying 30000 x 30000) is refused before a decoder allocates for it.
class ImageHeader {
public:
    // No picture of ours is larger than this on a side.
    static constexpr int kMaxSide = 8192;

    // Width and height of a PNG or JPEG file; nullopt for another format or
    // a header that cannot be read (the decoder then says what is wrong).
    static std::optional<std::pair<int, int>> readSize(const std::string& path);
    // Whether the file begins with the PNG signature.
    static bool isPng(const std::string& path);
    // False, with a log line naming the file and its size, when the file
    // declares more than kMaxSide pixels on a side (or no positive size).
    static bool admits(const std::string& path);
    // The same check on a decoded size, for formats whose header is not read.
    static bool admitsSize(const std::string& path, int width, int height);
};

} // namespace pe
