/*
 * Explores positions in order of move count, where a position is a string of coin cells and a move
 * lifts one movable coin to a cell left unfilled without it. One growing vector is both the queue
 * and the search tree, with parents held as indices so that they survive reallocation.
 */
#include "game/model/rules/BreadthFirstSolver.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

struct Node {
    std::string cells; // one byte per coin: the cell it stands on
    std::size_t parent;
    GridData_ step; // the move that led here
};

constexpr std::size_t kRoot = static_cast<std::size_t>(-1);

} // namespace

SolveResult BreadthFirstSolver::solve(SolveBudget& budget) const
{
    SolveResult result;
    const std::size_t startStates = budget.states();
    const auto finish = [&](SolveStatus status) {
        result.status = status;
        result.states = budget.states() - startStates;
        return result;
    };

    std::vector<Node> nodes;
    std::unordered_map<std::string, std::size_t> seen;
    std::string start;
    for (int coin = 0; coin < m_level.coinCount(); ++coin) {
        start.push_back(static_cast<char>(m_level.coin(coin).startCell));
    }
    nodes.push_back({start, kRoot, {}});
    seen.emplace(start, 0);

    for (std::size_t next = 0; next < nodes.size(); ++next) {
        if (budget.spend()) {
            return finish(SolveStatus::OutOfBudget);
        }
        // Rebuild the position from its cells.
        Occupancy occupancy;
        occupancy.fill(kNoCoin);
        for (std::size_t coin = 0; coin < nodes[next].cells.size(); ++coin) {
            occupancy[static_cast<unsigned char>(nodes[next].cells[coin])] = static_cast<std::int8_t>(coin);
        }
        if (m_level.filledCells(occupancy) == m_level.allCells()) {
            // Following parents yields the last move first, hence the reverse below. A start that
            // is already solved gives no steps.
            for (std::size_t at = next; nodes[at].parent != kRoot; at = nodes[at].parent) {
                result.steps.push_back(nodes[at].step);
            }
            std::reverse(result.steps.begin(), result.steps.end());
            return finish(SolveStatus::Solved);
        }
        for (int coin = 0; coin < m_level.coinCount(); ++coin) {
            if (m_level.coin(coin).kind != RulesLevel::CoinKind::Movable) {
                continue;
            }
            const int from = static_cast<unsigned char>(nodes[next].cells[static_cast<std::size_t>(coin)]);
            Occupancy lifted = occupancy;
            lifted[static_cast<std::size_t>(from)] = kNoCoin;
            // Filled cells are taken with the coin lifted, because its own lines leave with it and
            // must not block the cells they covered.
            CellSet targets = m_level.allCells().minus(m_level.filledCells(lifted));
            targets.remove(from);
            targets.forEach([&](int cell) {
                std::string cells = nodes[next].cells;
                cells[static_cast<std::size_t>(coin)] = static_cast<char>(cell);
                // The index stored is the one the push below gives the new node, so nothing may be
                // appended in between.
                if (seen.emplace(cells, nodes.size()).second) {
                    const GridData_& at = m_level.cellPosition(cell);
                    nodes.push_back({std::move(cells), next, {at.x, at.y, coin}});
                }
            });
        }
    }
    // The queue ran dry, so every reachable position was expanded without finding a solution.
    return finish(SolveStatus::Unsolvable);
}
