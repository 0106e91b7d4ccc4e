#pragma once

#include "game/data/LevelData.h"
#include "game/model/rules/GoalEnumerator.h"
#include "game/model/rules/RulesLevel.h"

#include <cstddef>
#include <optional>
#include <string>

namespace levels {

// How a level measures as a puzzle; see LevelQuality::measure.
struct QualityFigures {
    int fewest = 0;             // fewest moves
    int movable = 0;            // movable coins
    std::size_t solved = 0;     // solved positions of the board, reachable or not
    bool solvedComplete = true; // false when there were too many to list
    int optimalEnds = 0;        // solved positions reached by some shortest solution
    int legalFirstMoves = 0;
    int optimalFirstMoves = 0;  // first moves that some shortest solution starts with
    double greedyRate = 0;      // share of greedy games solved in the fewest moves
    double oncePerCoinRate = 0; // the same for the once-per-coin player
    // Share of greedy games that earn three stars: solved within one move
    // beyond one per coin (force-turn coins count, as the rank counts them).
    double greedyThreeStarRate = 0;
    int forceTurnCoins = 0;
    int neededForceTurnCoins = 0; // those without which the fewest moves no longer solve it
    bool diagonal = false;        // some coin powers along a diagonal direction
    bool blockedLine = false;     // in the end position a coin stops another coin's line
    // In the end position every line of every movable coin has the edge or a
    // hole right behind its coin: "back each coin against a wall" solves it.
    bool wallBacked = false;
    // log10 of the positions the movable coins can take (coins of one
    // direction set interchangeable): the size of the state space.
    double stateSpace = 0;
    double difficulty = 0;     // mean nodes of the propagating search
    int difficultyCutOffs = 0; // its searches cut off at the node cap
    bool exact = true;         // false when a count was cut off by a search limit

    double optimalFirstShare() const
    {
        return legalFirstMoves == 0 ? 0.0 : static_cast<double>(optimalFirstMoves) / legalFirstMoves;
    }
};

// Measures one level whose fewest moves are known:
//   - the solved positions of the board (GoalEnumerator) and how many of
//     them a shortest solution ends in;
//   - the legal first moves and how many of them keep a shortest solution;
//   - how often the greedy and the once-per-coin players (GreedyPlayer)
//     solve it in the fewest moves, and how often the greedy player earns
//     three stars, over a fixed number of seeded games;
//   - whether the end position is wall-backed, and the state space's size;
//   - for each force-turn coin, whether the level can still be solved in its
//     fewest moves with that coin inert (powering nowhere, still in the way);
//   - the difficulty (CoverSearch), averaged over seeded random orders.
// Every random choice is seeded, so the figures are the same on every run.
class LevelQuality {
public:
    static constexpr int kPlayerGames = 16;
    static constexpr int kDifficultyOrders = 8;
    static constexpr std::size_t kMaxSolvedPositions = 20'000;

    // `endSteps` is a shortest solution (it gives the end position checked
    // for blocked lines). `listed` may hold the level's solved positions as
    // the solver listed them, which saves listing them again. Nothing, with
    // the reason, when the level cannot be measured. Without
    // `withDifficulty` the difficulty is left at 0 (it is the dearest figure:
    // a generator measures it only for the level it keeps).
    static std::optional<QualityFigures> measure(const _Level_Data_& level, const RulesLevel& rules, int fewest,
                                                 const std::vector<GridData_>& endSteps, std::string* error,
                                                 const GoalEnumerator* listed = nullptr, bool withDifficulty = true);
    // Fills the difficulty figures (CoverSearch over the seeded orders).
    static void measureDifficulty(const RulesLevel& rules, QualityFigures& figures);

    // Whether some coin's line ends on a movable coin in the position.
    static bool hasBlockedLine(const RulesLevel& rules, const Occupancy& occupancy);
    // Whether every line of every movable coin in the position starts with
    // the edge or a hole behind the coin (and the position has a movable coin).
    static bool isWallBacked(const RulesLevel& rules, const Occupancy& occupancy);
    // log10 of the number of positions of the level's movable coins.
    static double stateSpace(const RulesLevel& rules);

    // One line of figures, as `pelmora-levels stats` prints it.
    static std::string describe(const QualityFigures& figures);
};

} // namespace levels
