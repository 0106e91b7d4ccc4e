/*
 * Searches for a shortest sequence of moves that fills the board, or finds that there is none,
 * with one budget limiting the work. solve() has the goals listed, then calls deepen() with
 * growing move bounds; each pass records the smallest total it cut off, and that becomes the next
 * bound. moveSlot() makes and undoes moves on the shared occupancy, slot and group-cell state,
 * from which estimate(), positionKey() and positionHash() read the current position. m_path
 * collects the moves of the line being tried.
 */
#include "game/board/rules/LevelSolver.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kNoThreshold = std::numeric_limits<int>::max();

// The shift and odd-multiplier steps are each reversible, so two different values never mix to the
// same result.
std::uint64_t mix(std::uint64_t value)
{
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    value ^= value >> 31;
    return value;
}

} // namespace

// Slots number the movable coins group by group. The level is held by reference and must outlive
// the solver.
LevelSolver::LevelSolver(const RulesLevel& level)
    : m_level(level), m_slotCount(level.movableCount()), m_groupCells(level.groups().size()), m_goals(level),
      m_goalUnion(level.groups().size()), m_table(static_cast<std::size_t>(level.movableCount())),
      m_key(static_cast<std::size_t>(level.movableCount()))
{
    m_occupancy = level.startOccupancy();
    for (std::size_t g = 0; g < level.groups().size(); ++g) {
        for (int coin : level.groups()[g].coins) {
            m_slotCoin.push_back(coin);
            m_slotGroup.push_back(static_cast<int>(g));
            m_slotCell.push_back(level.coin(coin).startCell);
            m_groupCells[g].add(level.coin(coin).startCell);
        }
    }
}

SolveResult LevelSolver::solve(const _Level_Data_& level, SolveBudget& budget)
{
    SolveResult result;
    const std::optional<RulesLevel> rules = RulesLevel::create(level, &result.error);
    if (!rules) {
        result.status = SolveStatus::Invalid;
        return result;
    }
    return LevelSolver(*rules).solve(budget);
}

SolveResult LevelSolver::solve(SolveBudget& budget)
{
    m_budget = &budget;
    SolveResult result;
    const std::size_t startStates = budget.states();
    const auto finish = [&](SolveStatus status) {
        result.status = status;
        result.states = budget.states() - startStates;
        return result;
    };
    if (budget.spend()) {
        return finish(SolveStatus::OutOfBudget);
    }

    switch (m_goals.run(budget, kMaxGoals)) {
    case GoalEnumerator::Outcome::OutOfBudget:
        return finish(SolveStatus::OutOfBudget);
    case GoalEnumerator::Outcome::TooManyGoals:
        // Too many goals is no failure: estimate() then checks only whether the board is filled,
        // and the mustGain cut in deepen() is off.
        m_useGoals = false;
        break;
    case GoalEnumerator::Outcome::Complete:
        result.goals = m_goals.goalCount();
        if (result.goals == 0) {
            return finish(SolveStatus::Unsolvable);
        }
        break;
    }
    if (m_useGoals) {
        for (std::size_t goal = 0; goal < m_goals.goalCount(); ++goal) {
            for (std::size_t g = 0; g < m_goalUnion.size(); ++g) {
                m_goalUnion[g] |= m_goals.goalCells(goal, g);
            }
        }
    }

    const int start = estimate();
    for (m_threshold = start;;) {
        m_nextThreshold = kNoThreshold;
        // Cleared for each pass because a wider bound must search again positions that the last
        // pass cut short. The start is then entered at depth 0.
        m_table.clear();
        positionKey(m_key.data());
        m_table.visit(m_key.data(), positionHash(), 0);
        m_path.clear();
        m_children.resize(static_cast<std::size_t>(m_threshold) + 1);
        switch (deepen(0, start)) {
        case Search::Found:
            result.steps = m_path;
            return finish(SolveStatus::Solved);
        case Search::Stopped:
            return finish(SolveStatus::OutOfBudget);
        case Search::NotFound:
            break;
        }
        // Nothing was cut off by the bound: every reachable position was seen.
        if (m_nextThreshold == kNoThreshold) {
            return finish(SolveStatus::Unsolvable);
        }
        m_threshold = m_nextThreshold;
    }
}

int LevelSolver::estimate() const
{
    if (!m_useGoals) {
        return m_level.filledCells(m_occupancy) == m_level.allCells() ? 0 : 1;
    }
    int best = 0;
    const std::size_t groups = m_groupCells.size();
    // Counts the coins already in place for each goal: with 3 movable coins and a goal sharing 2
    // of their cells, at least 3 - 2 = 1 move is left. A goal that matches them all ends the scan.
    for (std::size_t goal = 0; goal < m_goals.goalCount() && best < m_slotCount; ++goal) {
        int matched = 0;
        for (std::size_t g = 0; g < groups; ++g) {
            matched += (m_groupCells[g] & m_goals.goalCells(goal, g)).count();
        }
        best = std::max(best, matched);
    }
    // With no movable coin the only position is the start, solved or not.
    if (m_slotCount == 0) {
        return m_goals.goalCount() > 0 ? 0 : 1;
    }
    return m_slotCount - best;
}

