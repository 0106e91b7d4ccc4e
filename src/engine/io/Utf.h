#pragma once

#include <string>
#include <string_view>

namespace pe {

// UTF-8 <-> UTF-16 conversion. Both report invalid input by returning false:
// for UTF-8, bytes that do not form a shortest-form sequence of a scalar
// value (overlong forms, surrogates, values above U+10FFFF, truncated
// sequences); for UTF-16, unpaired surrogates. out then holds the units
// converted before the first fault.
bool utf8ToUtf16(std::string_view utf8, std::u16string& out);
bool utf16ToUtf8(std::u16string_view utf16, std::string& out);

// True when text is valid UTF-8 in the sense above.
bool isValidUtf8(std::string_view text);

} // namespace pe
