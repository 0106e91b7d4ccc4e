/*
 * Numbers the renderers: g_last only grows, while g_live follows it at begin() and returns to 0 at
 * end().
 */
#include "engine/render/RendererGeneration.h"

namespace pe {

namespace {
std::uint64_t g_last = 0;
std::uint64_t g_live = 0;
} // namespace

std::uint64_t RendererGeneration::live()
{
    return g_live;
}

std::uint64_t RendererGeneration::begin()
{
    g_live = ++g_last;
    return g_live;
}

void RendererGeneration::end()
{
    g_live = 0;
}

} // namespace pe
