#pragma once

// The raw side of the render benchmarks: SDL's software renderer drawing
// into a surface of the frame's size, with an atlas image as its one
// texture, blended and filtered as the engine's backend sets textures up.
#include "engine/render/Image.h"

#include <SDL.h>

#include <cstdint>

class SoftwareAtlasTarget {
public:
    SoftwareAtlasTarget(int width, int height, const pe::Image& atlas)
    {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        // The surface only borrows the image's pixels while the texture is made.
        SDL_Surface* pixels =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(atlas.data()), atlas.width(), atlas.height(),
                                               32, atlas.pitch(), SDL_PIXELFORMAT_RGBA32);
        m_texture = m_renderer && pixels ? SDL_CreateTextureFromSurface(m_renderer, pixels) : nullptr;
        SDL_FreeSurface(pixels);
        if (m_texture) {
            SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        }
    }
    ~SoftwareAtlasTarget()
    {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    SoftwareAtlasTarget(const SoftwareAtlasTarget&) = delete;
    SoftwareAtlasTarget& operator=(const SoftwareAtlasTarget&) = delete;

    // False when the renderer or the texture could not be made.
    bool ready() const { return m_texture != nullptr; }
    SDL_Renderer* renderer() const { return m_renderer; }
    SDL_Texture* texture() const { return m_texture; }

    void clear() const
    {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
};
