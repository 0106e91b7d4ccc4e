#pragma once

#include "game/model/rules/CellSet.h"
#include "game/model/rules/LevelRandom.h"
#include "game/model/rules/RulesLevel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace levels {

// The difficulty measure: how much searching it takes to find a solved
// position the way a careful player reasons, by constraint propagation
// rather than by trying moves. The search takes the open cell with the
// fewest ways left to be filled (a coin standing on it or a line running into
// it), fails at once when some open cell has none, and tries the ways of the
// chosen cell in a random order. The nodes it visits before its first solved
// position, averaged over several orders, rise with the real work a level
// asks for and not with its size alone: a large board whose cells each have
// one way is quick.
class CoverSearch {
public:
    // Nodes a single search may visit; a search cut off counts this many.
    static constexpr std::size_t kMaxNodes = 100'000;

    explicit CoverSearch(const RulesLevel& level);

    // The mean node count over `orders` searches drawn from `seed`.
    double meanNodes(int orders, std::uint64_t seed);
    // How many searches of the last meanNodes were cut off at kMaxNodes.
    int cutOffs() const { return m_cutOffs; }

private:
    bool search();
    // Calls fn(group, spot) for each way to fill `cell`: a coin of a group
    // with coins left standing on it or on a free cell whose line runs into it.
    template <typename Fn>
    void forEachWay(int cell, Fn&& fn) const;
    void place(int group, int cell);
    void unplace(int group, int cell);

    const RulesLevel& m_level;
    Occupancy m_occupancy{};
    std::vector<int> m_remaining; // per group: coins not placed yet
    int m_remainingTotal = 0;
    std::size_t m_nodes = 0;
    int m_cutOffs = 0;
    LevelRandom m_random{0};
};

} // namespace levels
