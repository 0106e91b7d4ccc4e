#pragma once

#include "game/board/rules/GoalEnumerator.h"
#include "game/board/rules/RulesLevel.h"
#include "game/board/rules/SolveBudget.h"
#include "game/board/rules/SolveResult.h"
#include "game/board/rules/StateTable.h"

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
// tries ever longer solutions; the first one found is shortest. When the
// estimate is exact so far only moves onto a cell of some solved position
// can keep to the bound, which keeps most searches to a few hundred positions.
class LevelSolver {
public:
    // Solved positions kept for the estimate; past this the search falls back
    // to a plain "solved or not" estimate, slower but still exact.
    static constexpr std::size_t kMaxGoals = 20'000;

    explicit LevelSolver(const RulesLevel& level);

    SolveResult solve(SolveBudget& budget);

    // Reads the record, then solves it; Invalid with the reason when the
    // record cannot be played.
    static SolveResult solve(const _Level_Data_& level, SolveBudget& budget);

private:
    struct Child {
        int slot;
        int cell;
        int estimate;
    };

    enum class Search { Found, NotFound, Stopped };

    Search deepen(int depth, int estimate);
    int estimate() const;
    void moveSlot(int slot, int cell);
    std::uint64_t positionHash() const;
    void positionKey(std::uint8_t* key) const;

    const RulesLevel& m_level;
    int m_slotCount;
    std::vector<int> m_slotCoin;  // movable coins in group order
    std::vector<int> m_slotGroup;
    std::vector<int> m_slotCell;
    Occupancy m_occupancy;
    std::vector<CellSet> m_groupCells;
    GoalEnumerator m_goals;
    bool m_useGoals = true;
    std::vector<CellSet> m_goalUnion; // per group: every cell it takes in some solved position
    StateTable m_table;
    std::vector<std::vector<Child>> m_children;
    std::vector<GridData_> m_path;
    std::vector<std::uint8_t> m_key;
    int m_threshold = 0;
    int m_nextThreshold = 0;
    SolveBudget* m_budget = nullptr;
};
