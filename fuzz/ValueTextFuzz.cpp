// Fuzzes the value-text parsers that read theme files and node descriptions:
// every input is handed to each parser as one text. The parsers promise a
// default for anything unreadable, so the only findings are crashes,
// undefined behaviour and the invariants checked below.
//
//   ./ValueTextFuzz -max_total_time=60 corpus-work fuzz/corpus/ValueTextFuzz

#include "game/data/StageUtils.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    StageUtils::intFromString(text);
    StageUtils::uintFromString(text);
    StageUtils::floatFromString(text);
    StageUtils::boolFromString(text);
    StageUtils::uintFromHexString(text);
    StageUtils::Color4BFromHexString(text);
    StageUtils::vec2FromString(text);

    // One number per piece, and a trailing comma adds none: never more
    // numbers than commas plus one.
    std::size_t commas = 0;
    for (char c : text) {
        commas += c == ',' ? 1 : 0;
    }
    if (StageUtils::floatsFromString(text).size() > commas + 1) {
        std::abort();
    }

    // Named anchors are fractions of a size; a point text may say anything,
    // but a name must never produce a value outside 0..1.
    const pe::Vec2 anchor = StageUtils::anchorFromString(text);
    if (text.find(',') == std::string::npos
        && (anchor.x < 0.0f || anchor.x > 1.0f || anchor.y < 0.0f || anchor.y > 1.0f)) {
        std::abort();
    }
    return 0;
}
