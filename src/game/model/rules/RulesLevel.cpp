/*
 * Checks a level record and turns it into numbered cells, neighbour links, coins and groups, then
 * works out from these which cells a position fills. Creation runs in a fixed order: size and
 * type, cells, neighbours, coins, because each stage looks up what the one before it built. The
 * first broken rule stops it with a reason and no level. After that the object is only read, and
 * changing positions are passed in as occupancies.
 */
#include "game/model/rules/RulesLevel.h"

#include "game/model/NeighbourTable.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kHexBoard = 1;
constexpr std::uint32_t kOrdinaryCoin = 0;
constexpr std::uint32_t kForceTurnCoin = 2;

// The format receives two numbers in every case; messages with only one placeholder pass 0 as the
// second, which printf-style formatting ignores. Text beyond the buffer is cut off.
std::string describe(const char* format, int a, int b)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The reason is optional: a caller that passes null gets only the refusal.
bool fail(std::string* error, std::string reason)
{
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return false;
}

} // namespace

// On false the outputs are left untouched, so they must not be used then.
bool RulesLevel::neighbourPosition(std::uint32_t boardType, int rows, int x, int y, std::uint32_t bit, int* nx, int* ny)
{
    const std::optional<std::pair<int, int>> next = NeighbourTable::next(boardType == kHexBoard, rows, x, y, bit);
    if (!next) {
        return false;
    }
    *nx = next->first;
    *ny = next->second;
    return true;
}

std::optional<RulesLevel> RulesLevel::create(const _Level_Data_& level, std::string* error)
{
    RulesLevel rules;
    // The board truncates the record's size to whole cells.
    rules.m_columns = static_cast<int>(level.size.width);
    rules.m_rows = static_cast<int>(level.size.height);
    rules.m_boardType = level.type;
    // The limits are tested on the size before truncation, so a width of 10.5 is refused although
    // it would be cut to 10.
    if (level.size.width < 0 || level.size.height < 0 || level.size.width > BoardLimits::kMaxColumns
        || level.size.height > BoardLimits::kMaxRows) {
        fail(error, describe("board %d x %d is larger than 10 x 12", rules.m_columns, rules.m_rows));
        return std::nullopt;
    }
    // Also catches a fractional size such as 0.5, which passes the limits but truncates to zero.
    if (rules.m_columns == 0 || rules.m_rows == 0) {
        fail(error, "the board has no columns or no rows");
        return std::nullopt;
    }
    if (level.type > kHexBoard) {
        fail(error, describe("board type %d is neither square (0) nor hexagonal (1)", static_cast<int>(level.type), 0));
        return std::nullopt;
    }

    // -1 marks a hole, so places that no listed cell fills later answer as holes.
    rules.m_cellIndex.fill(-1);
    for (const GridData_& cell : level.cells) {
        if (cell.x < 0 || cell.y < 0 || cell.x >= rules.m_columns || cell.y >= rules.m_rows) {
            fail(error, describe("cell (%d, %d) lies outside the board", cell.x, cell.y));
            return std::nullopt;
        }
        // Rows are always kMaxColumns apart, whatever the level's own width, and cellAt must use
        // the same formula. With 10 columns, (3, 2) is at 2 * 10 + 3 = 23.
        int& slot = rules.m_cellIndex[static_cast<std::size_t>(cell.y * BoardLimits::kMaxColumns + cell.x)];
        if (slot != -1) {
            fail(error, describe("cell (%d, %d) is listed twice", cell.x, cell.y));
            return std::nullopt;
        }
        // The number is the count of cells so far, which gives the cells 0, 1, 2 and so on in
        // record order; writing through the reference also fills the index.
        slot = static_cast<int>(rules.m_cellPositions.size());
        rules.m_cellPositions.push_back({cell.x, cell.y, 0});
        rules.m_allCells.add(slot);
    }
    if (rules.m_cellPositions.empty()) {
        fail(error, "the level has no cells");
        return std::nullopt;
    }

    // Runs only after all cells are numbered, since a link to a cell not yet listed would come out
    // as a hole. Neighbours off the board become -1 through cellAt.
    for (const GridData_& cell : rules.m_cellPositions) {
        std::array<int, kDirections> next{};
        for (int d = 0; d < kDirections; ++d) {
            int nx = 0;
            int ny = 0;
            next[static_cast<std::size_t>(d)] =
                neighbourPosition(rules.m_boardType, rules.m_rows, cell.x, cell.y, 1U << d, &nx, &ny)
                    ? rules.cellAt(nx, ny)
                    : -1;
        }
        rules.m_neighbours.push_back(next);
    }

    Occupancy taken;
    taken.fill(kNoCoin);
    for (std::size_t i = 0; i < level.coins.size(); ++i) {
        const _Coin_Data_& data = level.coins[i];
        const int number = static_cast<int>(i);
        if (data.type != kOrdinaryCoin && data.type != kForceTurnCoin) {
            fail(error, describe("coin %d has kind %d; levels hold ordinary (0) and force-turn (2) coins", number,
                                 static_cast<int>(data.type)));
            return std::nullopt;
        }
        // The coordinates are unsigned, so they are compared with the limits before the casts to
        // int; a huge value could otherwise turn negative. cellAt then applies the level's own,
        // possibly smaller, size.
        const int cell = data.gridX < static_cast<std::uint32_t>(BoardLimits::kMaxColumns)
                                 && data.gridY < static_cast<std::uint32_t>(BoardLimits::kMaxRows)
                             ? rules.cellAt(static_cast<int>(data.gridX), static_cast<int>(data.gridY))
                             : -1;
        if (cell < 0) {
            fail(error, describe("coin %d stands on no cell", number, 0));
            return std::nullopt;
        }
        if (taken[static_cast<std::size_t>(cell)] != kNoCoin) {
            fail(error,
                 describe("coins %d and %d stand on the same cell", taken[static_cast<std::size_t>(cell)], number));
            return std::nullopt;
        }
        // One coin per cell and at most 120 cells keep the coin number at 119 or less, which fits
        // the 8-bit entry.
        taken[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(number);
        Coin coin;
        coin.kind = data.type == kForceTurnCoin ? CoinKind::ForceTurn : CoinKind::Movable;
        // Only the eight direction bits are kept, so coins that differ in higher bits alone fall
        // into the same group.
        coin.mask = data.direction & 0xFFU;
        coin.startCell = cell;
        rules.m_coins.push_back(coin);
        if (coin.kind == CoinKind::Movable) {
            ++rules.m_movableCount;
            auto group = rules.m_groups.begin();
            // Groups are ordered by the first coin that has their mask. If movable coins 0 and 2
            // have mask 5 and coin 1 has mask 1, the groups are {0, 2} and {1}. Force-turn coins
            // join none.
            while (group != rules.m_groups.end() && group->mask != coin.mask) {
                ++group;
            }
            if (group == rules.m_groups.end()) {
                rules.m_groups.push_back({coin.mask, {}});
                // Adding to the vector may move its elements, so the iterator is taken again.
                group = rules.m_groups.end() - 1;
            }
            group->coins.push_back(number);
        }
    }
    return rules;
}

int RulesLevel::cellAt(int x, int y) const
{
    // Without this test an x past the row's end would read an entry belonging to the next row.
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows) {
        return -1;
    }
    return m_cellIndex[static_cast<std::size_t>(y * BoardLimits::kMaxColumns + x)];
}

