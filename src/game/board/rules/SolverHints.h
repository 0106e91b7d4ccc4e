#pragma once

#include "game/data/LevelData.h"

#include <chrono>

// Hint steps for a level whose row stored none: a shortest solution from the
// solver, found within a time budget so that loading a level stays quick.
class SolverHints {
public:
    static constexpr std::chrono::milliseconds kLoadBudget{50};

    // True with the record's hint list filled. False leaves the list empty
    // and logs why: the budget ran out, the level cannot be solved, or the
    // rules cannot play the record.
    static bool fill(_Level_Data_& level, std::chrono::milliseconds budget = kLoadBudget);
};
