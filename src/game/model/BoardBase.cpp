/*
 * Holds the cells of one level and works out where power can go from a position. setGridsData
 * fills the board through the virtual createCell, and the powering rule asks isCellAvailable,
 * which rests on getCell, about each neighbour. The size must be set before any lookup, because a
 * board of size 0 x 0 finds no cell. m_cells only refers to cells; those made by this class are
 * owned separately.
 */
#include "game/model/BoardBase.h"

#include "game/model/CellBase.h"
#include "game/model/CoinBase.h"
#include "game/model/NeighbourTable.h"

// Defined here, where CellBase and CoinBase are complete types, as the owning vectors need them to
// be; the header only declares them.
BoardBase::BoardBase() = default;
BoardBase::~BoardBase() = default;

// The new cell is owned but not yet on the board: getCell finds it only after the caller adds it
// to m_cells. The returned pointer stays valid as the vector grows, since only the unique_ptr
// moves.
CellBase* BoardBase::createCell(const GridData_& data)
{
    auto cell = std::make_unique<CellBase>();
    cell->init(data);
    m_ownedCells.push_back(std::move(cell));
    return m_ownedCells.back().get();
}

// Appends to the cells already there, so a second call does not replace the first. If two cells
// share a position, getCell returns the earlier one.
void BoardBase::setGridsData(const std::vector<GridData_>& data)
{
    for (const GridData_& entry : data) {
        // A drawing board gives null when a cell node cannot be made.
        if (CellBase* cell = createCell(entry)) {
            m_cells.push_back(cell);
        }
    }
}

void BoardBase::checkLevelCompleted()
{
}

void BoardBase::onLevelCompleted()
{
}

bool BoardBase::isHexBoard() const
{
    return m_boardType == kHexBoardType;
}

CellBase* BoardBase::getCell(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return nullptr;
    }
    // At most 10 x 12 cells: a linear search beats keeping an index in step.
    for (CellBase* cell : m_cells) {
        if (cell->x == x && cell->y == y) {
            return cell;
        }
    }
    return nullptr;
}

bool BoardBase::isCellAvailable(int x, int y) const
{
    const CellBase* cell = getCell(x, y);
    // Holes and positions outside the rectangle both arrive here as null, and both stop power.
    if (!cell) {
        return false;
    }
    const CoinBase* coin = cell->getPlacedCoin();
    return !coin || coin->isAvailableCoin();
}

std::vector<CellBase*> BoardBase::getPlacableCells() const
{
    std::vector<CellBase*> cells;
    for (CellBase* cell : m_cells) {
        if (cell->isCanBePlace()) {
            cells.push_back(cell);
        }
    }
    return cells;
}

std::vector<CellBase*> BoardBase::getPlacedCells() const
{
    std::vector<CellBase*> cells;
    for (CellBase* cell : m_cells) {
        if (cell->isCoinPlaced()) {
            cells.push_back(cell);
        }
    }
    return cells;
}

// A board without cells counts as complete.
bool BoardBase::isComplete() const
{
    for (const CellBase* cell : m_cells) {
        if (cell->isCanBePlace()) {
            return false;
        }
    }
    return true;
}

std::vector<_Powering_Direction_Data_> BoardBase::getPoweringDirection(const GridData_& position,
                                                                       std::uint32_t directions, bool* blocked) const
{
    std::vector<_Powering_Direction_Data_> result;
    if (blocked) {
        *blocked = false;
    }
    for (const NeighbourTable::Step& n : NeighbourTable::stepsFrom(isHexBoard(), m_height, position.y)) {
        // directions is a mask that may hold several bits; steps not asked for are skipped and
        // cannot set blocked.
        if ((directions & n.direction) == 0) {
            continue;
        }
        // Wide arithmetic: a position at the int32 limit must not overflow.
        const std::int64_t nx = std::int64_t{position.x} + n.dx;
        const std::int64_t ny = std::int64_t{position.y} + n.dy;
        // On a board 5 wide, a step right from x = 4 gives 5 and is skipped, while a hole at x = 3
        // would reach the check below and count as a block.
        if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height) {
            continue; // leaving the board is no block
        }
        const int cx = static_cast<int>(nx);
        const int cy = static_cast<int>(ny);
        if (isCellAvailable(cx, cy)) {
            result.push_back(_Powering_Direction_Data_{n.direction, cx, cy});
        } else if (blocked) {
            *blocked = true;
        }
    }
    return result;
}

std::optional<std::pair<int, int>> BoardBase::neighbour(int x, int y, std::uint32_t direction) const
{
    for (const NeighbourTable::Step& n : NeighbourTable::stepsFrom(isHexBoard(), m_height, y)) {
        // Tests for equality, not a mask as above, so the caller must pass exactly one direction
        // bit.
        if (n.direction != direction) {
            continue;
        }
        const std::int64_t nx = std::int64_t{x} + n.dx;
        const std::int64_t ny = std::int64_t{y} + n.dy;
        if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height) {
            return std::nullopt;
        }
        return std::pair{static_cast<int>(nx), static_cast<int>(ny)};
    }
    return std::nullopt;
}

std::unique_ptr<BoardBase> BoardBase::clone() const
{
    if (m_width == 0 || m_height == 0) {
        return nullptr;
    }
    auto copy = std::make_unique<BoardBase>();
    copy->m_width = m_width;
    copy->m_height = m_height;
    copy->m_boardType = m_boardType;
    for (const CellBase* cell : m_cells) {
        // The qualified call bypasses the virtual one, so the copy gets plain cells that it owns,
        // even when this board draws its own.
        CellBase* cellCopy = copy->BoardBase::createCell(cell->getGridData());
        copy->m_cells.push_back(cellCopy);
        const CoinBase* coin = cell->getPlacedCoin();
        if (!coin) {
            continue;
        }
        std::unique_ptr<CoinBase> coinCopy = CoinBase::create(coin->getCoinData());
        // A coin that cannot be recreated leaves its copied cell empty.
        if (!coinCopy) {
            continue;
        }
        coinCopy->setGridData(coin->getGridData());
        // The raw pointer must be taken before the move, which empties coinCopy; the coin itself
        // keeps its address.
        cellCopy->setPlacedCoin(coinCopy.get());
        copy->m_ownedCoins.push_back(std::move(coinCopy));
    }
    return copy;
}

// Only stores the numbers. After shrinking, cells outside the rectangle are no longer found by
// getCell but still count in isComplete.
void BoardBase::setBoardSize(std::int32_t width, std::int32_t height)
{
    m_width = width;
    m_height = height;
}
