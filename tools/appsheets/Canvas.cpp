/*
 * Rasterises shapes into a float RGBA picture by supersampling. Disc, ring and bar are each
 * reduced to an inside test and handed to fill, which does the blending, so shapes painted later
 * cover earlier ones. Colours stay floats until toRgba8 rounds them to bytes, which blitInto
 * copies row by row into a larger sheet.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace appsheets {
namespace {

constexpr int kSamplesPerAxis = 4;

std::uint8_t toByte(float v)
{
    // Clamping first keeps the cast in range; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height)
{
}

void Canvas::fill(const std::function<bool(float, float)>& inside, Rgba color)
{
    constexpr float step = 1.0f / kSamplesPerAxis;
    for (int py = 0; py < m_height; ++py) {
        for (int px = 0; px < m_width; ++px) {
            int hits = 0;
            for (int sy = 0; sy < kSamplesPerAxis; ++sy)
                for (int sx = 0; sx < kSamplesPerAxis; ++sx)
                    hits += inside(px + (sx + 0.5f) * step, py + (sy + 0.5f) * step) ? 1 : 0;
            if (hits == 0)
                continue;
            // Colour alpha times the share of samples hit: alpha 0.5 with 8 of 16 hits gives 0.25.
            const float coverage = color.a * hits / float(kSamplesPerAxis * kSamplesPerAxis);
            Rgba& dst = m_pixels[static_cast<std::size_t>(py) * m_width + px];
            // Source-over on straight alpha.
            const float outA = coverage + dst.a * (1.0f - coverage);
            // A fully transparent colour over an empty pixel ends here, before the divisions by
            // outA.
            if (outA <= 0.0f)
                continue;
            // The old colour counts by its own alpha, so an empty pixel adds no black: red at
            // coverage 0.25 over nothing stays r = 1 with alpha 0.25.
            dst.r = (color.r * coverage + dst.r * dst.a * (1.0f - coverage)) / outA;
            dst.g = (color.g * coverage + dst.g * dst.a * (1.0f - coverage)) / outA;
            dst.b = (color.b * coverage + dst.b * dst.a * (1.0f - coverage)) / outA;
            // Stored last because the three lines above still need the old alpha.
            dst.a = outA;
        }
    }
}

void Canvas::fillDisc(float cx, float cy, float radius, Rgba color)
{
    fill([=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; },
         color);
}

void Canvas::fillRing(float cx, float cy, float outer, float inner, Rgba color)
{
    fill(
        [=](float x, float y) {
            const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            return d2 <= outer * outer && d2 >= inner * inner;
        },
        color);
}

void Canvas::fillBar(float x0, float y0, float x1, float y1, float thickness, Rgba color)
{
    const float dx = x1 - x0, dy = y1 - y0;
    // The floor keeps the division defined when both ends coincide; the bar then becomes a disc.
    const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    const float half = thickness * 0.5f;
    fill(
        [=](float x, float y) {
            // Position of the nearest point on the segment, 0 at the start and 1 at the end; the
            // clamp is what rounds the ends.
            const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0f, 1.0f);
            const float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
            return ex * ex + ey * ey <= half * half;
        },
        color);
}

std::vector<std::uint8_t> Canvas::toRgba8() const
{
    std::vector<std::uint8_t> out;
    out.reserve(m_pixels.size() * 4);
    for (const Rgba& p : m_pixels) {
        out.push_back(toByte(p.r));
        out.push_back(toByte(p.g));
        out.push_back(toByte(p.b));
        out.push_back(toByte(p.a));
    }
    return out;
}

// Replaces the target's pixels without blending or clipping, so the whole picture must fit inside
// the target.
void Canvas::blitInto(std::vector<std::uint8_t>& target, int targetWidth, int x, int y) const
{
    const std::vector<std::uint8_t> own = toRgba8();
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 4;
    for (int row = 0; row < m_height; ++row) {
        const auto src = own.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        const std::size_t dst = (static_cast<std::size_t>(y + row) * targetWidth + x) * 4;
        std::copy(src, src + static_cast<std::ptrdiff_t>(rowBytes), target.begin() + static_cast<std::ptrdiff_t>(dst));
    }
}

} // namespace appsheets
