/*
 * Holds one level record and applies each edit to it only after checking that the result still
 * fits the rules in the header. The cell list is kept sorted by row and then column, because
 * cellIndex() finds cells by binary search and isCell(), placeCoin(), moveCoin() and resize()
 * build on that. Coins are addressed by their index in the record's list, so removing one shifts
 * the indices after it. Edits finish in changed(), while setLevel() raises the revision itself.
 */
#include "game/editor/EditorLevel.h"

#include "game/data/BoardLimits.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Orders by y first, then x: (4, 0) comes before (0, 1). Sorting, searching and inserting must all
// use this same order.
bool rowMajor(const GridData_& a, const GridData_& b)
{
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

} // namespace

EditorLevel::EditorLevel()
{
    m_level.type = kSquare;
    m_level.size = pe::Size{static_cast<float>(kStartColumns), static_cast<float>(kStartRows)};
    for (int y = 0; y < kStartRows; ++y)
        for (int x = 0; x < kStartColumns; ++x)
            m_level.cells.push_back(GridData_{x, y, 0});
}

// Checks the whole record before assigning anything, so a refusal leaves the present level as it
// was.
bool EditorLevel::setLevel(const _Level_Data_& level)
{
    if (level.type != kSquare && level.type != kHexagonal)
        return false;
    const int columns = static_cast<int>(level.size.width);
    const int rows = static_cast<int>(level.size.height);
    if (columns < 1 || rows < 1 || columns > BoardLimits::kMaxColumns || rows > BoardLimits::kMaxRows)
        return false;
    // Collects the listed positions; emplace() reports a position already present, which refuses a
    // record that lists one cell twice.
    std::set<std::pair<int, int>> cells;
    for (const GridData_& cell : level.cells) {
        if (cell.x < 0 || cell.y < 0 || cell.x >= columns || cell.y >= rows || !cells.emplace(cell.x, cell.y).second)
            return false;
    }
    // Positions already holding a coin. A coin must stand on a listed cell, and a second coin on
    // the same one refuses the record.
    std::set<std::pair<int, int>> taken;
    for (const _Coin_Data_& coin : level.coins) {
        const std::pair<int, int> at{static_cast<int>(coin.gridX), static_cast<int>(coin.gridY)};
        if ((coin.type != kOrdinaryCoin && coin.type != kForceTurnCoin) || !cells.count(at) || !taken.insert(at).second)
            return false;
    }
    m_level = level;
    std::sort(m_level.cells.begin(), m_level.cells.end(), rowMajor);
    // A hexagonal board has no U or D neighbour: those bits would power nowhere.
    for (_Coin_Data_& coin : m_level.coins)
        coin.direction &= allowedDirections();
    // Counted here and not through changed(), which would clear the hints that came with the
    // record.
    ++m_revision;
    return true;
}

std::uint32_t EditorLevel::allowedDirections() const
{
    return m_level.type == kHexagonal ? kHexDirections : kSquareDirections;
}

bool EditorLevel::setBoardType(std::uint32_t type)
{
    if ((type != kSquare && type != kHexagonal) || type == m_level.type)
        return false;
    // The type is set first because allowedDirections() reads it. Bits dropped on the way to
    // hexagonal do not come back when the board turns square again.
    m_level.type = type;
    for (_Coin_Data_& coin : m_level.coins)
        coin.direction &= allowedDirections();
    changed();
    return true;
}

bool EditorLevel::resize(int columns, int rows)
{
    if (columns < 1 || rows < 1 || columns > BoardLimits::kMaxColumns || rows > BoardLimits::kMaxRows
        || (columns == this->columns() && rows == this->rows()))
        return false;
    // Built against the old size and cells, which isInside() and isCell() still read; m_level.size
    // may only change after this loop. Growing 5 x 5 to 6 x 5 finds x = 5 outside, so that column
    // becomes cells. The loop order keeps the list sorted.
    std::vector<GridData_> cells;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            // What was a hole stays one; new ground is cells.
            if (!isInside(x, y) || isCell(x, y))
                cells.push_back(GridData_{x, y, 0});
        }
    }
    m_level.cells = std::move(cells);
    std::erase_if(m_level.coins, [&](const _Coin_Data_& coin) {
        return static_cast<int>(coin.gridX) >= columns || static_cast<int>(coin.gridY) >= rows;
    });
    m_level.size = pe::Size{static_cast<float>(columns), static_cast<float>(rows)};
    changed();
    return true;
}

bool EditorLevel::isInside(int x, int y) const
{
    return x >= 0 && y >= 0 && x < columns() && y < rows();
}

