/*
 * Runs the level solver under a position cap and turns the outcome into the record's hint list or
 * a logged reason.
 */
#include "game/model/rules/SolverHints.h"

#include "engine/base/Log.h"
#include "game/model/rules/LevelSolver.h"

#include <optional>

bool SolverHints::fill(_Level_Data_& level, std::size_t maxPositions)
{
    level.hints.clear();
    // No deadline is given, because a clock limit would let the machine's speed decide the
    // outcome.
    SolveBudget allowance(std::nullopt, maxPositions);
    SolveResult result = LevelSolver::solve(level, allowance);
    switch (result.status) {
    case SolveStatus::Solved:
        level.hints = std::move(result.steps);
        return true;
    case SolveStatus::OutOfBudget:
        pe::log("Level %u: no hints, the solver found no solution within %zu positions", level.id, maxPositions);
        return false;
    case SolveStatus::Unsolvable:
        pe::log("Level %u: no hints, the level cannot be solved", level.id);
        return false;
    case SolveStatus::Invalid:
        pe::log("Level %u: no hints, %s", level.id, result.error.c_str());
        return false;
    }
    // Reached only if the status holds a value outside the enum.
    return false;
}
