/*
 * Checks LevelSolver against a plain breadth-first search, which serves as the reference for the
 * shortest solution. Each level goes through RulesLevel::create to both solvers; status and number
 * of moves must agree, and the steps found are replayed on a RulesBoard to show that they are
 * legal and end solved. Hand-made levels fix the exact move counts, and random ones widen the
 * sample. The last tests cover a spent budget and a record that cannot be played.
 */
#include "game/model/rules/LevelSolver.h"
#include "game/model/rules/BreadthFirstSolver.h"
#include "game/model/rules/RulesBoard.h"

#include "game/model/rules/RulesTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>

using pe::test::CoinPlacement;
using pe::test::drawLevel;
using pe::test::randomBoard;

namespace {

constexpr std::uint32_t kSquare = 0;
constexpr std::uint32_t kHex = 1;

// One level with its expected outcome. fewestMoves is compared only when the status is Solved, so
// the unsolvable cases just carry 0.
struct SolverCase {
    const char* name;
    _Level_Data_ level;
    SolveStatus status;
    std::size_t fewestMoves;
    bool someCoinMovesTwice;
};

std::vector<SolverCase> solverCases()
{
    // In the first case the coin at column 1 powers columns 1 and 2, and one move to column 0
    // fills the row. In the case of force-turn coins reaching each other, the right-going coin
    // moves to (0, 0): its line triggers the coin at (1, 0), which powers down into (1, 1), which
    // powers left into (0, 1), and all four cells are filled.
    return {
        {"one coin, one move", drawLevel(kSquare, {"..."}, {{1, 0, DIRECTION_R}}), SolveStatus::Solved, 1, false},
        {"already solved", drawLevel(kSquare, {"..."}, {{0, 0, DIRECTION_R}}), SolveStatus::Solved, 0, false},
        {"holes", drawLevel(kSquare, {"....", ".##.", "...."}, {{0, 2, 0x55}, {1, 2, 0x14}}), SolveStatus::Solved, 3,
         true},
        {"coin moves twice", drawLevel(kSquare, {"..", "#.", "..", ".."}, {{1, 2, 0x55}, {1, 0, DIRECTION_D}}),
         SolveStatus::Solved, 3, true},
        {"force-turn coin",
         drawLevel(kSquare, {"...", "..#", "..#"}, {{0, 0, 0x05}, {0, 2, 0x44}, {0, 1, DIRECTION_R, true}}),
         SolveStatus::Solved, 3, true},
        {"hexagonal with force-turn coin",
         drawLevel(kHex, {"...", "..."}, {{1, 1, 0x44}, {0, 0, DIRECTION_L}, {1, 0, DIRECTION_R, true}}),
         SolveStatus::Solved, 3, true},
        {"hexagonal row", drawLevel(kHex, {"....", "...."}, {{1, 0, 0x44}, {3, 1, DIRECTION_R}}), SolveStatus::Solved,
         1, false},
        {"force-turn coins reaching each other",
         drawLevel(kSquare, {"..", ".."},
                   {{0, 1, DIRECTION_R}, {1, 0, DIRECTION_D, true}, {1, 1, DIRECTION_U | DIRECTION_L, true}}),
         SolveStatus::Solved, 1, false},
        {"no solved position", drawLevel(kSquare, {"..."}, {{0, 0, DIRECTION_U}}), SolveStatus::Unsolvable, 0, false},
        // Lifting the down coin lets the other fill its cell; the other can only
        // swap sides of it. Solved positions exist but none can be reached.
        {"solved position out of reach", drawLevel(kSquare, {"..."}, {{0, 0, 0x44}, {1, 0, DIRECTION_D}}),
         SolveStatus::Unsolvable, 0, false},
    };
}

// The value of a step is the index of the coin it moves, so two steps with equal values move the
// same coin. Comparing all pairs is fine for solutions of a few steps.
bool movesSomeCoinTwice(const std::vector<GridData_>& steps)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (std::size_t j = i + 1; j < steps.size(); ++j) {
            if (steps[i].value == steps[j].value) {
                return true;
            }
        }
    }
    return false;
}

// Starts from the level's own start position and applies the steps in order. An already solved
// level has an empty list, which play must accept as well.
void expectReplaySolves(const RulesLevel& level, const std::vector<GridData_>& steps, const char* name)
{
    RulesBoard board(level);
    EXPECT_TRUE(board.play(steps)) << name;
    EXPECT_TRUE(board.isSolved()) << name;
}

} // namespace

TEST(LevelSolver, AgreesWithBreadthFirstSearchOnHandMadeLevels)
{
    for (const SolverCase& c : solverCases()) {
        std::string error;
        const std::optional<RulesLevel> level = RulesLevel::create(c.level, &error);
        ASSERT_TRUE(level.has_value()) << c.name << ": " << error;
        // Separate budgets, so that what one search spends is not missing from the other.
        SolveBudget bestFirstBudget;
        SolveBudget plainBudget;
        const SolveResult best = LevelSolver(*level).solve(bestFirstBudget);
        const SolveResult plain = BreadthFirstSolver(*level).solve(plainBudget);
        EXPECT_EQ(best.status, c.status) << c.name;
        EXPECT_EQ(plain.status, c.status) << c.name;
        if (c.status != SolveStatus::Solved) {
            continue;
        }
        // Comparing both with the fixed number catches a mistake the two solvers might share,
        // which comparing them with each other would not.
        EXPECT_EQ(best.steps.size(), c.fewestMoves) << c.name;
        EXPECT_EQ(plain.steps.size(), c.fewestMoves) << c.name;
        expectReplaySolves(*level, best.steps, c.name);
        expectReplaySolves(*level, plain.steps, c.name);
        if (c.someCoinMovesTwice) {
            // More moves than movable coins: every shortest solution moves one twice.
            EXPECT_GT(best.steps.size(), static_cast<std::size_t>(level->movableCount())) << c.name;
            // With two movable coins and three moves, one coin has to move twice; the list of
            // steps must show it.
            EXPECT_TRUE(movesSomeCoinTwice(best.steps)) << c.name;
        }
    }
}

