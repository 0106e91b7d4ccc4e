// Fuzzes the reader of a sprite sheet's prepared pixels (the ".pixels" file
// beside a built sheet) with one file per input, decoded a few hundred
// pixels per slice. It ends either complete, with the pixels handed over
// once, or with a fault named; never past the picture it declares.
//
//   ./PreparedPixelsFuzz -max_total_time=60 corpus-work fuzz/corpus/PreparedPixelsFuzz

#include "engine/render/PreparedPixels.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPixelsPerSlice = 300;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string why;
    std::optional<pe::PreparedPixels> prepared = pe::PreparedPixels::fromBytes({data, data + size}, &why);
    if (!prepared) {
        require(!why.empty());
        return 0;
    }
    require(prepared->width() > 0 && prepared->height() > 0);
    while (!prepared->isComplete()) {
        if (!prepared->decodeSome(kPixelsPerSlice)) {
            require(!prepared->error().empty());
            require(!prepared->takePixels());
            return 0;
        }
    }
    require(prepared->takePixels() != nullptr);
    require(prepared->takePixels() == nullptr);
    return 0;
}
