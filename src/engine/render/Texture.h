#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace pe {

// A picture that nodes draw from. The pixels stay in memory and are turned
// into a device texture of the process's one renderer when first drawn, so
// textures can be made before any renderer exists and survive a renderer
// being replaced (a headless run, a test, a lost GPU context).
class Texture : public Ref {
public:
    // A texture read from an image file; null (and a log line) when the file
    // cannot be read. The result is autoreleased.
    static Texture* createWithImageFile(const std::string& path);
    // A texture of the given RGBA picture; null when the picture is empty.
    static Texture* createWithImage(const Image& image);
    // A texture of any SDL surface (converted to RGBA); the surface stays the
    // caller's. For engine code that renders into surfaces (text).
    static Texture* createWithSurface(SDL_Surface* surface);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    // Where the pixels came from: the file's full path, or empty.
    const std::string& getPath() const { return m_path; }

    // The device texture on `renderer`, made on first use; null when SDL
    // cannot make it (logged once per attempt).
    SDL_Texture* resolve(SDL_Renderer* renderer);

protected:
    Texture() = default;
    ~Texture() override;

private:
    bool initWithSurface(SDL_Surface* surface);
    void dropDeviceTexture();

    int m_width = 0;
    int m_height = 0;
    std::string m_path;
    // RGBA32 copy of the pixels, owned.
    SDL_Surface* m_surface = nullptr;
    // Device texture and the renderer generation it belongs to.
    SDL_Texture* m_deviceTexture = nullptr;
    std::uint64_t m_deviceGeneration = 0;
};

} // namespace pe
