/*
 * Turns text into colours, numbers, vectors and anchors without reporting errors: unreadable input
 * becomes zero or a default value. Colours pass from hex text through a 32-bit number to four
 * bytes, while vectors and anchors share the comma splitting and decimal.
 */
#include "game/ui/StageUtils.h"

#include <array>
#include <cstdlib>
#include <sstream>

#include "game/data/StandardUtils.h"

namespace StageUtils {

namespace {

struct NamedAnchor {
    const char* name;
    pe::Vec2 anchor;
};

// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. The array's
// size must match its rows, as a surplus entry would have a null name.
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
    // Text after the number is ignored, so "12px" gives 12.
    return static_cast<float>(std::strtod(piece.c_str(), nullptr));
}

} // namespace

pe::Color4B Color4BFromUint(std::uint32_t value)
{
    // Red is the highest byte and alpha the lowest; each cast keeps the low eight bits. 0xFF8000C8
    // gives (255, 128, 0, 200).
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

std::uint32_t uintFromHexString(const std::string& text)
{
    std::istringstream stream(!text.empty() && text.front() == '#' ? text.substr(1) : text);
    // 32 bits wide on every platform we build for; a failed read leaves 0,
    // an overflowing one the largest value, as the stream defines.
    unsigned int value = 0;
    // Digits fill the number from its low end, so a colour needs all eight: "#FF8000" is
    // 0x00FF8000, which Color4BFromUint splits into (0, 255, 128, 0).
    stream >> std::hex >> value;
    return static_cast<std::uint32_t>(value);
}

pe::Color4B Color4BFromHexString(const std::string& text)
{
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
    // A vector needs two pieces; pieces after the second are ignored.
    if (pieces.size() < 2) {
        return {};
    }
    return {decimal(pieces[0]), decimal(pieces[1])};
}

pe::Vec2 anchorFromString(const std::string& text)
{
    for (const NamedAnchor& named : kNamedAnchors) {
        if (StandardUtils::caseInsensitiveStringCompare(text, named.name)) {
            return named.anchor;
        }
    }
    // Text that matches no name is read as numbers, so "0.5,1" works as an anchor too.
    return vec2FromString(text);
}

} // namespace StageUtils
