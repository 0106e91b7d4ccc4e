/*
 * Keeps a picture as rows of 32-bit pixels without padding, copies pictures into larger ones with
 * repeated borders, and stores them in two forms. PNG output goes through cairo, while the raw
 * form is a plain dump that readRaw can load back. Both writers fill a temporary file and rename
 * it over the target.
 */
#include "PixelImage.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace assets {

namespace {
// Exactly eight characters with no terminating null, so sizeof is the number of bytes written and
// compared.
constexpr char kRawMagic[8] = {'P', 'E', 'L', 'R', 'A', 'W', '0', '1'};
// Larger cached pictures are refused as damaged: no frame is this big.
constexpr std::uint32_t kMaxRawSide = 8192;
} // namespace

PixelImage::PixelImage(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, 0)
{
}

void PixelImage::fill(std::uint32_t argb)
{
    std::fill(m_pixels.begin(), m_pixels.end(), argb);
}

// Offsets outside the source are clamped to its nearest edge: a source 4 wide with border 2 reads
// columns 0,0,0,1,2,3,3,3. The source needs at least one pixel each way, as clamp requires a valid
// range. Parts outside this image are skipped.
void PixelImage::blitExtruded(const PixelImage& source, int x, int y, int border)
{
    for (int dy = -border; dy < source.height() + border; ++dy) {
        const int ty = y + dy;
        if (ty < 0 || ty >= m_height)
            continue;
        const int sy = std::clamp(dy, 0, source.height() - 1);
        for (int dx = -border; dx < source.width() + border; ++dx) {
            const int tx = x + dx;
            if (tx < 0 || tx >= m_width)
                continue;
            set(tx, ty, source.at(std::clamp(dx, 0, source.width() - 1), sy));
        }
    }
}

bool PixelImage::writePng(const std::string& path) const
{
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, m_width);
    // cairo reads m_pixels directly, so its row length has to match the unpadded rows.
    if (stride != m_width * 4)
        return false;
    // cairo only reads the pixels here; the const_cast is its C signature.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(m_pixels.data())), CAIRO_FORMAT_ARGB32, m_width,
        m_height, stride);
    const std::string temporary = path + ".tmp";
    const cairo_status_t status = cairo_surface_write_to_png(surface, temporary.c_str());
    // Releases only the surface; the pixels remain owned by m_pixels.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool PixelImage::writeRaw(const std::string& path) const
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Size and pixels are written in the machine's own byte order, which readRaw expects in
        // turn.
        const std::uint32_t size[2] = {static_cast<std::uint32_t>(m_width), static_cast<std::uint32_t>(m_height)};
        out.write(kRawMagic, sizeof kRawMagic);
        out.write(reinterpret_cast<const char*>(size), sizeof size);
        out.write(reinterpret_cast<const char*>(m_pixels.data()),
                  static_cast<std::streamsize>(m_pixels.size() * sizeof(std::uint32_t)));
        if (!out)
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool PixelImage::readRaw(const std::string& path, PixelImage& out)
{
    std::ifstream in(path, std::ios::binary);
    char magic[sizeof kRawMagic] = {};
    std::uint32_t size[2] = {};
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(size), sizeof size);
    // A missing or short file fails the first test. The side limits come before the allocation, so
    // a damaged header can ask for at most 8192 * 8192 * 4 bytes, or 256 MiB.
    if (!in || !std::equal(magic, magic + sizeof magic, kRawMagic) || size[0] == 0 || size[1] == 0
        || size[0] > kMaxRawSide || size[1] > kMaxRawSide)
        return false;
    PixelImage image(static_cast<int>(size[0]), static_cast<int>(size[1]));
    in.read(reinterpret_cast<char*>(image.m_pixels.data()),
            static_cast<std::streamsize>(image.m_pixels.size() * sizeof(std::uint32_t)));
    // The length must match exactly: a 2x2 picture is 8 + 8 + 16 = 32 bytes, and one byte more or
    // less is refused.
    if (!in || in.peek() != std::char_traits<char>::eof())
        return false;
    // Assigned only after every check, so a failed read leaves the caller's image as it was.
    out = std::move(image);
    return true;
}

} // namespace assets
