/*
 * Turns a coin's direction mask into what is drawn for it: a named arrow, one of four looks, or
 * the angle of a single ray. The lookups depend only on their arguments and a constant table.
 */
#include "game/pieces/ArrowSet.h"

#include "game/data/LevelData.h"

#include <array>
#include <limits>

namespace {

constexpr std::array<ArrowSet, 11> kArrowTable{{
    {"Right", 0x04},
    {"RightUp", 0x05},
    {"All", 0x55},
    {"Horz", 0x44},
    {"Vert", 0x11},
    {"Left", 0x40},
    {"Down", 0x10},
    {"Up", 0x01},
    {"RightDown", 0x14},
    {"LeftDown", 0x50},
    {"LeftUp", 0x41},
}};

// Coin look indices.
constexpr int kLookRight = 0;
constexpr int kLookDown = 1;
constexpr int kLookLeft = 2;
constexpr int kLookOther = 3;

} // namespace

const ArrowSet* ArrowSet::find(std::uint32_t mask)
{
    // The match is on the whole mask, so 0x05 gives RightUp and not Right or Up; a mask with a
    // diagonal bit has no entry and ends in null.
    for (const ArrowSet& entry : kArrowTable) {
        if (entry.mask == mask)
            return &entry;
    }
    return nullptr;
}

int ArrowSet::presentIndex(std::uint32_t mask)
{
    // Both masks include the right bit 0x04, so testing them later would give them the right look.
    if (mask == 0x44 || mask == 0x05)
        return kLookOther;
    if (mask & DIRECTION_R)
        return kLookRight;
    if (mask & DIRECTION_D)
        return kLookDown;
    if (mask & DIRECTION_L)
        return kLookLeft;
    return kLookOther;
}

float ArrowSet::directionAngle(std::uint32_t bit, bool hexBoard, float upRightDegrees)
{
    // With upRightDegrees 60 a hexagonal board gives 60, -60, -120 and 120 for UR, DR, DL and UL;
    // a square board ignores the argument.
    const float diagonal = hexBoard ? upRightDegrees : kSquareDiagonalDegrees;
    switch (bit) {
    case DIRECTION_U:
        return hexBoard ? std::numeric_limits<float>::quiet_NaN() : 90.0f;
    case DIRECTION_UR:
        return diagonal;
    case DIRECTION_R:
        return 0.0f;
    case DIRECTION_DR:
        return -diagonal;
    case DIRECTION_D:
        return hexBoard ? std::numeric_limits<float>::quiet_NaN() : -90.0f;
    case DIRECTION_DL:
        return diagonal - 180.0f;
    case DIRECTION_L:
        return 180.0f;
    case DIRECTION_UL:
        return 180.0f - diagonal;
    default:
        // Combined masks land here too, so callers pass one bit at a time.
        return std::numeric_limits<float>::quiet_NaN();
    }
}
