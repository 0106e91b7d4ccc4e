/*
 * Turns short texts into numbers, flags, colours, vectors and anchors, without reporting errors.
 * The richer parsers build on the simple ones: a hex colour is read as one 32-bit number and then
 * cut into channels, and an anchor that matches no name falls back to the vector parser. Comma
 * lists are split first and their pieces read by decimal.
 */
#include "game/data/StageUtils.h"

#include "game/data/StandardUtils.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace StageUtils {

namespace {

// The anchor's y grows upward, so top is 1 and bottom is 0.
struct NamedAnchor {
    const char* name;
    pe::Vec2 anchor;
};

constexpr std::array<NamedAnchor, 9> kNamedAnchors{{
    {"center", {0.5f, 0.5f}},
    {"center-left", {0.0f, 0.5f}},
    {"center-right", {1.0f, 0.5f}},
    {"bottom-center", {0.5f, 0.0f}},
    {"bottom-left", {0.0f, 0.0f}},
    {"bottom-right", {1.0f, 0.0f}},
    {"top-center", {0.5f, 1.0f}},
    {"top-left", {0.0f, 1.0f}},
    {"top-right", {1.0f, 1.0f}},
}};

// C strtod rules: leading blanks skipped, an unreadable piece is 0.
float decimal(const std::string& piece)
{
    return static_cast<float>(std::strtod(piece.c_str(), nullptr));
}

} // namespace

int intFromString(const std::string& text)
{
    // Read as 64 bits and clamped afterwards: "3000000000" gives 2147483647. strtoll itself
    // saturates at the 64-bit limits, so longer numbers clamp the same way.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

std::uint32_t uintFromString(const std::string& text)
{
    // strtoul on a 32-bit unsigned: a negative number is negated in the
    // unsigned type, a magnitude beyond 32 bits gives the largest value.
    constexpr long long kLargest = std::numeric_limits<std::uint32_t>::max();
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > kLargest || value < -kLargest) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    // The cast wraps modulo 2^32, so "-4294967295" gives 1.
    return static_cast<std::uint32_t>(value);
}

float floatFromString(const std::string& text)
{
    return decimal(text);
}

bool boolFromString(const std::string& text)
{
    // The match is exact: "False", "0.0" and " 0" all count as true.
    return !(text.empty() || text == "0" || text == "false");
}

pe::Color4B Color4BFromUint(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

std::uint32_t uintFromHexString(const std::string& text)
{
    std::istringstream stream(!text.empty() && text.front() == '#' ? text.substr(1) : text);
    // 32 bits wide on every platform we build for; a failed read leaves 0,
    // an overflowing one the largest value, as the stream defines.
    unsigned int value = 0;
    stream >> std::hex >> value;
    return static_cast<std::uint32_t>(value);
}

pe::Color4B Color4BFromHexString(const std::string& text)
{
    // "FF8000" reads as 0x00FF8000, which gives red 0, green 255, blue 128, alpha 0.
    return Color4BFromUint(uintFromHexString(text));
}

std::vector<float> floatsFromString(const std::string& text)
{
    std::vector<std::string> pieces;
    StandardUtils::split(text, ',', pieces);
    std::vector<float> numbers;
    numbers.reserve(pieces.size());
    for (const std::string& piece : pieces) {
        numbers.push_back(decimal(piece));
    }
    return numbers;
}

pe::Vec2 vec2FromString(const std::string& text)
{
    std::vector<std::string> pieces;
    StandardUtils::split(text, ',', pieces);
    // A lone number does not fill one half: "5" gives (0, 0), not (5, 0).
    if (pieces.size() < 2) {
        return {};
    }
    return {decimal(pieces[0]), decimal(pieces[1])};
}

pe::Vec2 anchorFromString(const std::string& text)
{
    // Names are tried first because they hold no comma and would read as (0, 0). A misspelled name
    // does just that, landing on the same point as "bottom-left".
    for (const NamedAnchor& named : kNamedAnchors) {
        if (StandardUtils::caseInsensitiveStringCompare(text, named.name)) {
            return named.anchor;
        }
    }
    return vec2FromString(text);
}

} // namespace StageUtils
