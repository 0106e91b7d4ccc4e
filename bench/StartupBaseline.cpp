// What start-up costs a program that does the least the game must: SDL's
// software renderer on a 640 x 960 off-screen frame, one font opened and one
// text drawn, one frame presented. bench/startup_time.sh runs it beside
// pelmora and prints the ratios. It reports in pelmora's --timing words:
//   first frame at X ms (P ms of processor time)
//   R MiB resident at the first frame
//   shutdown took Y ms
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
constexpr int kFontPoints = 40;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

double millisecondsSinceStart()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProgramStart).count();
}

double processorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double residentMebibytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long long size = 0;
    unsigned long long resident = 0;
    const bool read = statm && std::fscanf(statm, "%llu %llu", &size, &resident) == 2;
    if (statm)
        std::fclose(statm);
    return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

} // namespace

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "StartupBaseline: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    TTF_Font* font = TTF_OpenFont(kFont, kFontPoints);
    if (!renderer || !font) {
        std::fprintf(stderr, "StartupBaseline: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Pelmora", SDL_Color{255, 255, 255, 255});
    SDL_Texture* texture = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture) {
        const SDL_Rect place{kFrameWidth / 4, kFrameHeight / 2, text->w, text->h};
        SDL_RenderCopy(renderer, texture, nullptr, &place);
    }
    SDL_RenderPresent(renderer);
    std::fprintf(stderr, "first frame at %.1f ms (%.1f ms of processor time)\n", millisecondsSinceStart(),
                 processorMilliseconds());
    std::fprintf(stderr, "%.1f MiB resident at the first frame\n", residentMebibytes());

    const double shutdownBegan = millisecondsSinceStart();
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    TTF_Quit();
    SDL_Quit();
    std::fprintf(stderr, "shutdown took %.1f ms\n", millisecondsSinceStart() - shutdownBegan);
    return 0;
}
