/*
 * Holds a picture as tightly packed RGBA bytes and moves it to and from files through SDL_image.
 * Loading checks the declared size, decodes, checks the decoded size, converts to the fixed byte
 * order and copies the rows. Saving wraps the same buffer in a temporary SDL surface. Failures are
 * logged and reported as an empty image or false, without exceptions of its own.
 */
#include "engine/render/Image.h"

#include "engine/base/Log.h"
#include "engine/render/ImageHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace pe {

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

bool Image::savePng(const std::string& path) const
{
    if (empty()) {
        pe::log("Image: refusing to write an empty picture to %s", path.c_str());
        return false;
    }
    // SDL only reads the pixels; the surface borrows our buffer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(m_pixels.data()), m_width,
                                                              m_height, 32, pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        pe::log("Image: cannot wrap pixels for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    // The temporary file sits beside the target, so the rename stays within one file system, and
    // the process id keeps two processes from writing the same one.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    const bool written = IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!written) {
        pe::log("Image: cannot write %s: %s", path.c_str(), IMG_GetError());
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        pe::log("Image: cannot move %s into place: %s", path.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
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
