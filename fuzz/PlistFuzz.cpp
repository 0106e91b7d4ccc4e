// libFuzzer target for the property-list reader: any input must come back as
// a null Value or a tree, never a crash, a hang or unbounded memory. A tree
// that the writer accepts must read back equal to itself.

#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every malformed input logs a line; keep the fuzzer's output readable.
    static const bool silenced = (pe::setLogSink([](const std::string&) {}), true);
    (void)silenced;

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const pe::Value value = pe::PlistReader::readBuffer(input, "fuzz input");
    if (value.isNull()) {
        return 0;
    }
    std::string xml;
    if (pe::PlistWriter::toXml(value, xml) && !(pe::PlistReader::readBuffer(xml, "rewritten") == value)) {
        std::abort();
    }
    return 0;
}
