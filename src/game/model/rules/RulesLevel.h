#pragma once

#include "game/data/BoardLimits.h"
#include "game/data/LevelData.h"
#include "game/model/rules/CellSet.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Which coin stands on each cell: the coin's index in the level's coin list,
// or kNoCoin.
using Occupancy = std::array<std::int8_t, CellSet::kCapacity>;
inline constexpr std::int8_t kNoCoin = -1;

// The fixed part of a level as the rules see it, free of any drawing: the
// cells with their neighbours along each direction, and the coins with their
// kinds, masks and start cells. Cells are numbered in the order of the level
// record; a coin index is its position in the record's coin list, so hint
// steps name coins as the board does.
class RulesLevel {
public:
    static constexpr int kDirections = 8; // direction index i is the bit 1 << i

    enum class CoinKind {
        Movable,
        ForceTurn
    };

    struct Coin {
        CoinKind kind = CoinKind::Movable;
        std::uint32_t mask = 0; // direction bits
        int startCell = 0;
    };

    // Coins that move and share one mask are interchangeable for the rules;
    // the solver works on such groups.
    struct Group {
        std::uint32_t mask = 0;
        std::vector<int> coins; // coin indices, ascending
    };

    // Builds the rules view of a level record. Records the board cannot hold
    // (larger than 10 x 12, unknown board type, cells outside the board or
    // listed twice, coins off the cells or sharing one, coin kinds other than
    // ordinary and force-turn) give nothing and a reason in `error`.
    static std::optional<RulesLevel> create(const _Level_Data_& level, std::string* error);

    // The neighbour of (x, y) along one direction bit on a board of the given
    // type and row count, or false when the bit has none there (U and D on a
    // hexagonal board). The result may lie outside the board.
    static bool neighbourPosition(std::uint32_t boardType, int rows, int x, int y, std::uint32_t bit, int* nx, int* ny);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    std::uint32_t boardType() const { return m_boardType; }
    bool isHexBoard() const { return m_boardType == 1; }

    int cellCount() const { return static_cast<int>(m_cellPositions.size()); }
    const GridData_& cellPosition(int cell) const { return m_cellPositions[static_cast<std::size_t>(cell)]; }
    // The cell at (x, y), or -1 for a hole or a position off the board.
    int cellAt(int x, int y) const;
    // The next cell from `cell` along direction index `direction`, or -1 when
    // the edge or a hole stops the way.
    int neighbour(int cell, int direction) const
    {
        return m_neighbours[static_cast<std::size_t>(cell)][static_cast<std::size_t>(direction)];
    }
    const CellSet& allCells() const { return m_allCells; }

    int coinCount() const { return static_cast<int>(m_coins.size()); }
    const Coin& coin(int index) const { return m_coins[static_cast<std::size_t>(index)]; }
    const std::vector<Group>& groups() const { return m_groups; }
    int movableCount() const { return m_movableCount; }
    Occupancy startOccupancy() const;

    // Cells holding a coin, real or powered, for the coins standing as in
    // `occupancy`. Every placed movable coin powers along its mask through
    // empty and powered cells until the edge, a hole or a coin; a line that
    // reaches a force-turn coin ends there and triggers it, once, and the
    // triggered coin powers along its own mask. Triggering once per coin is
    // what keeps two force-turn coins that reach each other from looping.
    // With `forceTurnAlwaysOn` every force-turn coin powers whether reached
    // or not: an upper bound used when searching for solved positions.
    CellSet filledCells(const Occupancy& occupancy, bool forceTurnAlwaysOn = false) const;

private:
    RulesLevel() = default;

    int m_columns = 0;
    int m_rows = 0;
    std::uint32_t m_boardType = 0;
    std::vector<GridData_> m_cellPositions;
    std::vector<std::array<int, kDirections>> m_neighbours;
    std::array<int, BoardLimits::kMaxColumns * BoardLimits::kMaxRows> m_cellIndex{};
    CellSet m_allCells;
    std::vector<Coin> m_coins;
    std::vector<Group> m_groups;
    int m_movableCount = 0;
};
