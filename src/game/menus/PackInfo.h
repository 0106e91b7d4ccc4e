#pragma once

#include <cstdint>
#include <string>

// One pack (a chapter of consecutive levels) as the pack menu shows it.
struct _Pack_Info_ {
    // The pack's number in the pack list (from 1).
    std::int32_t packID = 0;
    std::uint32_t firstLevel = 0;
    std::uint32_t levelCount = 0;
    // A text key of the string tables; the banner shows its translation.
    std::string name;
    // Non-zero: the pack can be played.
    std::int32_t unlocked = 0;
    // How many of the pack's levels carry a stored rank.
    std::int32_t solvedLevels = 0;
    // The stars stored for the pack's levels, summed (at most 3 a level).
    std::int32_t stars = 0;
};
