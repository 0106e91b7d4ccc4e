#pragma once

#include "engine/base/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace pe {

// Reads one JSON text (RFC 8259) into a Value: objects become dictionaries,
// arrays arrays, strings strings, numbers reals (integers written without a
// fraction or exponent become integers), true and false booleans, null the
// null Value. Used for the small one-line records outside tools hand us.
//
// Anything else (trailing text, a key given twice, a string that is not
// valid UTF-8, an unpaired surrogate escape, a number out of range,
// containers nested deeper than kMaxDepth) gives nullopt and, when error is
// given, one short phrase saying what and where ("at column 7: ...").
class JsonReader {
public:
    static std::optional<Value> parse(std::string_view text, std::string* error = nullptr);

    static constexpr int kMaxDepth = 64;
};

} // namespace pe
