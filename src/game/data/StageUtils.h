#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// Parsers for the value texts of theme files and node descriptions. They keep
// no state and report nothing: text that does not parse gives the kind's
// default (0, transparent black, the origin).
namespace StageUtils {

// Leading decimal integer (C atoi rules: blanks skipped, optional sign, stops
// at the first non-digit); 0 when none. Out-of-range values saturate.
int intFromString(const std::string& text);
// Leading decimal integer read as unsigned 32-bit (C strtoul rules: "-7" is
// 2^32 - 7); 0 when none. Magnitudes beyond 32 bits give the largest value.
std::uint32_t uintFromString(const std::string& text);
// Leading decimal number (C atof rules); 0 when none.
float floatFromString(const std::string& text);
// False for the empty text, "0" and "false"; true for any other text.
bool boolFromString(const std::string& text);

// Red from bits 31..24, green 23..16, blue 15..8, alpha 7..0.
pe::Color4B Color4BFromUint(std::uint32_t value);

// Drops one leading "#", then reads a hexadecimal number the way an input
// stream in hexadecimal mode does (blanks skipped, optional "0x", stops at the
// first non-digit). 0 when nothing is readable.
std::uint32_t uintFromHexString(const std::string& text);

// RRGGBBAA, optionally after "#". Six digits are the number 00RRGGBB: red 0,
// and the pairs land one channel to the right.
pe::Color4B Color4BFromHexString(const std::string& text);

// Every ","-separated piece as a decimal number (0 when unreadable); a
// trailing comma adds no element.
std::vector<float> floatsFromString(const std::string& text);

// "x,y" (further pieces ignored); (0, 0) with fewer than two pieces. Sizes are
// written the same way, as "width,height".
pe::Vec2 vec2FromString(const std::string& text);

// A named anchor ("center", "top-left", ... in any ASCII case) or "x,y" as
// fractions of the node's size.
pe::Vec2 anchorFromString(const std::string& text);

} // namespace StageUtils
