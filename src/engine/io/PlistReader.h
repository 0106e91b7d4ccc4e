#pragma once

#include "engine/base/Value.h"

#include <cstddef>
#include <string_view>

namespace pe {

// Reads XML property lists (version 1.0: dict, array, string, integer, real,
// true, false, date, data) into Values. Every scalar keeps its text as
// written: integers, reals and dates as their text, booleans as "true" or
// "false", data as its decoded bytes.
//
// Anything that is not a well-formed property list (not XML, a root other
// than <plist>, unknown elements, a truncated file, containers nested deeper
// than kMaxDepth, a file larger than kMaxBytes) gives a null Value and one log
// line naming the source and the fault.
class PlistReader {
public:
    // The file is found through FileUtils (search paths, or an absolute path).
    [[nodiscard]] static Value readFile(std::string_view name);
    // sourceName only labels log lines.
    static Value readBuffer(std::string_view xml, std::string_view sourceName = "<buffer>");

    static constexpr std::size_t kMaxBytes = 32u * 1024u * 1024u;
    static constexpr int kMaxDepth = 256;
};

} // namespace pe
