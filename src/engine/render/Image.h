#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pe {

// An RGBA picture in memory: 4 bytes per pixel (red, green, blue, alpha), rows
// from the top down, no padding. Screenshots, golden images and pixels handed
// to textures travel in this form, so nothing outside the engine needs SDL.
class Image {
public:
    Image() = default;
    // A width x height picture filled with one colour.
    Image(int width, int height, Color4B fill = Color4B(0, 0, 0, 0));

    // Reads a PNG (or any format SDL2_image knows). An unreadable file gives an
    // empty image and a log line naming the file.
    [[nodiscard]] static Image load(const std::string& path);

    // Writes a PNG through a temporary file renamed over the target, so a
    // failed write never leaves half a picture (OutputFile::writeReplacing).
    // Only a new file or an existing regular file is written, never through
    // a link (OutputFile::refusal). False (and a log line) on
    // failure, with the reason in why when given.
    [[nodiscard]] bool savePng(const std::string& path, std::string* why = nullptr) const;

    bool empty() const { return m_width == 0 || m_height == 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Bytes per row.
    int pitch() const { return m_width * kBytesPerPixel; }

    // The pixel at column x, row y counted from the top. No range check.
    Color4B pixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);

    const std::uint8_t* data() const { return m_pixels.data(); }
    std::uint8_t* data() { return m_pixels.data(); }

    static constexpr int kBytesPerPixel = 4;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace pe
