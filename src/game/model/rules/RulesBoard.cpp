/*
 * Holds a position in two matching forms, the coin on each cell and the cell of each coin, and
 * checks every move against the lines that remain once the moving coin is lifted.
 */
#include "game/model/rules/RulesBoard.h"

RulesBoard::RulesBoard(const RulesLevel& level) : m_level(&level), m_occupancy(level.startOccupancy())
{
    for (int i = 0; i < level.coinCount(); ++i) {
        m_coinCells.push_back(level.coin(i).startCell);
    }
}

CellSet RulesBoard::poweredCells() const
{
    CellSet coins;
    for (int cell : m_coinCells) {
        coins.add(cell);
    }
    return filledCells().minus(coins);
}

CellSet RulesBoard::dropTargets(int coin) const
{
    if (coin < 0 || coin >= m_level->coinCount() || m_level->coin(coin).kind != RulesLevel::CoinKind::Movable) {
        return {};
    }
    const int from = coinCell(coin);
    // Lifting happens on a copy, so asking for targets never changes the position.
    Occupancy lifted = m_occupancy;
    lifted[static_cast<std::size_t>(from)] = kNoCoin;
    CellSet targets = m_level->allCells().minus(m_level->filledCells(lifted));
    // Dropping a coin back on its own cell is no move.
    targets.remove(from);
    return targets;
}

bool RulesBoard::move(int coin, int cell)
{
    // The range test comes first because a hole or a place off the board arrives as -1. A bad coin
    // index gives an empty target set and is refused too.
    if (cell < 0 || cell >= m_level->cellCount() || !dropTargets(coin).contains(cell)) {
        return false;
    }
    // The old cell must be cleared before m_coinCells gets the new one.
    m_occupancy[static_cast<std::size_t>(coinCell(coin))] = kNoCoin;
    m_occupancy[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(coin);
    m_coinCells[static_cast<std::size_t>(coin)] = cell;
    return true;
}

bool RulesBoard::play(const std::vector<GridData_>& steps)
{
    for (const GridData_& step : steps) {
        if (!move(step.value, m_level->cellAt(step.x, step.y))) {
            return false;
        }
    }
    return true;
}
