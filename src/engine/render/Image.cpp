#include "engine/render/Image.h"

#include "engine/base/Log.h"
#include "engine/io/OutputFile.h"
#include "engine/render/ImageHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace pe {

namespace {

// Room for the PNG of a picture of R raw bytes (rows with their filter
// byte): deflate's stored blocks, the worst case, add 5 bytes per 64 KB
// block (16 KB for small windows, taken here), plus the signature and the
// chunks around the data.
constexpr std::size_t kDeflateBlockBytes = 16 * 1024;
constexpr std::size_t kDeflateBlockOverhead = 5;
constexpr std::size_t kPngOverheadBytes = 4096;

} // namespace

// Negative sides become 0. The buffer size is computed from the members, so they must stay
// declared before m_pixels; 2 x 3 pixels take 24 bytes.
Image::Image(int width, int height, Color4B fill)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * kBytesPerPixel)
{
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            setPixel(x, y, fill);
        }
    }
}

Image Image::load(const std::string& path)
{
    if (!ImageHeader::admits(path)) {
        return {};
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        pe::log("Image: cannot read %s: %s", path.c_str(), IMG_GetError());
        return {};
    }
    // A format whose header could not be read gets past the first check, so the size is tested
    // again once the decoder knows it.
    if (!ImageHeader::admitsSize(path, loaded->w, loaded->h)) {
        SDL_FreeSurface(loaded);
        return {};
    }
    // RGBA32 names the byte order in memory, red first, whatever the machine's endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        pe::log("Image: cannot convert %s to RGBA: %s", path.c_str(), SDL_GetError());
        return {};
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because SDL may pad its rows, while this buffer has none.
        std::memcpy(image.m_pixels.data() + static_cast<std::size_t>(y) * image.pitch(),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(image.pitch()));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool Image::savePng(const std::string& path, std::string* why) const
{
    // Each failure logs its line and tells the caller why.
    auto fail = [&](const std::string& reason) {
        pe::log("Image: cannot write %s: %s", path.c_str(), reason.c_str());
        if (why)
            *why = reason;
        return false;
    };
    if (empty()) {
        return fail("the picture is empty");
    }
    if (const std::string refused = OutputFile::refusal(path, OutputFile::Kind::RegularFile); !refused.empty()) {
        return fail("it " + refused);
    }
    // Encoded in memory, so that every write to the file can be checked
    // (SDL_image does not report a short write to a file).
    const std::size_t raw = static_cast<std::size_t>(pitch() + 1) * static_cast<std::size_t>(m_height);
    std::string encoded(raw + raw / kDeflateBlockBytes * kDeflateBlockOverhead + kPngOverheadBytes, '\0');
    SDL_RWops* memory = SDL_RWFromMem(encoded.data(), static_cast<int>(encoded.size()));
    // SDL only reads the pixels; the surface borrows our buffer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(m_pixels.data()), m_width,
                                                              m_height, 32, pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!surface || !memory) {
        const std::string error = SDL_GetError();
        SDL_FreeSurface(surface);
        if (memory)
            SDL_RWclose(memory);
        return fail("cannot wrap the pixels: " + error);
    }
    const bool encodedOk = IMG_SavePNG_RW(surface, memory, 0) == 0;
    const Sint64 size = SDL_RWtell(memory);
    SDL_RWclose(memory);
    SDL_FreeSurface(surface);
    if (!encodedOk || size <= 0)
        return fail(std::string("cannot encode it: ") + IMG_GetError());
    encoded.resize(static_cast<std::size_t>(size));
    if (const std::string failure = OutputFile::writeReplacing(path, encoded); !failure.empty())
        return fail(failure);
    return true;
}

Color4B Image::pixel(int x, int y) const
{
    // With a width of 10, column 3 of row 2 is pixel 23 and starts at byte 92.
    const std::uint8_t* p = m_pixels.data() + (static_cast<std::size_t>(y) * m_width + x) * kBytesPerPixel;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color)
{
    std::uint8_t* p = m_pixels.data() + (static_cast<std::size_t>(y) * m_width + x) * kBytesPerPixel;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

} // namespace pe
