#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace levels {

// The levels the generator makes by number: a daily puzzle or an endless
// level, as one line of level source text with its hints and a newline.
// The same number gives the same bytes in every build (the native game, the
// level tool, the browser's generator worker).
class GeneratedLine {
public:
    // Nothing for an id of neither kind, or when stop (may be null) is set
    // while the generator works.
    [[nodiscard]] static std::optional<std::string> make(std::uint32_t id, const std::atomic<bool>* stop);
};

} // namespace levels
