/*
 * Measures how often a player that looks one drop ahead solves a level. solveRate draws a fresh
 * seed for each try, and playOnce plays that game on its own occupancy array, scoring trial drops
 * by how many cells they leave filled.
 */
#include "game/model/rules/GreedyPlayer.h"

#include "game/model/rules/LevelRandom.h"

#include <vector>

namespace levels {

double GreedyPlayer::solveRate(int moves, int tries, std::uint64_t seed) const
{
    if (tries <= 0) {
        return 0.0;
    }
    LevelRandom seeds(seed);
    int wins = 0;
    for (int t = 0; t < tries; ++t) {
        wins += playOnce(moves, seeds.next()) ? 1 : 0;
    }
    return static_cast<double>(wins) / tries;
}

bool GreedyPlayer::playOnce(int moves, std::uint64_t seed) const
{
    LevelRandom random(seed);
    Occupancy occupancy = m_level.startOccupancy();
    // Maps a coin to its cell, the reverse of occupancy. A move has to update both, or the next
    // turn lifts the coin from the wrong cell.
    std::vector<int> coinCell(static_cast<std::size_t>(m_level.coinCount()));
    std::vector<int> movable;
    for (int coin = 0; coin < m_level.coinCount(); ++coin) {
        coinCell[static_cast<std::size_t>(coin)] = m_level.coin(coin).startCell;
        if (m_level.coin(coin).kind == RulesLevel::CoinKind::Movable) {
            movable.push_back(coin);
        }
    }
    if (m_style == Style::OncePerCoin) {
        for (std::size_t i = movable.size(); i > 1; --i) {
            std::swap(movable[i - 1], movable[random.below(static_cast<std::uint32_t>(i))]);
        }
    }
    const int allCells = m_level.allCells().count();
    // In the once-per-coin style the turn number is also the index into movable, so turns stop at
    // the coin count: 5 moves with 3 coins give 3 turns.
    const int turns = m_style == Style::Greedy ? moves : std::min<int>(moves, static_cast<int>(movable.size()));
    for (int turn = 0; turn < turns; ++turn) {
        if (m_level.filledCells(occupancy).count() == allCells) {
            return true;
        }
        // The candidates: every coin (greedy) or the next coin in line.
        const std::size_t firstCoin = m_style == Style::Greedy ? 0 : static_cast<std::size_t>(turn);
        const std::size_t endCoin = m_style == Style::Greedy ? movable.size() : firstCoin + 1;
        int bestFill = -1;
        int bestCoin = -1;
        int bestCell = -1;
        std::uint32_t ties = 0;
        for (std::size_t i = firstCoin; i < endCoin; ++i) {
            const int coin = movable[i];
            const int from = coinCell[static_cast<std::size_t>(coin)];
            // The coin is lifted first, so the targets are cells the other coins leave unfilled.
            // Cells filled just by this coin's own lines therefore count as targets, while its old
            // cell is removed below so that a move changes something.
            occupancy[static_cast<std::size_t>(from)] = kNoCoin;
            CellSet targets = m_level.allCells().minus(m_level.filledCells(occupancy));
            targets.remove(from);
            targets.forEach([&](int cell) {
                occupancy[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(coin);
                const int fill = m_level.filledCells(occupancy).count();
                occupancy[static_cast<std::size_t>(cell)] = kNoCoin;
                // Reservoir choice among the best drops: each equally likely.
                if (fill > bestFill) {
                    bestFill = fill;
                    ties = 1;
                    bestCoin = coin;
                    bestCell = cell;
                } else if (fill == bestFill && random.below(++ties) == 0) {
                    bestCoin = coin;
                    bestCell = cell;
                }
            });
            // Put back before the next candidate is tried, so that all coins are compared from the
            // same position.
            occupancy[static_cast<std::size_t>(from)] = static_cast<std::int8_t>(coin);
        }
        if (bestCoin < 0) {
            return false; // no coin can move
        }
        occupancy[static_cast<std::size_t>(coinCell[static_cast<std::size_t>(bestCoin)])] = kNoCoin;
        occupancy[static_cast<std::size_t>(bestCell)] = static_cast<std::int8_t>(bestCoin);
        coinCell[static_cast<std::size_t>(bestCoin)] = bestCell;
    }
    // The check at the top of the loop runs before a move, so a win on the last move is seen here.
    return m_level.filledCells(occupancy).count() == allCells;
}

} // namespace levels