TEST(LevelSolver, AgreesWithBreadthFirstSearchOnRandomSmallLevels)
{
    // Small random boards of both shapes, with holes and force-turn coins.
    const std::uint32_t squareMasks[] = {0x04, 0x05, 0x55, 0x44, 0x11, 0x40, 0x10, 0x01, 0x14, 0x50, 0x41};
    // None of these masks has bit 0 or bit 4, up and down, because a hexagonal board has no
    // neighbours in those directions and such coins would power nothing there.
    const std::uint32_t hexMasks[] = {0x04, 0x40, 0x44, 0x22, 0x88};
    std::mt19937 random(20240607);
    int solved = 0;
    int unsolvable = 0;
    // Boards stay within 5 x 4 cells and four coins, at most 20 * 19 * 18 * 17 = 116280
    // placements, which keeps the plain search affordable over 200 rounds. The fixed seed repeats
    // the same boards on each run, so a reported round number can be looked up again.
    for (int round = 0; round < 200; ++round) {
        const std::uint32_t type = random() % 4 == 0 ? kHex : kSquare;
        const int columns = 2 + static_cast<int>(random() % 4);
        const int rows = 2 + static_cast<int>(random() % 3);
        auto [picture, cells] = randomBoard(random, columns, rows, 6);
        std::vector<CoinPlacement> coins;
        const std::size_t coinCount = std::min<std::size_t>(1 + random() % 4, cells.size());
        for (std::size_t i = 0; i < coinCount; ++i) {
            const std::uint32_t mask = type == kHex ? hexMasks[random() % 5] : squareMasks[random() % 11];
            coins.push_back({cells[i].first, cells[i].second, mask, random() % 5 == 0});
        }
        const _Level_Data_ data = drawLevel(type, picture, coins);
        std::string error;
        const std::optional<RulesLevel> level = RulesLevel::create(data, &error);
        if (!level) {
            continue; // every cell a hole
        }
        SolveBudget bestFirstBudget;
        SolveBudget plainBudget;
        const SolveResult best = LevelSolver(*level).solve(bestFirstBudget);
        const SolveResult plain = BreadthFirstSolver(*level).solve(plainBudget);
        // Stops at the first disagreement, since the step counts below mean nothing when the
        // outcomes differ.
        ASSERT_EQ(best.status, plain.status) << "round " << round;
        if (best.status == SolveStatus::Solved) {
            ++solved;
            ASSERT_EQ(best.steps.size(), plain.steps.size()) << "round " << round;
            RulesBoard board(*level);
            ASSERT_TRUE(board.play(best.steps)) << "round " << round;
            ASSERT_TRUE(board.isSolved()) << "round " << round;
        } else {
            ++unsolvable;
        }
    }
    // The sample must exercise both outcomes to mean anything.
    EXPECT_GT(solved, 40);
    // Unsolvable boards need their own floor: only they show that the solver can rule out a
    // solution instead of just finding one.
    EXPECT_GT(unsolvable, 15);
}

TEST(LevelSolver, StopsWhenTheBudgetIsSpent)
{
    // Not solved at the start, because (0, 1) is empty, so a solver has to search and can run out
    // of budget.
    const _Level_Data_ data = drawLevel(kSquare, {"...", "..."}, {{2, 0, 0x44}, {1, 1, DIRECTION_R}});
    SolveBudget none(std::chrono::milliseconds(0));
    EXPECT_EQ(LevelSolver::solve(data, none).status, SolveStatus::OutOfBudget);
    // No time limit but a single state, so this stop comes from the state count, while the one
    // above comes from the clock.
    SolveBudget oneState(std::nullopt, 1);
    EXPECT_EQ(LevelSolver::solve(data, oneState).status, SolveStatus::OutOfBudget);
    SolveBudget plenty;
    const SolveResult result = LevelSolver::solve(data, plenty);
    EXPECT_EQ(result.status, SolveStatus::Solved);
    // The right-going coin at the start of one row, the two-way coin anywhere on the other.
    EXPECT_EQ(result.goals, 6u);
}

TEST(LevelSolver, ReportsRecordsItCannotPlay)
{
    _Level_Data_ data = drawLevel(kSquare, {"..."}, {{0, 0, DIRECTION_R}});
    // Set after drawing, so the record is sound except for a coin at column 7 of a board with
    // columns 0 to 2. The static solve takes the raw record and must report Invalid with a reason.
    data.coins[0].gridX = 7;
    SolveBudget budget;
    const SolveResult result = LevelSolver::solve(data, budget);
    EXPECT_EQ(result.status, SolveStatus::Invalid);
    EXPECT_FALSE(result.error.empty());
}
