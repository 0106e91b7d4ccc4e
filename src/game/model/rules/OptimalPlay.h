#pragma once

#include "game/model/rules/CellSet.h"
#include "game/model/rules/RulesLevel.h"
#include "game/model/rules/StateTable.h"

#include <cstddef>
#include <vector>

namespace levels {

// Answers "can this position reach that solved position in n moves?" for a
// level, which is what the optimal end positions and the optimal first moves
// are counted with. A solved position is a cell set per coin group, as
// GoalEnumerator lists them.
//
// The search is a depth-first walk bounded by the coins still off the
// target's cells (a move puts at most one coin in place), with a table of the
// positions already tried; when the bound is tight only moves that take a
// coin from a wrong cell onto one of its group's target cells are tried.
class OptimalPlay {
public:
    using Goal = std::vector<CellSet>; // per group of RulesLevel::groups()

    // Positions a single question may visit; past it the answer is "yes",
    // which can only make a level look looser than it is, never tighter.
    static constexpr std::size_t kMaxNodes = 200'000;

    explicit OptimalPlay(const RulesLevel& level);

    // Whether `goal` is reachable from `occupancy` in at most `moves` moves.
    bool canReach(const Occupancy& occupancy, const Goal& goal, int moves);

    // Coins of the position not on a cell of their group in `goal`: the
    // fewest moves that could reach it.
    int misplaced(const Occupancy& occupancy, const Goal& goal) const;

    // Every legal move from `occupancy`, as (coin, cell) pairs.
    std::vector<std::pair<int, int>> legalMoves(const Occupancy& occupancy) const;

    bool lastAnswerExact() const { return m_exact; }

private:
    bool search(int depth);
    int misplacedNow() const;
    void moveSlot(int slot, int cell);
    void positionKey(std::uint8_t* key) const;
    std::uint64_t positionHash() const;

    const RulesLevel& m_level;
    std::vector<int> m_slotCoin; // movable coins in group order
    std::vector<int> m_slotGroup;
    std::vector<int> m_slotCell;
    std::vector<CellSet> m_groupCells;
    Occupancy m_occupancy{};
    const Goal* m_goal = nullptr;
    int m_bound = 0;
    std::size_t m_nodes = 0;
    bool m_exact = true;
    StateTable m_table;
    std::vector<std::uint8_t> m_key;
};

} // namespace levels
