#pragma once

#include <cstdint>

struct SDL_Renderer;

namespace pe {

// Which renderer is live. SDL frees a renderer's textures along with it, so a
// texture's device copy is valid only while the generation it was made under
// is still the live one. Generations count up for the whole process and are
// never reused; 0 means no renderer is live.
class RendererGeneration {
public:
    static std::uint64_t live();
    // The live renderer, or null.
    static SDL_Renderer* liveRenderer();
    // A new renderer became live; returns its generation.
    static std::uint64_t begin(SDL_Renderer* renderer);
    // The live renderer is about to be destroyed.
    static void end();
};

} // namespace pe
