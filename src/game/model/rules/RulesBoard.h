#pragma once

#include "game/model/rules/RulesLevel.h"

#include <vector>

// One position of a level: where every coin stands. Moves follow the board's
// drag rules: the picked coin's lines vanish, the other coins' lines grow into
// the cells it freed, and the coin may land on any other cell left empty.
class RulesBoard {
public:
    // The level's start position. The level must outlive the board.
    explicit RulesBoard(const RulesLevel& level);

    const RulesLevel& level() const { return *m_level; }
    const Occupancy& occupancy() const { return m_occupancy; }
    int coinCell(int coin) const { return m_coinCells[static_cast<std::size_t>(coin)]; }

    // Cells holding a coin, real or powered.
    CellSet filledCells() const { return m_level->filledCells(m_occupancy); }
    // Cells holding a powered coin only (no real coin stands there).
    CellSet poweredCells() const;
    // Every cell holds a coin, real or powered.
    bool isSolved() const { return filledCells() == m_level->allCells(); }

    // Cells the coin may be dropped on in one move; empty for a force-turn
    // coin or an index that names no coin.
    CellSet dropTargets(int coin) const;
    // Makes the move when it is legal; false (and nothing changed) otherwise.
    bool move(int coin, int cell);
    // Applies hint steps (coin `value` to cell (x, y)) in order; false at the
    // first step that is not a legal move, leaving the moves before it made.
    bool play(const std::vector<GridData_>& steps);

private:
    const RulesLevel* m_level;
    Occupancy m_occupancy;
    std::vector<int> m_coinCells;
};
