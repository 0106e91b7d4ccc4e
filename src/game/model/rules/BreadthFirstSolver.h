#pragma once

#include "game/model/rules/RulesLevel.h"
#include "game/model/rules/SolveBudget.h"
#include "game/model/rules/SolveResult.h"

// The plain reference search: breadth first over all move sequences from the
// start, every coin kept apart, with no estimate and no grouping. Its first
// solved position is a shortest solution. Slow on large levels; it is here to
// check LevelSolver against.
class BreadthFirstSolver {
public:
    explicit BreadthFirstSolver(const RulesLevel& level) : m_level(level) {}

    SolveResult solve(SolveBudget& budget) const;

private:
    const RulesLevel& m_level;
};
