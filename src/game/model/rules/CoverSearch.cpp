/*
 * Counts the nodes a randomised backtracking search visits before it fills the board, averaged
 * over several orders. For each order meanNodes resets the shared occupancy and counters, then
 * search picks an open cell, lists its ways through forEachWay and recurses between place and
 * unplace. Those two must stay exact inverses, since search keeps no other copy of the position.
 */
#include "game/model/rules/CoverSearch.h"

#include <limits>
#include <utility>

namespace levels {

namespace {
// Needs directions numbered in turning order, so that half the count reverses one; with eight of
// them, 6 gives (6 + 4) % 8 = 2.
constexpr int opposite(int direction)
{
    return (direction + RulesLevel::kDirections / 2) % RulesLevel::kDirections;
}
} // namespace

CoverSearch::CoverSearch(const RulesLevel& level) : m_level(level), m_remaining(level.groups().size())
{
}

double CoverSearch::meanNodes(int orders, std::uint64_t seed)
{
    if (orders <= 0) {
        return 0.0;
    }
    LevelRandom seeds(seed);
    std::size_t total = 0;
    m_cutOffs = 0;
    for (int order = 0; order < orders; ++order) {
        // A generator per order keeps its draws independent of how many the earlier searches used.
        m_random = LevelRandom(seeds.next());
        m_occupancy.fill(kNoCoin);
        for (int i = 0; i < m_level.coinCount(); ++i) {
            if (m_level.coin(i).kind == RulesLevel::CoinKind::ForceTurn) {
                m_occupancy[static_cast<std::size_t>(m_level.coin(i).startCell)] = static_cast<std::int8_t>(i);
            }
        }
        m_remainingTotal = 0;
        for (std::size_t g = 0; g < m_remaining.size(); ++g) {
            m_remaining[g] = static_cast<int>(m_level.groups()[g].coins.size());
            m_remainingTotal += m_remaining[g];
        }
        m_nodes = 0;
        search();
        m_cutOffs += m_nodes > kMaxNodes ? 1 : 0;
        // A cut-off search stops with m_nodes one past the limit, so the minimum brings 100,001
        // back to 100,000.
        total += std::min(m_nodes, kMaxNodes);
    }
    return static_cast<double>(total) / orders;
}

void CoverSearch::place(int group, int cell)
{
    const auto g = static_cast<std::size_t>(group);
    // The group's first coin stands in for any of its coins, so the same index may occupy several
    // cells at once.
    m_occupancy[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(m_level.groups()[g].coins.front());
    --m_remaining[g];
    --m_remainingTotal;
}

void CoverSearch::unplace(int group, int cell)
{
    m_occupancy[static_cast<std::size_t>(cell)] = kNoCoin;
    ++m_remaining[static_cast<std::size_t>(group)];
    ++m_remainingTotal;
}

template <typename Fn>
void CoverSearch::forEachWay(int cell, Fn&& fn) const
{
    for (std::size_t g = 0; g < m_remaining.size(); ++g) {
        if (m_remaining[g] == 0) {
            continue;
        }
        const int group = static_cast<int>(g);
        fn(group, cell);
        const std::uint32_t mask = m_level.groups()[g].mask;
        for (int d = 0; d < RulesLevel::kDirections; ++d) {
            if ((mask & (1U << d)) == 0) {
                continue;
            }
            // Walks back from the cell against direction d, since a coin on any free cell passed
            // would send its line into it. An occupied cell or a negative neighbour ends the walk.
            for (int from = m_level.neighbour(cell, opposite(d));
                 from >= 0 && m_occupancy[static_cast<std::size_t>(from)] == kNoCoin;
                 from = m_level.neighbour(from, opposite(d))) {
                fn(group, from);
            }
        }
    }
}

bool CoverSearch::search()
{
    if (++m_nodes > kMaxNodes) {
        return true; // cut off: stop the whole search
    }
    if (m_remainingTotal == 0) {
        return m_level.filledCells(m_occupancy) == m_level.allCells();
    }
    // Force-turn coins count as powering here, so that a cell they could
    // fill is not taken for open; the full rule is checked at the end.
    const CellSet open = m_level.allCells().minus(m_level.filledCells(m_occupancy, true));
    std::vector<std::pair<int, int>> ways; // (group, cell) of the chosen open cell
    if (open.empty()) {
        // Every cell is reached already: the coins left stand on free cells.
        std::size_t g = 0;
        // Some group has coins left because the total is not zero, so this ends. One group is
        // enough: its coin has to go somewhere in any case.
        while (m_remaining[g] == 0) {
            ++g;
        }
        for (int cell = 0; cell < m_level.cellCount(); ++cell) {
            if (m_occupancy[static_cast<std::size_t>(cell)] == kNoCoin) {
                ways.emplace_back(static_cast<int>(g), cell);
            }
        }
    } else {
        // Count the ways of every open cell, then list those of the chosen one.
        int fewest = std::numeric_limits<int>::max();
        int chosen = -1;
        std::uint32_t ties = 0;
        open.forEach([&](int cell) {
            if (fewest == 0) {
                return; // a dead end already
            }
            int count = 0;
            forEachWay(cell, [&](int, int) { ++count; });
            if (count < fewest) {
                fewest = count;
                ties = 1;
                chosen = cell;
            } else if (count == fewest && m_random.below(++ties) == 0) {
                // The k-th tied cell replaces the choice with chance 1/k, which leaves ties
                // equally likely: of three, the second survives with 1/2 * 2/3 = 1/3.
                chosen = cell;
            }
        });
        if (fewest == 0) {
            return false;
        }
        forEachWay(chosen, [&](int group, int spot) { ways.emplace_back(group, spot); });
    }
    // Shuffles with the order's own generator, so the seed decides the sequence of tries.
    for (std::size_t i = ways.size(); i > 1; --i) {
        std::swap(ways[i - 1], ways[m_random.below(static_cast<std::uint32_t>(i))]);
    }
    for (const auto& [group, cell] : ways) {
        place(group, cell);
        const bool found = search();
        // Undone before the result is looked at, so the position is restored on success and
        // cut-off too.
        unplace(group, cell);
        if (found) {
            return true;
        }
    }
    return false;
}

} // namespace levels
