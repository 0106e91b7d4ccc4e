#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// A picture in cairo's native layout: 32-bit native-endian ARGB with the
// colour premultiplied by alpha, rows top to bottom, no padding. Kept in that
// form from rendering to the written PNG so that no step rounds colours twice.
class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    std::uint32_t* data() { return m_pixels.data(); }
    const std::uint32_t* data() const { return m_pixels.data(); }
    std::uint32_t at(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    void set(int x, int y, std::uint32_t argb) { m_pixels[static_cast<std::size_t>(y) * m_width + x] = argb; }

    void fill(std::uint32_t argb);
    // Copies `source` with its top-left corner at (x, y), then repeats its
    // outermost rows and columns `border` pixels outward (the extruded edge
    // that keeps bilinear filtering from reaching a neighbour's pixels).
    void blitExtruded(const PixelImage& source, int x, int y, int border);

    // PNG through cairo (RGBA, unpremultiplied on the way out).
    bool writePng(const std::string& path) const;
    // A raw dump of the premultiplied pixels, for the render cache: reading
    // it back gives the very same pixels, which a PNG round trip would not.
    bool writeRaw(const std::string& path) const;
    static bool readRaw(const std::string& path, PixelImage& out);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace assets
