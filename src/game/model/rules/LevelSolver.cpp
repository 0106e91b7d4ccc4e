/*
 * Searches for a solution under a bound on its length and raises the bound until one fits or
 * nothing is left to try. Solved positions are indexed as bit sets per group and cell, so the
 * effect of a move on the estimate can be read without making the move. moveSlot() is the one
 * place that changes the position, and it keeps occupancy, group cells, slot cells and match
 * counts in step. deepen() takes back each move that fails but leaves the position as it is when
 * it finds a solution or stops, so a solver serves for one search.
 */
#include "game/model/rules/LevelSolver.h"

#include "game/model/rules/PositionKey.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

// Marks a round in which no move was cut off by the bound.
constexpr int kNoThreshold = std::numeric_limits<int>::max();

} // namespace

// The slot vectors run in parallel: one index gives a movable coin's number, group and current
// cell. The level is held by reference and must outlive the solver.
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
    // The budget may already be partly spent by the caller, so the result reports the difference.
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
    // A partial list may lack the nearest solved position, and the estimate would then overstate
    // the moves needed. It is left unused.
    case GoalEnumerator::Outcome::TooManyGoals:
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
        indexGoals();
    }

    // Needs the match counts from indexGoals(). With 5 coins and at best 2 already in place, the
    // first bound is 3.
    const int start = estimate();
    for (m_threshold = start;;) {
        m_nextThreshold = kNoThreshold;
        // Positions seen under a smaller bound must be searched again under this one, so the table
        // starts empty. Entering the start at depth 0 lets the table recognise a return to it.
        m_table.clear();
        positionKey(m_key.data());
        m_table.visit(m_key.data(), positionHash(), 0);
        m_path.clear();
        // Sized before the search because deepen() holds references to these elements while it
        // calls itself; growing them there would leave the references dangling.
        m_children.resize(static_cast<std::size_t>(m_threshold) + 1);
        m_top.resize(static_cast<std::size_t>(m_threshold) + 1);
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

void LevelSolver::indexGoals()
{
    const std::size_t goals = m_goals.goalCount();
    const std::size_t groups = m_groupCells.size();
    // Rounds up to whole 64-bit words: 64 goals take 1 word, 65 take 2. Goal 70 is then bit 6 of
    // word 1.
    m_goalWords = (goals + 63) / 64;
    m_goalsAt.assign(groups * static_cast<std::size_t>(m_level.cellCount()) * m_goalWords, 0);
    m_matches.assign(goals, 0);
    for (std::size_t goal = 0; goal < goals; ++goal) {
        for (std::size_t g = 0; g < groups; ++g) {
            const CellSet& cells = m_goals.goalCells(goal, g);
            m_goalUnion[g] |= cells;
            cells.forEach([&](int cell) { goalsAt(g, cell)[goal / 64] |= std::uint64_t{1} << (goal % 64); });
            // Counts against the start position, so this must run before any move; moveSlot() then
            // keeps the counts current.
            m_matches[goal] += (cells & m_groupCells[g]).count();
        }
    }
}

int LevelSolver::estimate() const
{
    if (!m_useGoals) {
        return m_level.filledCells(m_occupancy) == m_level.allCells() ? 0 : 1;
    }
    // With no movable coin the only position is the start, solved or not.
    if (m_slotCount == 0) {
        return m_goals.goalCount() > 0 ? 0 : 1;
    }
    return m_slotCount - *std::max_element(m_matches.begin(), m_matches.end());
}

// One move changes a match count by at most one, so a goal two or more below the best can never
// decide the next estimate: it reaches most - 1 at best, and a goal now at the top keeps at least
// that.
void LevelSolver::markBest(Best& best) const
{
    best.most = *std::max_element(m_matches.begin(), m_matches.end());
    best.top.assign(m_goalWords, 0);
    best.second.assign(m_goalWords, 0);
    for (std::size_t goal = 0; goal < m_matches.size(); ++goal) {
        const std::uint64_t bit = std::uint64_t{1} << (goal % 64);
        if (m_matches[goal] == best.most) {
            best.top[goal / 64] |= bit;
        } else if (m_matches[goal] == best.most - 1) {
            best.second[goal / 64] |= bit;
        }
    }
}

// With 6 coins and best.most = 4 the estimate is now 2. It becomes 1 if a top goal gains, stays 2
// if a top goal loses nothing or a second one gains, and is 3 otherwise.
int LevelSolver::estimateAfter(const Best& best, int group, int from, int to) const
{
    // A move changes a solved position's match count by at most one: up when
    // it lands on one of its cells without leaving another, down the other way.
    const auto g = static_cast<std::size_t>(group);
    const std::uint64_t* leaving = goalsAt(g, from);
    const std::uint64_t* landing = goalsAt(g, to);
    bool kept = false;
    for (std::size_t w = 0; w < m_goalWords; ++w) {
        const std::uint64_t gains = landing[w] & ~leaving[w];
        const std::uint64_t losses = leaving[w] & ~landing[w];
        if ((best.top[w] & gains) != 0) {
            return m_slotCount - best.most - 1;
        }
        kept = kept || (best.top[w] & ~losses) != 0 || (best.second[w] & gains) != 0;
    }
    return m_slotCount - (kept ? best.most : best.most - 1);
}

// Moving the slot back to its old cell undoes everything exactly, which deepen() relies on.
void LevelSolver::moveSlot(int slot, int cell)
{
    const auto s = static_cast<std::size_t>(slot);
    const auto g = static_cast<std::size_t>(m_slotGroup[s]);
    const int from = m_slotCell[s];
    if (m_useGoals && m_goalWords > 0) {
        const std::uint64_t* leaving = goalsAt(g, from);
        const std::uint64_t* landing = goalsAt(g, cell);
        for (std::size_t w = 0; w < m_goalWords; ++w) {
            // Visits the set bits from the lowest up, clearing each in turn: for bits 10100 in
            // word 1, goals 66 and 68 gain a match.
            for (std::uint64_t bits = landing[w] & ~leaving[w]; bits != 0; bits &= bits - 1) {
                ++m_matches[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
            }
            for (std::uint64_t bits = leaving[w] & ~landing[w]; bits != 0; bits &= bits - 1) {
                --m_matches[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
            }
        }
    }
    m_occupancy[static_cast<std::size_t>(from)] = kNoCoin;
    m_groupCells[g].remove(from);
    m_occupancy[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(m_slotCoin[s]);
    m_groupCells[g].add(cell);
    m_slotCell[s] = cell;
}

std::uint64_t LevelSolver::positionHash() const
{
    return PositionKey::hash(m_groupCells);
}

void LevelSolver::positionKey(std::uint8_t* key) const
{
    PositionKey::write(m_groupCells, key);
}

// Expects `estimate` to belong to the current position, where 0 means solved. That test comes
// before the budget is charged, so a solution already reached is not lost to an empty budget.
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
    Best& best = m_top[static_cast<std::size_t>(depth)];
    if (m_useGoals) {
        markBest(best);
    }
    // When the estimate already uses the whole bound, a move must bring a coin
    // onto a cell of a solved position; other moves cannot lower it.
    const bool mustGain = m_useGoals && depth + estimate == m_threshold;
    for (int slot = 0; slot < m_slotCount; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        const int from = m_slotCell[s];
        // The coin is lifted while the filled cells are worked out, so its own power does not rule
        // out a target, and put back before anything else reads the occupancy.
        m_occupancy[static_cast<std::size_t>(from)] = kNoCoin;
        CellSet targets = m_level.allCells().minus(m_level.filledCells(m_occupancy));
        m_occupancy[static_cast<std::size_t>(from)] = static_cast<std::int8_t>(m_slotCoin[s]);
        // With the coin lifted its own cell may look unfilled, but staying put is not a move.
        targets.remove(from);
        if (mustGain) {
            const CellSet gaining = targets & m_goalUnion[static_cast<std::size_t>(m_slotGroup[s])];
            // At depth 2 with estimate 3 and bound 5, a move that gains nothing needs at least 2 +
            // 1 + 3 = 6. The next bound is therefore noted as 6 without looking at those moves one
            // by one.
            if (gaining != targets) {
                m_nextThreshold = std::min(m_nextThreshold, m_threshold + 1);
            }
            targets = gaining;
        }
        targets.forEach([&](int cell) {
            int next = 0;
            if (m_useGoals) {
                next = estimateAfter(best, m_slotGroup[s], from, cell);
            } else {
                moveSlot(slot, cell);
                next = this->estimate();
                moveSlot(slot, from);
            }
            if (depth + 1 + next <= m_threshold) {
                children.push_back({slot, cell, next});
            } else {
                // Keeping the smallest total above the bound means the next round skips no
                // possible length.
                m_nextThreshold = std::min(m_nextThreshold, depth + 1 + next);
            }
        });
    }
    // Most promising moves come first; the stable sort keeps ties in slot and cell order, so the
    // solution found is repeatable.
    std::stable_sort(children.begin(), children.end(),
                     [](const Child& a, const Child& b) { return a.estimate < b.estimate; });

    // `children` may be reused by deeper calls only at other depths, so it
    // stays valid while it is walked.
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Child child = children[i];
        const int from = m_slotCell[static_cast<std::size_t>(child.slot)];
        moveSlot(child.slot, child.cell);
        positionKey(m_key.data());
        // Key and hash are taken after the move, from the same group cells. The depth goes along
        // because a position reached in fewer moves leaves more of the bound to spend.
        if (m_table.visit(m_key.data(), positionHash(), static_cast<std::uint32_t>(depth + 1))) {
            const GridData_& target = m_level.cellPosition(child.cell);
            m_path.push_back({target.x, target.y, m_slotCoin[static_cast<std::size_t>(child.slot)]});
            const Search found = deepen(depth + 1, child.estimate);
            // Returns without popping the path, so on success m_path holds the whole solution for
            // solve() to copy.
            if (found != Search::NotFound) {
                return found;
            }
            m_path.pop_back();
        }
        moveSlot(child.slot, from);
    }
    return Search::NotFound;
}
