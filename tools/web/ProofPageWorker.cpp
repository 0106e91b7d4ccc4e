// The page's proof worker: a web worker (built with BUILD_AS_WORKER) that
// proves the level being edited, so the page's frames never wait for the
// solver (ProofWorker sends it the newest edited level, one at a time).
// Only the proof's code is linked in.
#include "game/editor/LevelProof.h"
#include "game/editor/ProofWire.h"

#include <emscripten.h>

#include <string>

// Takes a level written by ProofWire and answers with its proof, written the
// same way (an Invalid answer for bytes that do not read back).
extern "C" EMSCRIPTEN_KEEPALIVE void pelmora_prove(char* data, int size)
{
    const std::string bytes(data, size > 0 ? static_cast<std::size_t>(size) : 0);
    ProofAnswer answer;
    if (std::optional<_Level_Data_> level = ProofWire::readLevel(bytes)) {
        answer = LevelProof::prove(*level);
    } else {
        answer.verdict = ProofAnswer::Verdict::Invalid;
        answer.error = "the level did not reach the proof worker whole";
    }
    const std::string wire = ProofWire::write(answer);
    emscripten_worker_respond(const_cast<char*>(wire.data()), static_cast<int>(wire.size()));
}
