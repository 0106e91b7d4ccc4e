#pragma once

#include "game/data/LevelData.h"

#include <string>
#include <vector>

namespace levels {

// Keys that are equal for levels that are the same under the board's
// symmetries and a shift: square boards turn by quarter turns and mirror
// (eight ways); hexagonal boards, whose rows stay rows, mirror left-right and
// top-bottom and turn half way (four ways). Hexagonal cells are placed at
// their true centres (every other row half a cell to the right, counted
// from the bottom), so a shift by one row is the same shape.
class LevelSymmetry {
public:
    // The board and its coins (kind, directions and start cell); hints and
    // the id do not count.
    static std::string puzzleKey(const _Level_Data_& level);
    // The board alone: the positions of its cells.
    static std::string boardKey(const _Level_Data_& level);
    // The board and its solved layout: the coins where `solution` (hint
    // steps: coin `value` to (x, y)) leaves them. Two levels with one key
    // are one puzzle started from other places.
    static std::string layoutKey(const _Level_Data_& level, const std::vector<GridData_>& solution);
    // The direction bits of `mask` after transform number `transform` of
    // the board type (0 is the identity).
    static std::uint32_t transformMask(std::uint32_t boardType, int transform, std::uint32_t mask);
    static int transformCount(std::uint32_t boardType);

private:
    static std::string key(const _Level_Data_& level, bool withCoins);
};

} // namespace levels
