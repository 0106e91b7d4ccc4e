/*
 * Lists the placements of the level's coin groups that leave every cell of the board filled. run()
 * resets the state, then cover() branches on one uncovered cell at a time, trying the ways
 * waysToCover() finds to fill it. Once no cell is left uncovered, placeRest() spreads the
 * remaining coins over free cells, and recordIfSolved() checks each full placement. place() and
 * unplace() change and restore the occupancy, placed sets and remaining counts in pairs, so
 * sibling branches start from the same position.
 */
#include "game/board/rules/GoalEnumerator.h"

#include <limits>

namespace {
constexpr int opposite(int direction) { return (direction + RulesLevel::kDirections / 2) % RulesLevel::kDirections; }
} // namespace

GoalEnumerator::GoalEnumerator(const RulesLevel& level)
    : m_level(level), m_groupCount(level.groups().size()), m_remaining(m_groupCount), m_placed(m_groupCount),
      m_excluded(m_groupCount), m_reach(m_groupCount)
{
}

GoalEnumerator::Outcome GoalEnumerator::run(SolveBudget& budget, std::size_t maxGoals)
{
    m_budget = &budget;
    m_maxGoals = maxGoals;
    m_outcome = Outcome::Complete;
    m_goalCells.clear();
    m_goalsWithoutGroups = 0;
    m_occupancy.fill(kNoCoin);
    m_remainingTotal = 0;
    for (int i = 0; i < m_level.coinCount(); ++i) {
        if (m_level.coin(i).kind == RulesLevel::CoinKind::ForceTurn) {
            // Force-turn coins stay on their start cells in every goal, so they go in first;
            // longestReach() below takes them as its obstacles.
            m_occupancy[static_cast<std::size_t>(m_level.coin(i).startCell)] = static_cast<std::int8_t>(i);
        }
    }
    for (std::size_t g = 0; g < m_groupCount; ++g) {
        m_remaining[g] = static_cast<int>(m_level.groups()[g].coins.size());
        m_remainingTotal += m_remaining[g];
        m_placed[g] = CellSet();
        m_excluded[g] = CellSet();
        m_reach[g] = longestReach(static_cast<int>(g));
    }
    // Each level of cover() places one coin, so the depth cannot exceed the coin total. Sizing the
    // list once keeps the references cover() holds into it valid through the recursion.
    m_waysByDepth.assign(static_cast<std::size_t>(m_remainingTotal) + 1, {});
    m_depth = 0;
    cover();
    return m_outcome;
}

// Spends one unit of budget per call while the outcome is still Complete. After that it answers
// true without spending, which lets the recursion unwind.
bool GoalEnumerator::stop()
{
    if (m_outcome != Outcome::Complete) {
        return true;
    }
    if (m_budget->spend()) {
        m_outcome = Outcome::OutOfBudget;
        return true;
    }
    return false;
}

