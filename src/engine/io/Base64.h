#pragma once

#include <string>
#include <string_view>

namespace pe {

// Standard base64 (RFC 4648 alphabet, "=" padding), as property-list <data> uses.
class Base64 {
public:
    static std::string encode(std::string_view bytes);
    // Whitespace anywhere is skipped; false on any other character outside
    // the alphabet, on misplaced padding or on a dangling final character.
    [[nodiscard]] static bool decode(std::string_view text, std::string& out);
};

} // namespace pe
