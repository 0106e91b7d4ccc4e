#pragma once

#include "game/data/LevelData.h"

#include <cstddef>
#include <string>
#include <vector>

enum class SolveStatus {
    Solved,      // `steps` is a shortest solution
    Unsolvable,  // proved: no sequence of moves solves the level
    OutOfBudget, // the search stopped before it could decide
    Invalid,     // the level record cannot be played (see `error`)
};

// The outcome of a search. Steps are hint steps: move coin `value` (its index
// in the level's coin list) to cell (x, y).
struct SolveResult {
    SolveStatus status = SolveStatus::OutOfBudget;
    std::vector<GridData_> steps;
    std::size_t states = 0; // positions visited
    std::size_t goals = 0;  // solved positions listed up front (LevelSolver only)
    std::string error;      // why the level is Invalid
};
