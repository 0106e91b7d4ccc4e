/*
 * Runs the solver-backed hint filler on small drawn levels and checks what it leaves in the
 * level's hint list. Each level goes through the same path: it is drawn or read from a data row,
 * handed to the filler, and the resulting hints are counted or played on a fresh rules board.
 * Failures must end with an empty list and a logged reason. The filler changes the level it is
 * given, so a test that fills twice also shows what happens to the hints of the earlier call.
 */
#include "game/model/rules/SolverHints.h"

#include "engine/base/Value.h"
#include "game/data/DataLevel.h"
#include "game/model/rules/LevelSolver.h"
#include "game/model/rules/RulesBoard.h"

#include "game/model/rules/RulesTestFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pe::test::drawLevel;

namespace {

// Plays the stored hints from the starting position; a level the rules reject counts as not
// solved.
bool solves(const _Level_Data_& level)
{
    std::string error;
    const std::optional<RulesLevel> rules = RulesLevel::create(level, &error);
    if (!rules) {
        return false;
    }
    RulesBoard board(*rules);
    return board.play(level.hints) && board.isSolved();
}

} // namespace

TEST(SolverHints, FillsAShortestSolution)
{
    // One move is enough: the coin at 2,0 already covers the top row, and the right-going coin at
    // 1,1 misses only 0,1. Moved there, it powers 1,1 and 2,1.
    _Level_Data_ level = drawLevel(0, {"...", "..."}, {{2, 0, 0x44}, {1, 1, DIRECTION_R}});
    level.id = 7;
    level.hints = {{1, 1, 0}}; // replaced, not appended to
    ASSERT_TRUE(SolverHints::fill(level));
    EXPECT_EQ(level.hints.size(), 1u);
    EXPECT_TRUE(solves(level));
}

TEST(SolverHints, LeavesTheListEmptyAndSaysWhy)
{
    struct Case {
        const char* name;
        _Level_Data_ level;
        std::size_t positions;
        const char* logged;
    };
    // Drawn with a valid coin first, then moved to column 5 of a board three cells wide.
    _Level_Data_ offBoard = drawLevel(0, {"..."}, {{0, 0, DIRECTION_R}});
    offBoard.coins[0].gridX = 5;
    // The first level is solvable, so only its budget of zero stops it. In the second, an upward
    // line in a single row reaches no other cell wherever the coin stands.
    const Case cases[] = {
        {"budget spent", drawLevel(0, {"...", "..."}, {{2, 0, 0x44}, {1, 1, DIRECTION_R}}), 0,
         "Level 1: no hints, the solver found no solution within 0 positions"},
        {"unsolvable", drawLevel(0, {"..."}, {{0, 0, DIRECTION_U}}), SolverHints::kLoadPositions,
         "Level 1: no hints, the level cannot be solved"},
        {"not playable", offBoard, SolverHints::kLoadPositions, "Level 1: no hints, coin 0 stands on no cell"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps one case's message from satisfying the next.
        pe::test::LogCapture log;
        _Level_Data_ level = c.level;
        EXPECT_FALSE(SolverHints::fill(level, c.positions)) << c.name;
        EXPECT_TRUE(level.hints.empty()) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
    }
}

TEST(SolverHints, TheBudgetCountsPositionsSoEveryMachineGetsTheSameHints)
{
    _Level_Data_ level = drawLevel(0, {"...", "..."}, {{2, 0, 0x44}, {1, 1, DIRECTION_R}});
    SolveBudget unlimited;
    const SolveResult result = LevelSolver::solve(level, unlimited);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    // Needed so that one position fewer is still a budget above zero, which the search can start
    // on.
    ASSERT_GT(result.states, 1u);

    // Exactly the positions the search examines are enough; one fewer is not.
    EXPECT_TRUE(SolverHints::fill(level, result.states));
    EXPECT_EQ(level.hints.size(), result.steps.size());
    EXPECT_FALSE(SolverHints::fill(level, result.states - 1));
    // The successful fill above left hints here, so the failed one must have cleared them.
    EXPECT_TRUE(level.hints.empty());
}

TEST(SolverHints, TheReaderLeavesARowWithoutStoredHintsToTheSolver)
{
    const auto text = [](const char* value) { return pe::Value::string(value); };
    pe::Value row{pe::ValueDictionary{}};
    pe::ValueDictionary& columns = row.dictionaryRef();
    columns.set("Id", text("4"));
    columns.set("Type", text("0"));
    columns.set("Col", text("3"));
    columns.set("Row", text("3"));
    // The middle entry leaves out 1, which makes a ring of eight cells around a hole at 1,1.
    columns.set("Cells", pe::Value(pe::Value::Array{text("0:0,1,2"), text("1:0,2"), text("2:0,1,2")}));
    columns.set("Coins", pe::Value(pe::Value::Array{text("1,0:R,D"), text("1,2:U,L")}));
    columns.set("Hints", text(""));
    _Level_Data_ level;
    ASSERT_TRUE(DataLevel::levelDataFromRow(row, level));
    EXPECT_TRUE(level.hints.empty());
    ASSERT_TRUE(SolverHints::fill(level));
    EXPECT_EQ(level.hints.size(), 2u);
    EXPECT_TRUE(solves(level));

    // Stored hints are taken as they stand.
    columns.set("Hints", text("1:2,2"));
    // Read into the level that still holds the solver's two hints; a size of one shows they were
    // replaced.
    ASSERT_TRUE(DataLevel::levelDataFromRow(row, level));
    ASSERT_EQ(level.hints.size(), 1u);
    EXPECT_EQ(level.hints[0].value, 1);
}
