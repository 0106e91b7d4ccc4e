#pragma once

#include "engine/base/Value.h"

#include <string>
#include <string_view>

namespace pe {

// Writes Values as XML property lists (version 1.0, UTF-8, tab-indented)
// that other property-list readers accept and PlistReader reads back equal,
// except for the spelling of numbers: numbers the reader took in a form other readers differ on (blanks, a '+',
// leading zeros, underscores between digits, a signed hexadecimal integer)
// are written in a plain form of the same value ("<integer>+5</integer>"
// becomes "<integer>5</integer>").
//
// Refused, with a log line naming the fault: a null root; text that is not
// valid UTF-8 or holds characters XML 1.0 cannot carry (control characters
// other than tab, line feed and carriage return); integer, real or date
// scalars whose text is not a number or an ISO 8601 "YYYY-MM-DDTHH:MM:SSZ"
// date; a null inside an array. Null dictionary entries are left out, as a
// missing key reads as null anyway. A carriage return is written as a
// character reference so that it survives end-of-line normalisation.
class PlistWriter {
public:
    [[nodiscard]] static bool toXml(const Value& root, std::string& out);
    // Writes atomically through FileUtils (a relative path is below the
    // writable directory). False when the value is refused or the write fails.
    [[nodiscard]] static bool writeFile(const Value& root, std::string_view path);
    // The same, handed to the writer thread (FileUtils::saveStringToFile):
    // false only when root cannot be written as XML; a failed write is
    // reported later by the writer.
    [[nodiscard]] static bool saveFile(const Value& root, std::string_view path);
};

} // namespace pe
