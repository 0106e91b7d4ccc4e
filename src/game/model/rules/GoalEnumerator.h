#pragma once

#include "game/model/rules/CellSet.h"
#include "game/model/rules/RulesLevel.h"
#include "game/model/rules/SolveBudget.h"

#include <cstddef>
#include <vector>

// Lists every solved position of a level: each way to stand the movable coins
// (force-turn coins keep their cells) so that every cell holds a coin, real or
// powered. Coins of one group are interchangeable, so a position is a set of
// cells per group.
//
// The search covers cells one at a time: the cell with the fewest ways left to
// be covered must hold a coin not yet placed or lie on one of its lines, so
// the search branches on those ways only. The k-th way is tried with ways
// 1..k-1 excluded, which splits the positions into disjoint branches and finds
// each exactly once. A branch ends when even the best spots of the coins
// still to place could not fill the cells left open.
class GoalEnumerator {
public:
    enum class Outcome {
        Complete,
        TooManyGoals,
        OutOfBudget
    };

    explicit GoalEnumerator(const RulesLevel& level);

    // Stops early past `maxGoals` positions or when the budget is spent.
    Outcome run(SolveBudget& budget, std::size_t maxGoals);

    // The outcome of the last run (Complete before any).
    Outcome outcome() const { return m_outcome; }
    std::size_t goalCount() const
    {
        return m_groupCount == 0 ? m_goalsWithoutGroups : m_goalCells.size() / m_groupCount;
    }
    // The cells of group `group` in solved position `goal`.
    const CellSet& goalCells(std::size_t goal, std::size_t group) const
    {
        return m_goalCells[goal * m_groupCount + group];
    }

private:
    void cover();
    // Places a coin on each way of the current level in turn (Level::chosen).
    void branch();
    void recordIfSolved();
    void place(int group, int cell);
    void unplace(int group, int cell);
    // Fills ways[g] with the free spots from which a coin of group g would
    // fill the cell; returns how many there are in all.
    int waysToCover(int cell, CellSet* ways) const;
    // The most open cells `coins` more coins of the group could fill.
    int bestGains(int group, const CellSet& open, int coins) const;
    bool stop();

    const RulesLevel& m_level;
    std::size_t m_groupCount;
    Occupancy m_occupancy;
    std::vector<int> m_remaining;
    std::vector<CellSet> m_placed;
    std::vector<CellSet> m_excluded;
    // Scratch space of one level of the search.
    struct Level {
        std::vector<CellSet> ways;              // per open cell, one set per group
        std::vector<std::pair<int, int>> order; // (ways, open cell number), fewest first
        std::vector<CellSet> used;
        std::vector<CellSet> chosen; // the ways of the cell branched on
    };
    std::vector<Level> m_levels;
    std::size_t m_depth = 0;
    int m_remainingTotal = 0;
    std::vector<CellSet> m_goalCells;
    std::size_t m_goalsWithoutGroups = 0;
    SolveBudget* m_budget = nullptr;
    std::size_t m_maxGoals = 0;
    Outcome m_outcome = Outcome::Complete;
};
