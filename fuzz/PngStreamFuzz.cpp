// Fuzzes the sliced PNG reader with one file per input: the input is written
// to a scratch file and read back a few rows per slice, as a theme's sprite
// sheet is while the player looks at the theme select. A decoder ends either
// complete or failed; a complete picture has the size its header declares,
// and its pixels are handed over once.
//
//   ./PngStreamFuzz -max_total_time=60 corpus-work fuzz/corpus/PngStreamFuzz

#include "engine/base/Log.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/PngStreamDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr int kRowsPerSlice = 3;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string scratch = [] {
        pe::setLogSink([](const std::string&) {});
        return "/tmp/pelmora-png-fuzz-" + std::to_string(::getpid()) + ".png";
    }();
    std::FILE* file = std::fopen(scratch.c_str(), "wb");
    require(file != nullptr);
    require(std::fwrite(data, 1, size, file) == size);
    require(std::fclose(file) == 0);
    // As the texture loader does: a header claiming a giant picture is
    // refused before any decoding.
    if (!pe::ImageHeader::admits(scratch))
        return 0;

    pe::PngStreamDecoder decoder(scratch);
    while (!decoder.isComplete() && decoder.decodeRows(kRowsPerSlice)) {
    }
    require(decoder.isComplete() != decoder.hasFailed());
    if (decoder.isComplete()) {
        const auto declared = pe::ImageHeader::readSize(scratch);
        require(declared && declared->first == decoder.width() && declared->second == decoder.height());
        require(decoder.takePixels() != nullptr);
        require(decoder.takePixels() == nullptr);
    }
    return 0;
}