Occupancy RulesLevel::startOccupancy() const
{
    Occupancy occupancy;
    occupancy.fill(kNoCoin);
    for (std::size_t i = 0; i < m_coins.size(); ++i) {
        occupancy[static_cast<std::size_t>(m_coins[i].startCell)] = static_cast<std::int8_t>(i);
    }
    return occupancy;
}

// Works through a list of powering coins that grows while it is read. In a row of four cells with
// a movable coin on the first and a force-turn coin on the third, both pointing right, the first
// line fills the second cell and triggers the third, whose own line fills the fourth. Without the
// movable coin only the third cell is filled.
CellSet RulesLevel::filledCells(const Occupancy& occupancy, bool forceTurnAlwaysOn) const
{
    CellSet filled;
    CellSet triggered;
    // Cells whose coin powers, in the order they start; each cell enters at
    // most once, so the list never outgrows the board.
    std::array<int, CellSet::kCapacity> sources{};
    int sourceCount = 0;
    const int cells = cellCount();
    for (int cell = 0; cell < cells; ++cell) {
        const std::int8_t occupant = occupancy[static_cast<std::size_t>(cell)];
        if (occupant == kNoCoin) {
            continue;
        }
        // A force-turn coin fills its own cell even when nothing triggers it.
        filled.add(cell);
        if (m_coins[static_cast<std::size_t>(occupant)].kind == CoinKind::Movable || forceTurnAlwaysOn) {
            sources[static_cast<std::size_t>(sourceCount++)] = cell;
            // With forceTurnAlwaysOn, marking the coin here stops a line that reaches it from
            // listing it a second time.
            triggered.add(cell);
        }
    }
    // sourceCount is read anew on each pass, which is how coins triggered during the loop get
    // their turn.
    for (int s = 0; s < sourceCount; ++s) {
        const int from = sources[static_cast<std::size_t>(s)];
        const std::uint32_t mask = m_coins[static_cast<std::size_t>(occupancy[static_cast<std::size_t>(from)])].mask;
        for (int d = 0; d < kDirections; ++d) {
            if ((mask & (1U << d)) == 0) {
                continue;
            }
            // Only real coins stop a line; cells filled by another line are passed through, so
            // crossing lines do not block each other.
            for (int cell = neighbour(from, d); cell >= 0; cell = neighbour(cell, d)) {
                const std::int8_t occupant = occupancy[static_cast<std::size_t>(cell)];
                if (occupant == kNoCoin) {
                    filled.add(cell);
                    continue;
                }
                if (m_coins[static_cast<std::size_t>(occupant)].kind == CoinKind::ForceTurn
                    && !triggered.contains(cell)) {
                    triggered.add(cell);
                    sources[static_cast<std::size_t>(sourceCount++)] = cell;
                }
                // Reached for a coin of either kind, so a line never goes on behind a coin, even
                // one that was triggered earlier.
                break;
            }
        }
    }
    return filled;
}