void GoalEnumerator::place(int group, int cell)
{
    const auto g = static_cast<std::size_t>(group);
    // Any coin of the group stands for all of them: the rules read only its
    // kind and mask.
    m_occupancy[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(m_level.groups()[g].coins.front());
    m_placed[g].add(cell);
    --m_remaining[g];
    --m_remainingTotal;
}

void GoalEnumerator::unplace(int group, int cell)
{
    const auto g = static_cast<std::size_t>(group);
    m_occupancy[static_cast<std::size_t>(cell)] = kNoCoin;
    m_placed[g].remove(cell);
    ++m_remaining[g];
    ++m_remainingTotal;
}

int GoalEnumerator::longestReach(int group) const
{
    // The most cells one coin of the group fills anywhere on the board when
    // only the force-turn coins stand in its way.
    const std::uint32_t mask = m_level.groups()[static_cast<std::size_t>(group)].mask;
    int best = 0;
    for (int cell = 0; cell < m_level.cellCount(); ++cell) {
        if (m_occupancy[static_cast<std::size_t>(cell)] != kNoCoin) {
            continue;
        }
        int reach = 1;
        for (int d = 0; d < RulesLevel::kDirections; ++d) {
            if ((mask & (1U << d)) == 0) {
                continue;
            }
            for (int next = m_level.neighbour(cell, d); next >= 0 && m_occupancy[static_cast<std::size_t>(next)] == kNoCoin;
                 next = m_level.neighbour(next, d)) {
                ++reach;
            }
        }
        best = std::max(best, reach);
    }
    return best;
}

void GoalEnumerator::waysToCover(int cell, std::vector<Way>* ways, std::size_t limit) const
{
    // A coin placed later fills `cell` by standing on it or by a line that
    // runs into it; lines only get shorter as coins are added, so walking
    // back from the cell past the coins placed so far finds every such spot.
    for (std::size_t g = 0; g < m_groupCount && ways->size() < limit; ++g) {
        if (m_remaining[g] == 0) {
            continue;
        }
        const int group = static_cast<int>(g);
        if (!m_excluded[g].contains(cell)) {
            ways->push_back({group, cell});
        }
        const std::uint32_t mask = m_level.groups()[g].mask;
        for (int d = 0; d < RulesLevel::kDirections && ways->size() < limit; ++d) {
            if ((mask & (1U << d)) == 0) {
                continue;
            }
            const int back = opposite(d);
            for (int from = m_level.neighbour(cell, back); from >= 0 && m_occupancy[static_cast<std::size_t>(from)] == kNoCoin;
                 from = m_level.neighbour(from, back)) {
                // An excluded spot is skipped but does not end the walk: it is empty, so a line
                // from farther back still passes over it.
                if (!m_excluded[g].contains(from)) {
                    ways->push_back({group, from});
                }
            }
        }
    }
}

void GoalEnumerator::cover()
{
    if (stop()) {
        return;
    }
    if (m_remainingTotal == 0) {
        recordIfSolved();
        return;
    }
    const CellSet reachable = m_level.filledCells(m_occupancy, true);
    int bound = reachable.count();
    for (std::size_t g = 0; g < m_groupCount; ++g) {
        bound += m_remaining[g] * m_reach[g];
    }
    // Even if the remaining coins all filled their group's best reach without overlap, the board
    // would stay short. For 20 cells, 9 reachable and two coins of reach 5 give 9 + 2 * 5 = 19, so
    // the branch is dropped.
    if (bound < m_level.cellCount()) {
        return;
    }
    const CellSet open = m_level.allCells().minus(reachable);
    if (open.empty()) {
        placeRest(0, 0);
        return;
    }

    // The open cell with the fewest ways to be covered.
    std::vector<Way>& ways = m_waysByDepth[m_depth];
    int chosen = -1;
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    open.forEach([&](int cell) {
        if (fewest == 0) {
            return;
        }
        ways.clear();
        // The best count so far is the limit, so listing stops once this cell cannot win. A count
        // of zero means the cell cannot be filled in this branch at all.
        waysToCover(cell, &ways, fewest);
        if (ways.size() < fewest) {
            fewest = ways.size();
            chosen = cell;
        }
    });
    if (fewest == 0) {
        return;
    }
    ways.clear();
    waysToCover(chosen, &ways, std::numeric_limits<std::size_t>::max());

    ++m_depth;
    std::size_t tried = 0;
    for (; tried < ways.size() && m_outcome == Outcome::Complete; ++tried) {
        const Way way = ways[tried];
        place(way.group, way.cell);
        cover();
        unplace(way.group, way.cell);
        // Goals with this group on this cell have now been listed. Barring the spot from later
        // siblings keeps a goal from being found twice: with ways A and B, a goal using both turns
        // up under A only.
        m_excluded[static_cast<std::size_t>(way.group)].add(way.cell);
    }
    --m_depth;
    // Lifts only what this call added; waysToCover() does not offer spots already excluded, so the
    // parents' exclusions stay.
    for (std::size_t i = 0; i < tried; ++i) {
        m_excluded[static_cast<std::size_t>(ways[i].group)].remove(ways[i].cell);
    }
}

void GoalEnumerator::placeRest(std::size_t group, int fromCell)
{
    // Every cell can already be reached: the coins left may stand anywhere
    // free, one combination of cells per group.
    while (group < m_groupCount && m_remaining[group] == 0) {
        ++group;
        fromCell = 0;
    }
    if (group == m_groupCount) {
        recordIfSolved();
        return;
    }
    for (int cell = fromCell; cell < m_level.cellCount() && m_outcome == Outcome::Complete; ++cell) {
        if (m_occupancy[static_cast<std::size_t>(cell)] != kNoCoin || m_excluded[group].contains(cell) || stop()) {
            continue;
        }
        place(static_cast<int>(group), cell);
        // Going on from the next cell gives each set of cells once: two coins over free cells 3, 5
        // and 8 yield {3,5}, {3,8} and {5,8}, never {5,3}.
        placeRest(group, cell + 1);
        unplace(static_cast<int>(group), cell);
    }
}

void GoalEnumerator::recordIfSolved()
{
    // A coin placed later can cut a line that had reached a cell, so the finished placement is
    // checked again.
    if (m_level.filledCells(m_occupancy) != m_level.allCells()) {
        return;
    }
    if (goalCount() >= m_maxGoals) {
        m_outcome = Outcome::TooManyGoals;
        return;
    }
    if (m_groupCount == 0) {
        ++m_goalsWithoutGroups;
        return;
    }
    m_goalCells.insert(m_goalCells.end(), m_placed.begin(), m_placed.end());
}
