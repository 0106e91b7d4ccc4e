#pragma once

#include "game/model/rules/RulesLevel.h"

#include <cstdint>

namespace levels {

// Two simple players that stand for a first guess at a level. A level that
// they solve in its fewest moves teaches nothing: the obvious drop is right.
//   - The greedy player makes, move after move, the drop that leaves the
//     most cells filled.
//   - The once-per-coin player takes the coins in a random order and drops
//     each, once, where it leaves the most cells filled.
// Ties are broken at random, so each plays many tries from one seed.
class GreedyPlayer {
public:
    enum class Style {
        Greedy,
        OncePerCoin
    };

    GreedyPlayer(const RulesLevel& level, Style style) : m_level(level), m_style(style) {}

    // The share of `tries` games (0..1) that solve the level in at most
    // `moves` moves: the fewest for an optimal game, or the most that still
    // earn three stars.
    double solveRate(int moves, int tries, std::uint64_t seed) const;

private:
    bool playOnce(int moves, std::uint64_t seed) const;

    const RulesLevel& m_level;
    Style m_style;
};

} // namespace levels