bool EditorLevel::isCell(int x, int y) const
{
    return cellIndex(x, y) >= 0;
}

int EditorLevel::cellIndex(int x, int y) const
{
    // Only x and y of the probe matter, since rowMajor() ignores the third value. lower_bound()
    // gives the first cell not before it, which may be a different one, hence the comparison.
    const GridData_ probe{x, y, 0};
    const auto found = std::lower_bound(m_level.cells.begin(), m_level.cells.end(), probe, rowMajor);
    if (found == m_level.cells.end() || found->x != x || found->y != y)
        return -1;
    return static_cast<int>(found - m_level.cells.begin());
}

bool EditorLevel::toggleHole(int x, int y)
{
    if (!isInside(x, y))
        return false;
    const int index = cellIndex(x, y);
    if (index >= 0) {
        // The coin goes before its cell so that no coin is left standing on a hole.
        if (const int coin = coinAt(x, y); coin >= 0)
            m_level.coins.erase(m_level.coins.begin() + coin);
        m_level.cells.erase(m_level.cells.begin() + index);
    } else {
        const GridData_ cell{x, y, 0};
        // Inserted at its sorted place; appending it would break the binary search in cellIndex().
        m_level.cells.insert(std::upper_bound(m_level.cells.begin(), m_level.cells.end(), cell, rowMajor), cell);
    }
    changed();
    return true;
}

int EditorLevel::coinAt(int x, int y) const
{
    for (std::size_t index = 0; index < m_level.coins.size(); ++index) {
        const _Coin_Data_& coin = m_level.coins[index];
        if (static_cast<int>(coin.gridX) == x && static_cast<int>(coin.gridY) == y)
            return static_cast<int>(index);
    }
    return -1;
}

int EditorLevel::placeCoin(int x, int y, std::uint32_t type)
{
    if ((type != kOrdinaryCoin && type != kForceTurnCoin) || !isCell(x, y) || coinAt(x, y) >= 0)
        return -1;
    _Coin_Data_ coin;
    coin.type = type;
    // This direction is allowed on both board types, so a new coin needs no masking.
    coin.direction = kNewCoinDirections;
    coin.gridX = static_cast<std::uint32_t>(x);
    coin.gridY = static_cast<std::uint32_t>(y);
    m_level.coins.push_back(coin);
    changed();
    return static_cast<int>(m_level.coins.size()) - 1;
}

bool EditorLevel::isValidCoin(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_level.coins.size();
}

bool EditorLevel::removeCoin(int index)
{
    if (!isValidCoin(index))
        return false;
    m_level.coins.erase(m_level.coins.begin() + index);
    changed();
    return true;
}

bool EditorLevel::moveCoin(int index, int x, int y)
{
    // The coin's own cell counts as occupied, so a move to where it already stands returns false
    // and leaves the revision alone.
    if (!isValidCoin(index) || !isCell(x, y) || coinAt(x, y) >= 0)
        return false;
    _Coin_Data_& coin = m_level.coins[static_cast<std::size_t>(index)];
    coin.gridX = static_cast<std::uint32_t>(x);
    coin.gridY = static_cast<std::uint32_t>(y);
    changed();
    return true;
}

bool EditorLevel::setCoinType(int index, std::uint32_t type)
{
    if (!isValidCoin(index) || (type != kOrdinaryCoin && type != kForceTurnCoin)
        || m_level.coins[static_cast<std::size_t>(index)].type == type)
        return false;
    m_level.coins[static_cast<std::size_t>(index)].type = type;
    changed();
    return true;
}

bool EditorLevel::setCoinDirections(int index, std::uint32_t mask)
{
    // A mask of 0 is accepted: a coin may have no direction at all.
    if (!isValidCoin(index) || (mask & ~allowedDirections()) != 0
        || m_level.coins[static_cast<std::size_t>(index)].direction == mask)
        return false;
    m_level.coins[static_cast<std::size_t>(index)].direction = mask;
    changed();
    return true;
}

bool EditorLevel::toggleCoinDirection(int index, std::uint32_t bit)
{
    // A value with one bit set shares no bit with itself minus one: 4 & 3 is 0, while 6 & 5 is 4
    // and is refused.
    if (!isValidCoin(index) || bit == 0 || (bit & (bit - 1)) != 0)
        return false;
    // XOR flips the bit, and setCoinDirections() still refuses one the board type cannot show.
    return setCoinDirections(index, m_level.coins[static_cast<std::size_t>(index)].direction ^ bit);
}

void EditorLevel::changed()
{
    // The stored hints solve the level as it was before the edit, so they must not outlive it.
    m_level.hints.clear();
    ++m_revision;
}
