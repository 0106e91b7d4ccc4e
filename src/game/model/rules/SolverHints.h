#pragma once

#include "game/data/LevelData.h"

#include <cstddef>

// Hint steps for a level whose row stored none: a shortest solution from the
// solver, found within a budget of positions examined so that loading a
// level stays quick, and so that a level gets the same hints (or none) on
// every machine.
class SolverHints {
public:
    // The hardest shipped level examines about 10,500 positions (about
    // 37 ms in a Release build; SolverBench, BM_LoadHintsShippedSet), so
    // every shipped level fits and a harder one gives up within about 50 ms.
    static constexpr std::size_t kLoadPositions = 12'000;

    // True with the record's hint list filled. False leaves the list empty
    // and logs why: the budget ran out, the level cannot be solved, or the
    // rules cannot play the record.
    static bool fill(_Level_Data_& level, std::size_t maxPositions = kLoadPositions);
};
