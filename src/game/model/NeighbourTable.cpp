#include "game/model/NeighbourTable.h"

#include "game/data/LevelData.h"

namespace {

using Step = NeighbourTable::Step;

constexpr Step kSquareSteps[] = {
    {DIRECTION_U, 0, -1}, {DIRECTION_UR, 1, -1}, {DIRECTION_R, 1, 0},  {DIRECTION_DR, 1, 1},
    {DIRECTION_D, 0, 1},  {DIRECTION_DL, -1, 1}, {DIRECTION_L, -1, 0}, {DIRECTION_UL, -1, -1},
};

// Indexed by s: s = 1 for the rows shifted half a cell to the right (those
// whose parity is the row count's), s = 0 for the others.
constexpr Step kHexSteps[2][6] = {
    {{DIRECTION_UR, 0, -1},
     {DIRECTION_R, 1, 0},
     {DIRECTION_DR, 0, 1},
     {DIRECTION_DL, -1, 1},
     {DIRECTION_L, -1, 0},
     {DIRECTION_UL, -1, -1}},
    {{DIRECTION_UR, 1, -1},
     {DIRECTION_R, 1, 0},
     {DIRECTION_DR, 1, 1},
     {DIRECTION_DL, 0, 1},
     {DIRECTION_L, -1, 0},
     {DIRECTION_UL, 0, -1}},
};

int parity(int n)
{
    return ((n % 2) + 2) % 2;
}

} // namespace

std::span<const NeighbourTable::Step> NeighbourTable::stepsFrom(bool hexBoard, int rows, int y)
{
    if (!hexBoard) {
        return kSquareSteps;
    }
    return kHexSteps[parity(y) == parity(rows) ? 1 : 0];
}

std::optional<std::pair<int, int>> NeighbourTable::next(bool hexBoard, int rows, int x, int y, std::uint32_t direction)
{
    for (const Step& step : stepsFrom(hexBoard, rows, y)) {
        if (step.direction == direction) {
            return std::pair{x + step.dx, y + step.dy};
        }
    }
    return std::nullopt;
}
