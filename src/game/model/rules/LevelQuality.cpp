/*
 * Turns a level whose shortest length is known into figures about how it plays. The solved
 * positions come first, from the caller's list or a fresh one, and are narrowed to those a
 * shortest solution can end in; the count of good first moves depends on that narrowed list.
 * Simulated players, re-solving with one coin made inert, and checks on the played-out end
 * position add the rest. Running out of budget while listing gives no figures at all, while a list
 * that grows too long or an unfinished inert solve clears `exact`.
 */
#include "game/model/rules/LevelQuality.h"

#include "game/model/rules/CoverSearch.h"
#include "game/model/rules/GoalEnumerator.h"
#include "game/model/rules/GreedyPlayer.h"
#include "game/model/rules/LevelSolver.h"
#include "game/model/rules/OptimalPlay.h"
#include "game/model/rules/RulesBoard.h"

#include <cmath>
#include <cstdio>

namespace levels {

namespace {

// Fixed seeds: the figures of a level never change between runs.
constexpr std::uint64_t kGreedySeed = 0x5eed0001;
constexpr std::uint64_t kOnceSeed = 0x5eed0002;
constexpr std::uint64_t kDifficultySeed = 0x5eed0003;
constexpr std::size_t kGoalStates = 5'000'000;
constexpr std::size_t kInertSolveStates = 2'000'000;
constexpr std::uint32_t kDiagonals = DIRECTION_UR | DIRECTION_DR | DIRECTION_DL | DIRECTION_UL;
constexpr std::uint32_t kForceTurnKind = 2;

} // namespace

// Walks outwards along each line, passing over empty cells, and lets the first coin met decide. A
// coin that is not movable ends the line without counting, even if a movable one lies further on.
bool LevelQuality::hasBlockedLine(const RulesLevel& rules, const Occupancy& occupancy)
{
    for (int cell = 0; cell < rules.cellCount(); ++cell) {
        const std::int8_t coin = occupancy[static_cast<std::size_t>(cell)];
        if (coin == kNoCoin) {
            continue;
        }
        const std::uint32_t mask = rules.coin(coin).mask;
        for (int d = 0; d < RulesLevel::kDirections; ++d) {
            if ((mask & (1U << d)) == 0) {
                continue;
            }
            for (int next = rules.neighbour(cell, d); next >= 0; next = rules.neighbour(next, d)) {
                const std::int8_t other = occupancy[static_cast<std::size_t>(next)];
                if (other == kNoCoin) {
                    continue;
                }
                if (rules.coin(other).kind == RulesLevel::CoinKind::Movable) {
                    return true;
                }
                break;
            }
        }
    }
    return false;
}

bool LevelQuality::isWallBacked(const RulesLevel& rules, const Occupancy& occupancy)
{
    bool anyMovable = false;
    for (int cell = 0; cell < rules.cellCount(); ++cell) {
        const std::int8_t coin = occupancy[static_cast<std::size_t>(cell)];
        if (coin == kNoCoin || rules.coin(coin).kind != RulesLevel::CoinKind::Movable) {
            continue;
        }
        anyMovable = true;
        const std::uint32_t mask = rules.coin(coin).mask;
        for (int d = 0; d < RulesLevel::kDirections; ++d) {
            // The opposite of direction index d is d + 4 on both board shapes.
            const int behind = (d + RulesLevel::kDirections / 2) % RulesLevel::kDirections;
            // A cell behind the coin fails the test whether it is occupied or not. For d = 6 the
            // cell behind lies in direction (6 + 4) % 8 = 2.
            if ((mask & (1U << d)) != 0 && rules.neighbour(cell, behind) >= 0) {
                return false;
            }
        }
    }
    // A movable coin without directions has nothing to check and still counts here.
    return anyMovable;
}

// Sums logarithms, since the factorials themselves soon overflow an integer. With 5 open cells and
// groups of 2 and 1 coins there are 5! / (2! 1! 2!) = 30 positions, so the result is about 1.48.
double LevelQuality::stateSpace(const RulesLevel& rules)
{
    // Cells open to movable coins: all but those of the force-turn coins.
    const int open = rules.cellCount() - (rules.coinCount() - rules.movableCount());
    const auto log10Factorial = [](int n) {
        double sum = 0;
        for (int i = 2; i <= n; ++i) {
            sum += std::log10(static_cast<double>(i));
        }
        return sum;
    };
    // The multinomial open! / (g1! g2! ... (open - sum g)!).
    double result = log10Factorial(open);
    int placed = 0;
    for (const RulesLevel::Group& group : rules.groups()) {
        const int size = static_cast<int>(group.coins.size());
        result -= log10Factorial(size);
        placed += size;
    }
    return result - log10Factorial(open - placed);
}

std::optional<QualityFigures> LevelQuality::measure(const _Level_Data_& level, const RulesLevel& rules, int fewest,
                                                    const std::vector<GridData_>& endSteps, std::string* error,
                                                    const GoalEnumerator* listed, bool withDifficulty)
{
    QualityFigures figures;
    figures.fewest = fewest;
    figures.movable = rules.movableCount();

    // The solver's list is whole unless it stopped early, and then it is
    // listed here with a larger budget.
    std::optional<GoalEnumerator> own;
    const bool reuse = listed != nullptr && listed->outcome() == GoalEnumerator::Outcome::Complete;
    if (!reuse) {
        own.emplace(rules);
        SolveBudget goalBudget(std::nullopt, kGoalStates);
        own->run(goalBudget, kMaxSolvedPositions);
    }
    // `own` is declared outside the branch because this reference may point into it for the rest
    // of the function.
    const GoalEnumerator& goals = reuse ? *listed : *own;
    switch (goals.outcome()) {
    case GoalEnumerator::Outcome::OutOfBudget:
        if (error != nullptr) {
            *error = "too much work to list the solved positions";
        }
        return std::nullopt;
    // The positions listed so far are still used below, so counts drawn from them can fall short.
    case GoalEnumerator::Outcome::TooManyGoals:
        figures.solvedComplete = false;
        figures.exact = false;
        break;
    case GoalEnumerator::Outcome::Complete:
        break;
    }
    figures.solved = goals.goalCount();

    // The solved positions some shortest solution ends in.
    OptimalPlay play(rules);
    const Occupancy start = rules.startOccupancy();
    std::vector<OptimalPlay::Goal> optimal;
    for (std::size_t g = 0; g < goals.goalCount(); ++g) {
        OptimalPlay::Goal goal(rules.groups().size());
        for (std::size_t group = 0; group < goal.size(); ++group) {
            goal[group] = goals.goalCells(g, group);
        }
        // The count of misplaced coins is checked first, so canReach() runs just for goals that
        // pass it. lastAnswerExact() is read before another goal is tried, as it speaks of the
        // latest answer.
        if (play.misplaced(start, goal) <= fewest && play.canReach(start, goal, fewest)) {
            figures.exact = figures.exact && play.lastAnswerExact();
            optimal.push_back(std::move(goal));
        }
    }
    // A level without movable coins has its one position.
    figures.optimalEnds = rules.groups().empty() ? (goals.goalCount() > 0 ? 1 : 0) : static_cast<int>(optimal.size());

    const std::vector<std::pair<int, int>> firstMoves = play.legalMoves(start);
    figures.legalFirstMoves = static_cast<int>(firstMoves.size());
    for (const auto& [coin, cell] : firstMoves) {
        Occupancy after = start;
        after[static_cast<std::size_t>(rules.coin(coin).startCell)] = kNoCoin;
        after[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(coin);
        for (const OptimalPlay::Goal& goal : optimal) {
            // Trying `optimal` is enough: a listed goal within fewest - 1 moves of here is within
            // `fewest` of the start. With fewest = 4 the goal must be at most 3 moves away; with
            // fewest = 0 no first move counts. The break counts a move once, however many goals it
            // suits.
            if (fewest >= 1 && play.misplaced(after, goal) <= fewest - 1 && play.canReach(after, goal, fewest - 1)) {
                figures.exact = figures.exact && play.lastAnswerExact();
                ++figures.optimalFirstMoves;
                break;
            }
        }
    }

    const GreedyPlayer greedy(rules, GreedyPlayer::Style::Greedy);
    figures.greedyRate = greedy.solveRate(fewest, kPlayerGames, kGreedySeed);
    figures.greedyThreeStarRate = greedy.solveRate(rules.coinCount() + 1, kPlayerGames, kGreedySeed);
    figures.oncePerCoinRate =
        GreedyPlayer(rules, GreedyPlayer::Style::OncePerCoin).solveRate(fewest, kPlayerGames, kOnceSeed);

    for (std::size_t i = 0; i < level.coins.size(); ++i) {
        if (level.coins[i].type != kForceTurnKind) {
            continue;
        }
        ++figures.forceTurnCoins;
        // The coin keeps its cell and loses its directions, so the test is about its power alone.
        // Each coin gets its own copy and a fresh budget, so one costly solve takes nothing from
        // the next.
        _Level_Data_ inert = level;
        inert.coins[i].direction = 0;
        SolveBudget budget(std::nullopt, kInertSolveStates);
        const SolveResult result = LevelSolver::solve(inert, budget);
        if (result.status == SolveStatus::OutOfBudget) {
            figures.exact = false; // counted as not needed: the stricter reading
        } else if (result.status != SolveStatus::Solved || static_cast<int>(result.steps.size()) > fewest) {
            // An unsolvable or invalid result counts as needed too. With fewest = 5, a solution of
            // 6 steps counts and one of 5 does not.
            ++figures.neededForceTurnCoins;
        }
    }

    for (int coin = 0; coin < rules.coinCount(); ++coin) {
        figures.diagonal = figures.diagonal || (rules.coin(coin).mask & kDiagonals) != 0;
    }
    RulesBoard board(rules);
    // When the steps cannot be played there is no end position to judge, and both flags stay
    // false.
    if (board.play(endSteps)) {
        figures.blockedLine = hasBlockedLine(rules, board.occupancy());
        figures.wallBacked = isWallBacked(rules, board.occupancy());
    }
    figures.stateSpace = stateSpace(rules);
    if (withDifficulty) {
        measureDifficulty(rules, figures);
    }
    return figures;
}

// Can be called later on figures measured without the difficulty. The cut-offs are read after
// meanNodes() because that call runs the searches.
void LevelQuality::measureDifficulty(const RulesLevel& rules, QualityFigures& figures)
{
    CoverSearch cover(rules);
    figures.difficulty = cover.meanNodes(kDifficultyOrders, kDifficultySeed);
    figures.difficultyCutOffs = cover.cutOffs();
}

std::string LevelQuality::describe(const QualityFigures& f)
{
    char text[512];
    // Text beyond the buffer is dropped and the result still ends in a zero. The arguments must
    // match the format in order and type.
    std::snprintf(
        text, sizeof text,
        "fewest %d, coins %d, solved positions %zu%s, optimal ends %d, optimal first moves %d/%d, greedy %.2f, "
        "greedy three stars %.2f, once-per-coin %.2f, force-turn needed %d/%d, diagonal %s, blocked line %s, "
        "wall-backed %s, state space 10^%.1f, difficulty %.1f (%d of %d searches cut off)%s",
        f.fewest, f.movable, f.solved, f.solvedComplete ? "" : "+", f.optimalEnds, f.optimalFirstMoves,
        f.legalFirstMoves, f.greedyRate, f.greedyThreeStarRate, f.oncePerCoinRate, f.neededForceTurnCoins,
        f.forceTurnCoins, f.diagonal ? "yes" : "no", f.blockedLine ? "yes" : "no", f.wallBacked ? "yes" : "no",
        f.stateSpace, f.difficulty, f.difficultyCutOffs, kDifficultyOrders, f.exact ? "" : ", some counts cut off");
    return text;
}

} // namespace levels
