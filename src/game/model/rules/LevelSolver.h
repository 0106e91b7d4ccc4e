#pragma once

#include "game/model/rules/GoalEnumerator.h"
#include "game/model/rules/RulesLevel.h"
#include "game/model/rules/SolveBudget.h"
#include "game/model/rules/SolveResult.h"
#include "game/model/rules/StateTable.h"

#include <cstdint>
#include <vector>

// Finds a shortest solution of a level and proves that none is shorter.
//
// First every solved position is listed (GoalEnumerator). A move changes one
// coin's cell, so a position needs at least as many moves as it has coins off
// the nearest solved position: an estimate that never overstates and changes
// by at most one per move. An iterative-deepening search with that estimate
// and a table of positions already searched (coins of one group are
// interchangeable, so positions are compared as cell sets per group) then
// tries ever longer solutions; the first one found is shortest. While the
// estimate uses the whole bound, only moves onto a cell of some solved
// position can keep to it, which cuts most of the moves at each step.
class LevelSolver {
public:
    // Solved positions kept for the estimate; past this the search falls back
    // to a plain "solved or not" estimate, slower but still exact.
    static constexpr std::size_t kMaxGoals = 20'000;

    explicit LevelSolver(const RulesLevel& level);

    // One search per solver: it works on the solver's own copy of the start.
    SolveResult solve(SolveBudget& budget);

    // The solved positions listed by solve(), for callers that need them too;
    // their outcome tells whether the list is whole.
    const GoalEnumerator& goals() const { return m_goals; }

    // Reads the record, then solves it; Invalid with the reason when the
    // record cannot be played.
    static SolveResult solve(const _Level_Data_& level, SolveBudget& budget);

private:
    struct Child {
        int slot;
        int cell;
        int estimate;
    };

    enum class Search {
        Found,
        NotFound,
        Stopped
    };

    // The solved positions with the most coins already in place at a node
    // (`top`) and those one short (`second`), as bit sets over the positions.
    struct Best {
        int most = 0;
        std::vector<std::uint64_t> top;
        std::vector<std::uint64_t> second;
    };

    Search deepen(int depth, int estimate);
    void indexGoals();
    int estimate() const;
    void markBest(Best& best) const;
    // The estimate after a coin of `group` moves from one cell to another.
    int estimateAfter(const Best& best, int group, int from, int to) const;
    std::uint64_t* goalsAt(std::size_t group, int cell)
    {
        return m_goalsAt.data()
               + (group * static_cast<std::size_t>(m_level.cellCount()) + static_cast<std::size_t>(cell)) * m_goalWords;
    }
    const std::uint64_t* goalsAt(std::size_t group, int cell) const
    {
        return m_goalsAt.data()
               + (group * static_cast<std::size_t>(m_level.cellCount()) + static_cast<std::size_t>(cell)) * m_goalWords;
    }
    void moveSlot(int slot, int cell);
    std::uint64_t positionHash() const;
    void positionKey(std::uint8_t* key) const;

    const RulesLevel& m_level;
    int m_slotCount;
    std::vector<int> m_slotCoin; // movable coins in group order
    std::vector<int> m_slotGroup;
    std::vector<int> m_slotCell;
    Occupancy m_occupancy;
    std::vector<CellSet> m_groupCells;
    GoalEnumerator m_goals;
    bool m_useGoals = true;
    std::vector<CellSet> m_goalUnion; // per group: every cell it takes in some solved position
    std::size_t m_goalWords = 0;
    std::vector<std::uint64_t> m_goalsAt; // per group and cell: the solved positions with a coin of the group there
    std::vector<int> m_matches;           // per solved position: coins of the current position already in place
    std::vector<Best> m_top;              // per depth
    StateTable m_table;
    std::vector<std::vector<Child>> m_children;
    std::vector<GridData_> m_path;
    std::vector<std::uint8_t> m_key;
    int m_threshold = 0;
    int m_nextThreshold = 0;
    SolveBudget* m_budget = nullptr;
};
