#include "engine/render/RenderBackend.h"

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RendererGeneration.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <cstddef>

namespace pe {

static_assert(sizeof(Color4B) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

bool RenderBackend::claimLiveSlot()
{
    if (RendererGeneration::live() != 0) {
        pe::log("RenderBackend: a renderer is already live; one per process");
        return false;
    }
    return true;
}

std::unique_ptr<RenderBackend> RenderBackend::createForWindow(SDL_Window* window, bool vsync)
{
    if (!window || !claimLiveSlot()) {
        return nullptr;
    }
    const Uint32 pacing = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | pacing);
    if (!renderer) {
        pe::log("RenderBackend: no accelerated renderer (%s); using the software renderer", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        pe::log("RenderBackend: cannot create a renderer: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<RenderBackend>(new RenderBackend(renderer, nullptr));
}

std::unique_ptr<RenderBackend> RenderBackend::createHeadless(int width, int height)
{
    if (width <= 0 || height <= 0) {
        pe::log("RenderBackend: refusing an off-screen frame of %dx%d pixels; both sides must be positive", width,
                height);
        return nullptr;
    }
    if (!claimLiveSlot()) {
        return nullptr;
    }
    // ARGB8888 is the format SDL's software blitters are fastest on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        pe::log("RenderBackend: cannot allocate a %dx%d frame: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        pe::log("RenderBackend: cannot create the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<RenderBackend>(new RenderBackend(renderer, surface));
}

RenderBackend::RenderBackend(SDL_Renderer* renderer, SDL_Surface* surface)
    : m_renderer(renderer), m_surface(surface)
{
    RendererGeneration::begin();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

RenderBackend::~RenderBackend()
{
    // Device textures die with the renderer; textures notice by the generation.
    RendererGeneration::end();
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_surface);
}

void RenderBackend::setViewTransform(float scale, Vec2 visibleOrigin)
{
    m_scale = scale;
    m_visibleOrigin = visibleOrigin;
}

int RenderBackend::getPixelWidth() const
{
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return w;
}

int RenderBackend::getPixelHeight() const
{
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return h;
}

void RenderBackend::clear(Color4B color)
{
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(m_renderer);
}

void RenderBackend::draw(const DrawList& list)
{
    m_lastDrawCalls = 0;
    const std::vector<DrawVertex>& vertices = list.getVertices();
    if (vertices.empty()) {
        return;
    }
    // Design points to pixels; colours and texture coordinates are passed to
    // SDL straight from the list (DrawVertex's colour is laid out as SDL_Color).
    const float height = static_cast<float>(getPixelHeight());
    m_positions.resize(vertices.size() * 2);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        m_positions[2 * i] = (vertices[i].position.x - m_visibleOrigin.x) * m_scale;
        m_positions[2 * i + 1] = height - (vertices[i].position.y - m_visibleOrigin.y) * m_scale;
    }
    const std::uint32_t* indices = list.getIndices().data();
    const auto* colors = reinterpret_cast<const SDL_Color*>(&vertices[0].color);
    const float* uvs = &vertices[0].uv.x;
    constexpr int kStride = static_cast<int>(sizeof(DrawVertex));
    for (const DrawBatch& batch : list.getBatches()) {
        if (batch.indexCount == 0) {
            continue;
        }
        SDL_Texture* texture = nullptr;
        if (batch.texture) {
            texture = batch.texture->resolve(m_renderer);
            if (!texture) {
                continue; // logged by the texture
            }
        }
        if (SDL_RenderGeometryRaw(m_renderer, texture, m_positions.data(), 2 * sizeof(float), colors, kStride,
                                  uvs, kStride, static_cast<int>(vertices.size()), indices + batch.firstIndex,
                                  static_cast<int>(batch.indexCount), sizeof(std::uint32_t))
            != 0) {
            pe::log("RenderBackend: geometry call failed: %s", SDL_GetError());
        }
        ++m_lastDrawCalls;
    }
}

void RenderBackend::present()
{
    SDL_RenderPresent(m_renderer);
}

Image RenderBackend::readPixels() const
{
    Image image(getPixelWidth(), getPixelHeight());
    if (image.empty()) {
        return image;
    }
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(), image.pitch()) != 0) {
        pe::log("RenderBackend: cannot read the frame back: %s", SDL_GetError());
        return {};
    }
    return image;
}

bool RenderBackend::saveScreenshot(const std::string& path) const
{
    const Image image = readPixels();
    return !image.empty() && image.savePng(path);
}

} // namespace pe
