/*
 * Holds the process-wide record of the live renderer: begin() fills it, and end() empties all but
 * the running count.
 */
#include "engine/render/RendererGeneration.h"

namespace pe {

namespace {
std::uint64_t g_last = 0;
std::uint64_t g_live = 0;
SDL_Renderer* g_renderer = nullptr;
} // namespace

std::uint64_t RendererGeneration::live()
{
    return g_live;
}

SDL_Renderer* RendererGeneration::liveRenderer()
{
    return g_renderer;
}

std::uint64_t RendererGeneration::begin(SDL_Renderer* renderer)
{
    g_renderer = renderer;
    // Counting before use makes the first generation 1, so 0 stays free for none.
    g_live = ++g_last;
    return g_live;
}

void RendererGeneration::end()
{
    g_renderer = nullptr;
    g_live = 0;
}

} // namespace pe
