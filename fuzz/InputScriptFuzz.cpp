// Fuzzes the reader of --input scripts (and the JSON reader under it): every
// input is a script. A script is either read or refused with one message
// naming a line; what is read must keep the promises the player relies on.
//
//   ./InputScriptFuzz -max_total_time=60 corpus-work fuzz/corpus/InputScriptFuzz

#include "engine/platform/InputScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pe::InputScript::ParseResult result = pe::InputScript::parse(text, "fuzz");
    if (!result.ok()) {
        // One line, starting with the source and a line number.
        if (result.error.rfind("fuzz:", 0) != 0 || result.error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    double last = 0.0;
    for (const pe::InputScript::Step& step : result.script->steps()) {
        if (!std::isfinite(step.atSeconds) || step.atSeconds < last || step.line < 1)
            std::abort();
        if (!std::isfinite(step.point.x) || !std::isfinite(step.point.y))
            std::abort();
        last = step.atSeconds;
    }
    // Played to the end, every step comes out once.
    std::size_t played = 0;
    while (result.script->takeDue(last))
        ++played;
    if (played != result.script->steps().size() || !result.script->isDone())
        std::abort();
    return 0;
}
