#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace pe {

// A picture that nodes draw from. The pixels stay in memory until they are
// turned into a device texture of the process's one renderer when first
// drawn, so textures can be made before any renderer exists. A picture read
// from a file then lets its memory copy go (the device holds the pixels; a
// 2048 x 2048 sheet is 16 MiB) and reads the file again only when a new
// renderer needs it (a headless run, a test, a lost GPU context); a picture
// made in memory (text, a render target's source) keeps its copy.
class Texture : public Ref {
public:
    // A texture read from an image file; null (and a log line) when the file
    // cannot be read. The result is autoreleased.
    [[nodiscard]] static Texture* createWithImageFile(const std::string& path);
    // A texture that takes over RGBA pixels (rows of width * 4 bytes, top
    // down) already prepared the way every texture's are (transparent pixels
    // bled): what a TextureLoad decodes over several frames. `path` is the
    // file they were read from. Null for an empty picture.
    [[nodiscard]] static Texture* createWithPreparedPixels(std::unique_ptr<std::uint8_t[]> rgba, int width, int height,
                                                           const std::string& path);
    // A texture of the image file at `path` whose RGBA pixels the caller
    // writes straight into the device texture (rows from deviceRows(), then
    // finishDeviceRows()), so that no other copy of them is ever made. Only
    // where the live renderer keeps its textures in memory that stays
    // readable (the software renderer); null elsewhere, and then the caller
    // decodes into memory of its own (createWithPreparedPixels).
    [[nodiscard]] static Texture* createInDeviceMemory(int width, int height, const std::string& path);
    // The rows (width * 4 bytes each, one after the other) of a texture made
    // by createInDeviceMemory until finishDeviceRows; null otherwise, and
    // once its renderer is gone (the rows went with it). It may not be drawn
    // before.
    std::uint8_t* deviceRows() const;
    void finishDeviceRows();

    // A texture of the given RGBA picture; null when the picture is empty.
    [[nodiscard]] static Texture* createWithImage(const Image& image);
    // A texture of any SDL surface (converted to RGBA); the surface stays the
    // caller's. For engine code that renders into surfaces (text).
    [[nodiscard]] static Texture* createWithSurface(SDL_Surface* surface);
    // A texture the render backend draws into (a DrawList target pass) and
    // nodes then draw from: a picture of width x height pixels, opaque once
    // drawn from an opaque clear. fadesWhole: it will be drawn faded as a
    // whole rather than turned, and is kept without an alpha channel. Its
    // pixels live only on the device: a new renderer starts it empty again
    // (hasDrawnContent tells). Null for a zero or negative size.
    [[nodiscard]] static Texture* createRenderTarget(int width, int height, bool fadesWhole = false);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    // A copy of the pixels (after their preparation), read from the file
    // again when the memory copy has been let go; empty for a render target,
    // whose pixels live only on the device.
    Image copyPixels() const;
    // True while the pixels are held in memory as well as (or instead of) on the device.
    bool holdsPixels() const { return m_surface != nullptr; }
    // Where the pixels came from: the file's full path, or empty.
    const std::string& getPath() const { return m_path; }

    // The device texture on `renderer`, made on first use; null when SDL
    // cannot make it (logged once per attempt).
    SDL_Texture* resolve(SDL_Renderer* renderer);

    bool isRenderTarget() const { return m_isRenderTarget; }
    // True once the live renderer has drawn into this render target.
    bool hasDrawnContent() const;
    // Called by the render backend after a target pass into this texture;
    // opaque: the pass started from an opaque colour, so every pixel is.
    void markContentDrawn(bool opaque);
    // Every pixel is opaque (a render target drawn from an opaque start):
    // drawn at full opacity it may simply replace what is below.
    bool isOpaque() const { return m_isRenderTarget && m_opaqueContent && hasDrawnContent(); }

    // Adopts a block of the pixels (in pixels, y down) as this texture's
    // white region when every texel of it is opaque white and it is at least
    // 3 x 3; plain-colour quads then draw from its inside, so they batch
    // with the textured quads around them. False (nothing changes) otherwise.
    bool adoptWhiteRegion(const Rect& pixels);
    bool hasWhiteRegion() const { return m_hasWhiteRegion; }
    // Texture coordinates (0..1, v down) of the inside of the white region:
    // one texel in from its edge, so filtered sampling never reaches past it.
    const Rect& getWhiteUvRect() const { return m_whiteUv; }

protected:
    Texture() = default;
    ~Texture() override;

private:
    bool initWithSurface(SDL_Surface* surface);
    void dropDeviceTexture();
    // An RGBA copy of any surface with its transparent pixels bled; null when SDL cannot convert it.
    static SDL_Surface* prepareSurface(SDL_Surface* surface);
    // A file's pixels, prepared; null (logged) when unreadable.
    static SDL_Surface* readPreparedSurface(const std::string& path);
    // Lets the memory copy go once the device holds the pixels of a file.
    void dropMemoryCopy();
    // Runs `look` over the pixels where they can be read: the memory copy,
    // or a device texture in memory; false when there are none.
    template <typename Look>
    bool withPixels(Look look) const;

    int m_width = 0;
    int m_height = 0;
    std::string m_path;
    // Pixels adopted from a TextureLoad, which m_surface then borrows.
    std::unique_ptr<std::uint8_t[]> m_ownedPixels;
    // RGBA32 copy of the pixels, owned; null for a render target and, once
    // uploaded, for a picture read from a file (m_fromFile).
    SDL_Surface* m_surface = nullptr;
    bool m_fromFile = false;
    // The device texture's pixels stay readable through SDL_LockTexture
    // (createInDeviceMemory on the software renderer).
    bool m_inDeviceMemory = false;
    // While a createInDeviceMemory texture is being written: its rows.
    std::uint8_t* m_deviceRows = nullptr;
    // Device texture and the renderer generation it belongs to.
    SDL_Texture* m_deviceTexture = nullptr;
    std::uint64_t m_deviceGeneration = 0;
    bool m_isRenderTarget = false;
    bool m_fadesWhole = false;
    // The generation whose renderer last drew into this target; 0: never.
    std::uint64_t m_contentGeneration = 0;
    bool m_opaqueContent = false;
    bool m_hasWhiteRegion = false;
    // The block adopted as the white region, in pixels.
    Rect m_whiteRegion;
    Rect m_whiteUv;
};

} // namespace pe
