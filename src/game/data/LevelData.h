#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <vector>

// Direction bits of a coin's powering directions. Rows grow downward.
enum : std::uint32_t {
    DIRECTION_NONE = 0,
    DIRECTION_U = 1,
    DIRECTION_UR = 2,
    DIRECTION_R = 4,
    DIRECTION_DR = 8,
    DIRECTION_D = 16,
    DIRECTION_DL = 32,
    DIRECTION_L = 64,
    DIRECTION_UL = 128,
};

// A grid position with one extra value: 0 for cells; for a hint step, the
// index of the coin to move.
struct GridData_ {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t value = 0;
};

// One coin of a level.
struct _Coin_Data_ {
    std::uint32_t type = 0;      // 0 ordinary, 2 force-turn; 0..3 accepted
    std::uint32_t direction = 0; // direction bits
    std::uint32_t auxX = 0;      // kept and copied, otherwise unused
    std::uint32_t auxY = 0;
    std::uint32_t gridX = 0; // start cell
    std::uint32_t gridY = 0;
};

// One reachable neighbour of the powering rule.
struct _Powering_Direction_Data_ {
    std::uint32_t direction = 0; // a single direction bit
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// One level; a value type.
struct _Level_Data_ {
    std::uint32_t id = 0;
    std::uint32_t type = 0;       // 0 square, 1 hexagonal
    pe::Size size;                // width = columns, height = rows
    std::vector<GridData_> cells; // in level-text order
    std::vector<_Coin_Data_> coins;
    std::vector<GridData_> hints; // move coin `value` to (x, y)
};
