#pragma once

#include <string>

// Building blocks for one-line JSON records.
namespace JsonText {

// text as a JSON string literal, quotes included. Control characters, quotes
// and backslashes are escaped; bytes that are not valid UTF-8 become U+FFFD so
// the result is always valid JSON.
std::string quoted(const std::string& text);

} // namespace JsonText
