// The page's generator worker: a web worker (built with BUILD_AS_WORKER)
// that makes the daily puzzles and endless levels the game asks for, so the
// page's frames never wait for the generator (GeneratedLevels sends it the
// ids one at a time). Only the generator's code is linked in.
#include "game/model/rules/GeneratedLine.h"

#include <emscripten.h>

#include <cstdint>
#include <cstring>

// Takes a level id (its four bytes) and answers with the level's line of
// source text, or with nothing when there is no such level.
extern "C" EMSCRIPTEN_KEEPALIVE void pelmora_generate(char* data, int size)
{
    std::uint32_t id = 0;
    if (size != static_cast<int>(sizeof id)) {
        emscripten_worker_respond(nullptr, 0);
        return;
    }
    std::memcpy(&id, data, sizeof id);
    std::optional<std::string> line = levels::GeneratedLine::make(id, nullptr);
    if (!line) {
        emscripten_worker_respond(nullptr, 0);
        return;
    }
    emscripten_worker_respond(line->data(), static_cast<int>(line->size()));
}
