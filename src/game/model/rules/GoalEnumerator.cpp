#include "game/model/rules/GoalEnumerator.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

namespace {
constexpr int opposite(int direction)
{
    return (direction + RulesLevel::kDirections / 2) % RulesLevel::kDirections;
}
} // namespace

GoalEnumerator::GoalEnumerator(const RulesLevel& level)
    : m_level(level), m_groupCount(level.groups().size()), m_remaining(m_groupCount), m_placed(m_groupCount),
      m_excluded(m_groupCount)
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
            m_occupancy[static_cast<std::size_t>(m_level.coin(i).startCell)] = static_cast<std::int8_t>(i);
        }
    }
    for (std::size_t g = 0; g < m_groupCount; ++g) {
        m_remaining[g] = static_cast<int>(m_level.groups()[g].coins.size());
        m_remainingTotal += m_remaining[g];
        m_placed[g] = CellSet();
        m_excluded[g] = CellSet();
    }
    m_levels.assign(static_cast<std::size_t>(m_remainingTotal) + 1, {});
    m_depth = 0;
    cover();
    return m_outcome;
}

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

int GoalEnumerator::bestGains(int group, const CellSet& open, int coins) const
{
    const auto g = static_cast<std::size_t>(group);
    const std::uint32_t mask = m_level.groups()[g].mask;
    std::array<int, CellSet::kCapacity> gains{};
    int spots = 0;
    for (int cell = 0; cell < m_level.cellCount(); ++cell) {
        if (m_occupancy[static_cast<std::size_t>(cell)] != kNoCoin || m_excluded[g].contains(cell)) {
            continue;
        }
        int gain = open.contains(cell) ? 1 : 0;
        for (int d = 0; d < RulesLevel::kDirections; ++d) {
            if ((mask & (1U << d)) == 0) {
                continue;
            }
            for (int next = m_level.neighbour(cell, d);
                 next >= 0 && m_occupancy[static_cast<std::size_t>(next)] == kNoCoin;
                 next = m_level.neighbour(next, d)) {
                gain += open.contains(next) ? 1 : 0;
            }
        }
        gains[static_cast<std::size_t>(spots++)] = gain;
    }
    // The coins of a group stand on different cells: at best the `coins` best spots.
    const int taken = std::min(coins, spots);
    std::partial_sort(gains.begin(), gains.begin() + taken, gains.begin() + spots, std::greater<>());
    int total = 0;
    for (int i = 0; i < taken; ++i) {
        total += gains[static_cast<std::size_t>(i)];
    }
    return total;
}

int GoalEnumerator::waysToCover(int cell, CellSet* ways) const
{
    // A coin placed later fills `cell` by standing on it or by a line that
    // runs into it; lines only get shorter as coins are added, so walking
    // back from the cell past the coins placed so far finds every such spot.
    int count = 0;
    for (std::size_t g = 0; g < m_groupCount; ++g) {
        CellSet& spots = ways[g];
        spots = CellSet();
        if (m_remaining[g] == 0) {
            continue;
        }
        spots.add(cell);
        const std::uint32_t mask = m_level.groups()[g].mask;
        for (int d = 0; d < RulesLevel::kDirections; ++d) {
            if ((mask & (1U << d)) == 0) {
                continue;
            }
            const int back = opposite(d);
            for (int from = m_level.neighbour(cell, back);
                 from >= 0 && m_occupancy[static_cast<std::size_t>(from)] == kNoCoin;
                 from = m_level.neighbour(from, back)) {
                spots.add(from);
            }
        }
        spots = spots.minus(m_excluded[g]);
        count += spots.count();
    }
    return count;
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
    const CellSet open = m_level.allCells().minus(reachable);
    Level& level = m_levels[m_depth];
    if (open.empty()) {
        // Every cell can be reached already; the next coin of the first group
        // with coins left stands on some free cell. Trying the cells in turn,
        // each one excluded once tried, lists each position once.
        level.chosen.assign(m_groupCount, CellSet());
        std::size_t g = 0;
        while (m_remaining[g] == 0) {
            ++g;
        }
        for (int cell = 0; cell < m_level.cellCount(); ++cell) {
            if (m_occupancy[static_cast<std::size_t>(cell)] == kNoCoin && !m_excluded[g].contains(cell)) {
                level.chosen[g].add(cell);
            }
        }
        branch();
        return;
    }
    // The coins still to place, each on the free spot that would fill the
    // most open cells, must be able to fill them all.
    int bound = 0;
    for (std::size_t g = 0; g < m_groupCount; ++g) {
        if (m_remaining[g] > 0) {
            bound += bestGains(static_cast<int>(g), open, m_remaining[g]);
        }
    }
    if (bound < open.count()) {
        return;
    }

    // The ways to cover every open cell, one cell set per group.
    level.ways.resize(static_cast<std::size_t>(open.count()) * m_groupCount);
    level.order.clear();
    int chosen = -1;
    int fewest = std::numeric_limits<int>::max();
    int index = 0;
    open.forEach([&](int cell) {
        const int count = waysToCover(cell, &level.ways[static_cast<std::size_t>(index) * m_groupCount]);
        level.order.push_back({count, index});
        if (count < fewest) {
            fewest = count;
            chosen = index;
        }
        ++index;
    });
    if (fewest == 0) {
        return;
    }
    // Open cells that no single coin can fill together each need a coin of
    // their own: more such cells than coins left ends the branch.
    std::sort(level.order.begin(), level.order.end());
    level.used.assign(m_groupCount, CellSet());
    int apart = 0;
    for (const auto& [count, at] : level.order) {
        const CellSet* ways = &level.ways[static_cast<std::size_t>(at) * m_groupCount];
        bool shares = false;
        for (std::size_t g = 0; g < m_groupCount && !shares; ++g) {
            shares = !(ways[g] & level.used[g]).empty();
        }
        if (shares) {
            continue;
        }
        for (std::size_t g = 0; g < m_groupCount; ++g) {
            level.used[g] |= ways[g];
        }
        if (++apart > m_remainingTotal) {
            return;
        }
    }

    level.chosen.assign(
        level.ways.begin() + static_cast<std::ptrdiff_t>(chosen) * static_cast<std::ptrdiff_t>(m_groupCount),
        level.ways.begin() + static_cast<std::ptrdiff_t>(chosen + 1) * static_cast<std::ptrdiff_t>(m_groupCount));
    branch();
}

void GoalEnumerator::branch()
{
    // Each way is tried with the ways before it excluded, so that the
    // branches list disjoint sets of positions.
    const std::size_t depth = m_depth++;
    for (std::size_t g = 0; g < m_groupCount; ++g) {
        const CellSet spots = m_levels[depth].chosen[g];
        spots.forEach([&](int cell) {
            if (m_outcome != Outcome::Complete) {
                return;
            }
            place(static_cast<int>(g), cell);
            cover();
            unplace(static_cast<int>(g), cell);
            m_excluded[g].add(cell);
        });
    }
    m_depth = depth;
    for (std::size_t g = 0; g < m_groupCount; ++g) {
        m_excluded[g] = m_excluded[g].minus(m_levels[depth].chosen[g]);
    }
}

void GoalEnumerator::recordIfSolved()
{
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
