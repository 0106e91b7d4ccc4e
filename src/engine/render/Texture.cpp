/*
 * Builds textures from image files, decoded pixels or pictures in memory, and hands SDL textures
 * to the renderer on demand. The creators mostly leave RGBA32 pixels in a surface; resolve()
 * uploads them at the first draw and, when a file can supply them again, frees the memory copy.
 * Each device texture is stamped with the renderer generation it belongs to, and it is used or
 * destroyed only while that generation is live. After a change of renderer, resolve() rebuilds
 * from the surface or by reading the file again, while a render target comes back undrawn.
 */
#include "engine/render/Texture.h"

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/PreparedPixels.h"
#include "engine/render/RendererGeneration.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TransparentBleed.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace pe {

// Returns a new surface the caller must free, or null. Prepared pixels are tried first and copied
// as they are; if they are absent or unusable, the image itself is decoded and goes through
// prepareSurface().
SDL_Surface* Texture::readPreparedSurface(const std::string& path)
{
    if (!ImageHeader::admits(path)) {
        return nullptr;
    }
    if (std::optional<PreparedPixels> prepared = PreparedPixels::openFor(path)) {
        // SIZE_MAX sets no practical limit on the slice, so the whole picture is decoded in this
        // one call.
        if (prepared->decodeSome(SIZE_MAX)) {
            SDL_Surface* surface =
                SDL_CreateRGBSurfaceWithFormat(0, prepared->width(), prepared->height(), 32, SDL_PIXELFORMAT_RGBA32);
            const std::unique_ptr<std::uint8_t[]> pixels = prepared->takePixels();
            if (surface && pixels) {
                SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
                // The source rows are tightly packed while SDL may pad the surface's, so each row
                // is copied by itself. With a width of 3, row 2 starts at byte 24 of the source
                // but at 2 * pitch in the surface.
                for (int y = 0; y < surface->h; ++y)
                    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + std::size_t(y) * surface->pitch,
                                pixels.get() + std::size_t(y) * surface->w * 4, std::size_t(surface->w) * 4);
                return surface;
            }
            // Reached when either the surface or the pixels are missing; freeing a null surface
            // does nothing.
            SDL_FreeSurface(surface);
        }
        pe::log("Texture: the prepared pixels of %s cannot be used (%s); reading the PNG instead", path.c_str(),
                prepared->error().empty() ? SDL_GetError() : prepared->error().c_str());
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        pe::log("Texture: cannot read image %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // The first check ran before decoding; this one tests the dimensions the decoder really
    // produced.
    if (!ImageHeader::admitsSize(path, loaded->w, loaded->h)) {
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    SDL_Surface* prepared = prepareSurface(loaded);
    SDL_FreeSurface(loaded);
    if (!prepared) {
        pe::log("Texture: cannot use image %s: %s", path.c_str(), SDL_GetError());
    }
    return prepared;
}

// Leaves the given surface untouched and returns a converted copy, so the caller still has to free
// both. Null means the conversion failed, with the reason in SDL_GetError().
SDL_Surface* Texture::prepareSurface(SDL_Surface* surface)
{
    SDL_Surface* prepared = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!prepared) {
        return nullptr;
    }
    // Copying must not blend with what the surface happened to carry.
    SDL_SetSurfaceBlendMode(prepared, SDL_BLENDMODE_NONE);
    SDL_LockSurface(prepared);
    // Textures are drawn with linear filtering, which mixes neighbouring pixels, so the colour
    // stored under transparent pixels can show along the edges of a shape.
    bleedColourIntoTransparentPixels(static_cast<std::uint8_t*>(prepared->pixels), prepared->w, prepared->h,
                                     prepared->pitch, 0, prepared->h);
    SDL_UnlockSurface(prepared);
    return prepared;
}

Texture* Texture::createWithImageFile(const std::string& path)
{
    SDL_Surface* prepared = readPreparedSurface(path);
    if (!prepared) {
        return nullptr;
    }
    auto* texture = new Texture();
    texture->m_path = path;
    // Marks the pixels as recoverable: resolve() may drop the surface after the upload and read
    // m_path again for a later renderer.
    texture->m_fromFile = true;
    texture->m_surface = prepared;
    texture->m_width = prepared->w;
    texture->m_height = prepared->h;
    texture->autorelease();
    return texture;
}

// Takes over tightly packed RGBA pixels without copying them. The surface only points into the
// buffer, so m_ownedPixels has to outlive m_surface. On failure the buffer is freed on return.
Texture* Texture::createWithPreparedPixels(std::unique_ptr<std::uint8_t[]> rgba, int width, int height,
                                           const std::string& path)
{
    SDL_Surface* surface =
        rgba && width > 0 && height > 0
            ? SDL_CreateRGBSurfaceWithFormatFrom(rgba.get(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32)
            : nullptr;
    if (!surface) {
        pe::log("Texture: cannot use the %dx%d pixels of %s: %s", width, height, path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    auto* texture = new Texture();
    texture->m_path = path;
    // With no path there is nothing to read again, so dropMemoryCopy() will keep these pixels for
    // the texture's whole life.
    texture->m_fromFile = !path.empty();
    texture->m_ownedPixels = std::move(rgba);
    texture->m_surface = surface;
    texture->m_width = width;
    texture->m_height = height;
    texture->autorelease();
    return texture;
}

// Makes a texture whose pixels the caller writes straight into the software renderer's memory;
// null with any other renderer. It is returned still locked: fill the rows from deviceRows(), then
// call finishDeviceRows() before drawing.
Texture* Texture::createInDeviceMemory(int width, int height, const std::string& path)
{
    SDL_Renderer* renderer = RendererGeneration::liveRenderer();
    SDL_RendererInfo info;
    if (!renderer || width <= 0 || height <= 0 || SDL_GetRendererInfo(renderer, &info) != 0
        || (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        return nullptr;
    }
    // The software renderer keeps a texture as a surface in its own format
    // (RGBA32 is one of them), and locking one hands out that surface's
    // pixels, which hold what was written: no conversion, no second copy.
    SDL_Texture* device =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    void* rows = nullptr;
    int pitch = 0;
    // Rows must be packed, 400 bytes for a width of 100, because withPixels() assumes that pitch
    // while this lock is held.
    if (!device || SDL_LockTexture(device, nullptr, &rows, &pitch) != 0 || pitch != width * 4) {
        if (device) {
            SDL_DestroyTexture(device);
        }
        return nullptr;
    }
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(device, SDL_ScaleModeLinear);
    auto* texture = new Texture();
    texture->m_path = path;
    texture->m_fromFile = true;
    texture->m_inDeviceMemory = true;
    texture->m_width = width;
    texture->m_height = height;
    texture->m_deviceTexture = device;
    texture->m_deviceGeneration = RendererGeneration::live();
    texture->m_deviceRows = static_cast<std::uint8_t*>(rows);
    texture->autorelease();
    return texture;
}

// Null once the rows are finished, or once the renderer has changed, since the memory went away
// with the old renderer's texture.
std::uint8_t* Texture::deviceRows() const
{
    return m_deviceGeneration == RendererGeneration::live() ? m_deviceRows : nullptr;
}

void Texture::finishDeviceRows()
{
    if (!m_deviceRows) {
        return;
    }
    // Cleared even if the renderer is gone, so a second call does nothing; the unlock below needs
    // a texture that still exists.
    m_deviceRows = nullptr;
    if (m_deviceTexture && m_deviceGeneration == RendererGeneration::live()) {
        SDL_UnlockTexture(m_deviceTexture);
    }
}

// Runs look on the pixels, from the surface if there is one, else from the device texture of a
// live software renderer. The pointer is good only during the call. False means look was never
// run.
template <typename Look>
bool Texture::withPixels(Look look) const
{
    if (m_surface) {
        SDL_LockSurface(m_surface);
        look(static_cast<const std::uint8_t*>(m_surface->pixels), m_surface->pitch);
        SDL_UnlockSurface(m_surface);
        return true;
    }
    if (!m_inDeviceMemory || !m_deviceTexture || m_deviceGeneration != RendererGeneration::live()) {
        return false;
    }
    void* rows = m_deviceRows;
    int pitch = m_width * 4;
    if (!rows && SDL_LockTexture(m_deviceTexture, nullptr, &rows, &pitch) != 0) {
        return false;
    }
    look(static_cast<const std::uint8_t*>(rows), pitch);
    // Releases only the lock taken here; one still held since createInDeviceMemory() stays until
    // finishDeviceRows().
    if (!m_deviceRows) {
        SDL_UnlockTexture(m_deviceTexture);
    }
    return true;
}

Texture* Texture::createWithImage(const Image& image)
{
    if (image.empty()) {
        pe::log("Texture: an empty picture makes no texture");
        return nullptr;
    }
    // SDL asks for a mutable pointer, but the pixels are only read: createWithSurface() converts
    // them into a copy, so the image need not outlive this call.
    SDL_Surface* borrowed =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.data()), image.width(), image.height(), 32,
                                           image.pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!borrowed) {
        pe::log("Texture: cannot wrap a %dx%d picture: %s", image.width(), image.height(), SDL_GetError());
        return nullptr;
    }
    Texture* texture = createWithSurface(borrowed);
    SDL_FreeSurface(borrowed);
    return texture;
}

Texture* Texture::createWithSurface(SDL_Surface* surface)
{
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        pe::log("Texture: an empty surface makes no texture");
        return nullptr;
    }
    return makeAutoreleased(new Texture(), [surface](Texture& texture) {
        if (!texture.initWithSurface(surface)) {
            pe::log("Texture: cannot copy a %dx%d surface: %s", surface->w, surface->h, SDL_GetError());
            return false;
        }
        return true;
    });
}

// Only records the size and kind. The SDL target is made by resolve(), so no renderer is needed
// yet.
Texture* Texture::createRenderTarget(int width, int height, bool fadesWhole)
{
    if (width <= 0 || height <= 0) {
        pe::log("Texture: refusing a %dx%d render target; both sides must be positive", width, height);
        return nullptr;
    }
    auto* texture = new Texture();
    texture->m_isRenderTarget = true;
    texture->m_fadesWhole = fadesWhole;
    texture->m_width = width;
    texture->m_height = height;
    texture->autorelease();
    return texture;
}

// Reads pixels still in memory or in the device texture, and otherwise reads the file again just
// for this copy, without keeping the surface. Gives an empty image when none of these works.
Image Texture::copyPixels() const
{
    Image image(m_width, m_height);
    const auto copy = [&](const std::uint8_t* rows, int pitch) {
        for (int y = 0; y < m_height; ++y) {
            std::memcpy(image.data() + static_cast<std::size_t>(y) * image.pitch(),
                        rows + static_cast<std::size_t>(y) * pitch, static_cast<std::size_t>(image.pitch()));
        }
    };
    if (withPixels(copy)) {
        return image;
    }
    SDL_Surface* reread = m_fromFile ? readPreparedSurface(m_path) : nullptr;
    // The file may have changed on disk; copying m_height rows out of a smaller picture would run
    // past its end.
    if (!reread || reread->w != m_width || reread->h != m_height) {
        SDL_FreeSurface(reread);
        return {};
    }
    SDL_LockSurface(reread);
    copy(static_cast<const std::uint8_t*>(reread->pixels), reread->pitch);
    SDL_UnlockSurface(reread);
    SDL_FreeSurface(reread);
    return image;
}

// Drawn content counts only for the renderer it was drawn with: content marked in generation 2 is
// gone once generation 3 is live. Zero means nothing has been drawn.
bool Texture::hasDrawnContent() const
{
    return m_isRenderTarget && m_deviceTexture && m_contentGeneration != 0
           && m_contentGeneration == RendererGeneration::live();
}

void Texture::markContentDrawn(bool opaque)
{
    // Takes the target's own generation, so resolve() must have made the target before this is
    // called.
    m_contentGeneration = m_deviceGeneration;
    m_opaqueContent = opaque;
}

// Accepts a rectangle of solid white and stores its texture coordinates, less a one-pixel border
// so linear filtering never reaches other pixels. A 4x4 region at (10, 20) in a 100x200 texture
// gives origin (0.11, 0.105) and size (0.02, 0.01). A refusal leaves an earlier region in place.
bool Texture::adoptWhiteRegion(const Rect& pixels)
{
    // Three is the smallest side that leaves a pixel after the border is taken off both ends.
    constexpr int kMinSide = 3;
    const int x0 = static_cast<int>(pixels.origin.x);
    const int y0 = static_cast<int>(pixels.origin.y);
    const int w = static_cast<int>(pixels.size.width);
    const int h = static_cast<int>(pixels.size.height);
    // Once the memory copy is gone the region adopted from it still stands.
    if (!m_surface && m_hasWhiteRegion && pixels == m_whiteRegion) {
        return true;
    }
    if (w < kMinSide || h < kMinSide || x0 < 0 || y0 < 0 || x0 + w > m_width || y0 + h > m_height) {
        return false;
    }
    bool white = true;
    const auto look = [&](const std::uint8_t* bytes, int pitch) {
        for (int y = y0; y < y0 + h && white; ++y) {
            const std::uint8_t* row = bytes + static_cast<std::size_t>(y) * pitch + x0 * 4;
            // All four channels must be 0xFF, so translucent white is refused too; the first row
            // that fails ends the loop.
            white = std::all_of(row, row + w * 4, [](std::uint8_t byte) { return byte == 0xFF; });
        }
    };
    // white stays true if the pixels could not be read, so the result of withPixels() has to be
    // tested as well.
    if (!withPixels(look) || !white) {
        return false;
    }
    const float tw = static_cast<float>(m_width);
    const float th = static_cast<float>(m_height);
    m_whiteUv = Rect((x0 + 1) / tw, (y0 + 1) / th, (w - 2) / tw, (h - 2) / th);
    m_whiteRegion = pixels;
    m_hasWhiteRegion = true;
    return true;
}

Texture::~Texture()
{
    TextureCache::getInstance().forget(this);
    dropDeviceTexture();
    // Freed here because m_ownedPixels, which the surface may point into, is destroyed only after
    // this body.
    SDL_FreeSurface(m_surface);
}

bool Texture::initWithSurface(SDL_Surface* surface)
{
    m_surface = prepareSurface(surface);
    if (!m_surface) {
        return false;
    }
    m_width = m_surface->w;
    m_height = m_surface->h;
    return true;
}

void Texture::dropDeviceTexture()
{
    // A texture of a renderer that no longer lives was freed along with it.
    if (m_deviceTexture && m_deviceGeneration == RendererGeneration::live()) {
        SDL_DestroyTexture(m_deviceTexture);
    }
    m_deviceTexture = nullptr;
    m_deviceGeneration = 0;
    m_deviceRows = nullptr;
}

// Returns the texture to draw with, making it when the live renderer has none yet; the pointer
// must not be kept across a change of renderer. Null means it cannot be drawn now, and the next
// call tries again.
SDL_Texture* Texture::resolve(SDL_Renderer* renderer)
{
    const std::uint64_t generation = RendererGeneration::live();
    if (m_deviceTexture && m_deviceGeneration == generation) {
        return m_deviceTexture;
    }
    dropDeviceTexture();
    if (!renderer || generation == 0) {
        return nullptr;
    }
    if (m_isRenderTarget) {
        // Without an alpha channel the software renderer fades a picture
        // with its fast whole-surface blitters; in the frame's own format
        // (ARGB) it draws one through triangles fastest.
        const Uint32 format = m_fadesWhole ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
        m_deviceTexture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, m_width, m_height);
        if (!m_deviceTexture) {
            pe::log("Texture: cannot make a %dx%d render target: %s", m_width, m_height, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(m_deviceTexture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(m_deviceTexture, SDL_ScaleModeLinear);
        m_deviceGeneration = generation;
        // A new target holds no drawing, so hasDrawnContent() must answer false until
        // markContentDrawn() is called.
        m_contentGeneration = 0;
        return m_deviceTexture;
    }
    if (!m_surface && m_fromFile) {
        // A new renderer: the file is read again, as it was prepared the first time.
        m_surface = readPreparedSurface(m_path);
        // Regions and coordinates worked out from the old size would no longer match: a 64x64 file
        // that has become 128x64 is rejected.
        if (m_surface && (m_surface->w != m_width || m_surface->h != m_height)) {
            pe::log("Texture: %s changed size since it was read; not drawn", m_path.c_str());
            SDL_FreeSurface(m_surface);
            m_surface = nullptr;
        }
        if (!m_surface) {
            return nullptr;
        }
    }
    if (!m_surface) {
        return nullptr;
    }
    m_deviceTexture = SDL_CreateTextureFromSurface(renderer, m_surface);
    if (!m_deviceTexture) {
        pe::log("Texture: cannot upload %dx%d pixels%s%s: %s", m_width, m_height, m_path.empty() ? "" : " of ",
                m_path.c_str(), SDL_GetError());
        return nullptr;
    }
    // The upload takes over the surface's blend mode, which is NONE, so blending has to be turned
    // on here.
    SDL_SetTextureBlendMode(m_deviceTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_deviceTexture, SDL_ScaleModeLinear);
    m_deviceGeneration = generation;
    // Only after a successful upload: a failed one returns earlier and keeps the surface for the
    // next try.
    dropMemoryCopy();
    return m_deviceTexture;
}

// Does nothing for textures without a file, whose surface is the only source for a later renderer.
// The surface goes before the buffer it may point into.
void Texture::dropMemoryCopy()
{
    if (!m_fromFile) {
        return;
    }
    SDL_FreeSurface(m_surface);
    m_surface = nullptr;
    m_ownedPixels.reset();
}

} // namespace pe
