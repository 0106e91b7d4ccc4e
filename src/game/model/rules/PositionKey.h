#pragma once

#include "game/model/rules/CellSet.h"

#include <cstdint>
#include <vector>

// A position given as the cells of each group of interchangeable coins, in a
// form the state table keys on: its hash, and a byte string of one cell
// number per coin (groups in order, cells ascending), the same for every
// arrangement of equal coins.
namespace PositionKey {

inline std::uint64_t mix(std::uint64_t value)
{
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    value ^= value >> 31;
    return value;
}

inline std::uint64_t hash(const std::vector<CellSet>& groupCells)
{
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL;
    for (const CellSet& cells : groupCells) {
        hash = mix(hash ^ cells.word(0));
        hash = mix(hash ^ cells.word(1));
    }
    return hash;
}

// Writes one byte per coin to key.
inline void write(const std::vector<CellSet>& groupCells, std::uint8_t* key)
{
    for (const CellSet& cells : groupCells) {
        cells.forEach([&](int cell) { *key++ = static_cast<std::uint8_t>(cell); });
    }
}

} // namespace PositionKey
