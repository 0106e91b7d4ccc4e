/*
 * Decides by depth-first search whether a position can be turned into a given solved position
 * within a number of moves. Each question first loads the position into three linked records: the
 * coin on each cell, the cell of each movable coin, and the cells of each group. The search then
 * makes a move, goes one level deeper and takes the move back, all on these same records. Because
 * they are shared members, one object can work on only one question at a time, and the level it
 * refers to must outlive it.
 */
#include "game/model/rules/OptimalPlay.h"

#include "game/model/rules/PositionKey.h"

namespace levels {

// Flattens the groups into slots, one per movable coin. Groups with coins {0, 2} and {1} give slot
// coins 0, 2, 1 and slot groups 0, 0, 1. The cells stay -1 until a question loads a position.
OptimalPlay::OptimalPlay(const RulesLevel& level)
    : m_level(level), m_groupCells(level.groups().size()), m_table(static_cast<std::size_t>(level.movableCount())),
      m_key(static_cast<std::size_t>(level.movableCount()))
{
    for (std::size_t g = 0; g < level.groups().size(); ++g) {
        for (int coin : level.groups()[g].coins) {
            m_slotCoin.push_back(coin);
            m_slotGroup.push_back(static_cast<int>(g));
            m_slotCell.push_back(-1);
        }
    }
}

int OptimalPlay::misplaced(const Occupancy& occupancy, const Goal& goal) const
{
    int count = 0;
    for (int cell = 0; cell < m_level.cellCount(); ++cell) {
        const std::int8_t coin = occupancy[static_cast<std::size_t>(cell)];
        if (coin == kNoCoin || m_level.coin(coin).kind != RulesLevel::CoinKind::Movable) {
            continue;
        }
        std::size_t g = 0;
        // The loop has no end check: it relies on RulesLevel::create having put every movable coin
        // into a group with its mask.
        while (m_level.groups()[g].mask != m_level.coin(coin).mask) {
            ++g;
        }
        count += goal[g].contains(cell) ? 0 : 1;
    }
    return count;
}

std::vector<std::pair<int, int>> OptimalPlay::legalMoves(const Occupancy& occupancy) const
{
    std::vector<std::pair<int, int>> moves;
    Occupancy lifted = occupancy;
    for (int from = 0; from < m_level.cellCount(); ++from) {
        const std::int8_t coin = occupancy[static_cast<std::size_t>(from)];
        if (coin == kNoCoin || m_level.coin(coin).kind != RulesLevel::CoinKind::Movable) {
            continue;
        }
        // The coin is lifted before the lines are computed, so cells lit only by its own lines
        // count as free. It is put back at once, ready for the next coin's turn.
        lifted[static_cast<std::size_t>(from)] = kNoCoin;
        CellSet targets = m_level.allCells().minus(m_level.filledCells(lifted));
        lifted[static_cast<std::size_t>(from)] = coin;
        targets.remove(from);
        targets.forEach([&](int cell) { moves.emplace_back(coin, cell); });
    }
    return moves;
}

bool OptimalPlay::canReach(const Occupancy& occupancy, const Goal& goal, int moves)
{
    m_occupancy = occupancy;
    for (CellSet& cells : m_groupCells) {
        cells = CellSet();
    }
    // Every movable coin has to stand somewhere in the occupancy, because a slot whose coin is not
    // found would keep the cell from an earlier question.
    for (std::size_t s = 0; s < m_slotCoin.size(); ++s) {
        for (int cell = 0; cell < m_level.cellCount(); ++cell) {
            if (occupancy[static_cast<std::size_t>(cell)] == m_slotCoin[s]) {
                m_slotCell[s] = cell;
                m_groupCells[static_cast<std::size_t>(m_slotGroup[s])].add(cell);
            }
        }
    }
    m_goal = &goal;
    m_bound = moves;
    m_nodes = 0;
    m_exact = true;
    // Table entries hold only for one target and one move limit, so they are dropped before each
    // question.
    m_table.clear();
    return search(0);
}

// Counts the same coins as misplaced(), but from the group cells that moveSlot keeps up to date.
int OptimalPlay::misplacedNow() const
{
    int count = 0;
    for (std::size_t g = 0; g < m_groupCells.size(); ++g) {
        count += m_groupCells[g].minus((*m_goal)[g]).count();
    }
    return count;
}

bool OptimalPlay::search(int depth)
{
    const int left = misplacedNow();
    if (left == 0) {
        return true;
    }
    // Each misplaced coin needs at least one move. With a limit of 3, one move made and three
    // coins still misplaced, 1 + 3 exceeds 3 and the branch ends.
    if (depth + left > m_bound) {
        return false;
    }
    // The true returned here travels up through every level and ends the whole search, so m_exact
    // is what tells it from a found solution.
    if (++m_nodes > kMaxNodes) {
        m_exact = false;
        return true;
    }
    // One buffer serves all depths. It is used up by the visit right away, before deeper calls
    // overwrite it.
    positionKey(m_key.data());
    if (!m_table.visit(m_key.data(), positionHash(), static_cast<std::uint32_t>(depth))) {
        return false;
    }
    // With no move to spare every move must put a misplaced coin in place.
    const bool tight = depth + left == m_bound;
    for (std::size_t s = 0; s < m_slotCoin.size(); ++s) {
        const int from = m_slotCell[s];
        const CellSet& wanted = (*m_goal)[static_cast<std::size_t>(m_slotGroup[s])];
        // With no move to spare, moving a coin that already stands on a target cell would waste
        // one.
        if (tight && wanted.contains(from)) {
            continue;
        }
        m_occupancy[static_cast<std::size_t>(from)] = kNoCoin;
        CellSet targets = m_level.allCells().minus(m_level.filledCells(m_occupancy));
        m_occupancy[static_cast<std::size_t>(from)] = static_cast<std::int8_t>(m_slotCoin[s]);
        targets.remove(from);
        if (tight) {
            targets = targets & wanted;
        }
        bool found = false;
        // The walk over the set is not broken off from inside, so once a solution is found the
        // remaining cells are skipped by the flag.
        targets.forEach([&](int cell) {
            if (found) {
                return;
            }
            moveSlot(static_cast<int>(s), cell);
            found = search(depth + 1);
            // The move is taken back even after a success, so each call leaves the position as it
            // found it.
            moveSlot(static_cast<int>(s), from);
        });
        if (found) {
            return true;
        }
    }
    return false;
}

// Keeps the three position records in step. The old cell is read from m_slotCell, so that entry
// must be overwritten last; the new cell must be empty, or the coin there would be lost from the
// occupancy.
void OptimalPlay::moveSlot(int slot, int cell)
{
    const auto s = static_cast<std::size_t>(slot);
    CellSet& cells = m_groupCells[static_cast<std::size_t>(m_slotGroup[s])];
    cells.remove(m_slotCell[s]);
    m_occupancy[static_cast<std::size_t>(m_slotCell[s])] = kNoCoin;
    cells.add(cell);
    m_occupancy[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(m_slotCoin[s]);
    m_slotCell[s] = cell;
}

void OptimalPlay::positionKey(std::uint8_t* key) const
{
    PositionKey::write(m_groupCells, key);
}

std::uint64_t OptimalPlay::positionHash() const
{
    return PositionKey::hash(m_groupCells);
}

} // namespace levels