// Calling it again with the old cell undoes the move. The target cell must be empty, or another
// coin's entry would be overwritten.
void LevelSolver::moveSlot(int slot, int cell)
{
    const auto s = static_cast<std::size_t>(slot);
    const auto g = static_cast<std::size_t>(m_slotGroup[s]);
    m_occupancy[static_cast<std::size_t>(m_slotCell[s])] = kNoCoin;
    m_groupCells[g].remove(m_slotCell[s]);
    m_occupancy[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(m_slotCoin[s]);
    m_groupCells[g].add(cell);
    m_slotCell[s] = cell;
}

std::uint64_t LevelSolver::positionHash() const
{
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL;
    for (const CellSet& cells : m_groupCells) {
        hash = mix(hash ^ cells.word(0));
        hash = mix(hash ^ cells.word(1));
    }
    return hash;
}

// Writes one byte per movable coin, group by group and by cell within a group, so two coins of a
// group that swap cells 4 and 9 give the same key.
void LevelSolver::positionKey(std::uint8_t* key) const
{
    for (const CellSet& cells : m_groupCells) {
        cells.forEach([&](int cell) { *key++ = static_cast<std::uint8_t>(cell); });
    }
}

LevelSolver::Search LevelSolver::deepen(int depth, int estimate)
{
    if (estimate == 0) {
        return Search::Found;
    }
    if (m_budget->spend()) {
        return Search::Stopped;
    }
    std::vector<Child>& children = m_children[static_cast<std::size_t>(depth)];
    children.clear();
    // When the estimate already uses the whole bound, a move must bring a coin
    // onto a cell of a solved position; other moves cannot lower it.
    const bool mustGain = m_useGoals && depth + estimate == m_threshold;
    for (int slot = 0; slot < m_slotCount; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        const int from = m_slotCell[s];
        m_occupancy[static_cast<std::size_t>(from)] = kNoCoin;
        // The coin is lifted first so that its own lines do not count: it may go to any cell the
        // other coins leave unfilled.
        CellSet targets = m_level.allCells().minus(m_level.filledCells(m_occupancy));
        m_occupancy[static_cast<std::size_t>(from)] = static_cast<std::int8_t>(m_slotCoin[s]);
        targets.remove(from);
        if (mustGain) {
            const CellSet gaining = targets & m_goalUnion[static_cast<std::size_t>(m_slotGroup[s])];
            if (gaining != targets) {
                // A move that gains nothing costs one and leaves the estimate no lower: at depth 2
                // with estimate 3 and bound 5 it needs at least 3 + 3 = 6, hence the bound plus
                // one.
                m_nextThreshold = std::min(m_nextThreshold, m_threshold + 1);
            }
            targets = gaining;
        }
        targets.forEach([&](int cell) {
            moveSlot(slot, cell);
            const int next = this->estimate();
            moveSlot(slot, from);
            // At depth 1 under bound 4, a move leaving estimate 2 totals 1 + 1 + 2 = 4 and is
            // kept; one leaving 3 totals 5 and is a candidate for the next bound.
            if (depth + 1 + next <= m_threshold) {
                children.push_back({slot, cell, next});
            } else {
                m_nextThreshold = std::min(m_nextThreshold, depth + 1 + next);
            }
        });
    }
    std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) { return a.estimate < b.estimate; });

    // `children` may be reused by deeper calls only at other depths, so it
    // stays valid while it is walked.
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Child child = children[i];
        const int from = m_slotCell[static_cast<std::size_t>(child.slot)];
        moveSlot(child.slot, child.cell);
        positionKey(m_key.data());
        if (m_table.visit(m_key.data(), positionHash(), static_cast<std::uint32_t>(depth + 1))) {
            const GridData_& target = m_level.cellPosition(child.cell);
            m_path.push_back({target.x, target.y, m_slotCoin[static_cast<std::size_t>(child.slot)]});
            const Search found = deepen(depth + 1, child.estimate);
            if (found != Search::NotFound) {
                // Found and Stopped return with the moves still made, and on Found m_path is the
                // answer. Only NotFound puts the coins back, which the next pass in solve()
                // depends on.
                return found;
            }
            m_path.pop_back();
        }
        moveSlot(child.slot, from);
    }
    return Search::NotFound;
}
