#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace appsheets {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // 0..1, not premultiplied
};

// An RGBA picture drawn with anti-aliased shapes. Coordinates are in pixels,
// origin at the top-left corner, pixel centres at half-integers.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Paints `color` over every pixel weighted by the share of the pixel
    // inside the shape: `inside(x, y)` is sampled on a 4x4 grid per pixel.
    void fill(const std::function<bool(float x, float y)>& inside, Rgba color);
    void fillDisc(float cx, float cy, float radius, Rgba color);
    void fillRing(float cx, float cy, float outer, float inner, Rgba color);
    // A bar of the given thickness from (x0, y0) to (x1, y1), round ends.
    void fillBar(float x0, float y0, float x1, float y1, float thickness, Rgba color);

    // Straight (not premultiplied) 8-bit RGBA, rows top to bottom.
    std::vector<std::uint8_t> toRgba8() const;
    // Copies this picture into `target` with its top-left corner at (x, y).
    void blitInto(std::vector<std::uint8_t>& target, int targetWidth, int x, int y) const;

private:
    int m_width;
    int m_height;
    std::vector<Rgba> m_pixels;
};

} // namespace appsheets
