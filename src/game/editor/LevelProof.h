#pragma once

#include "game/data/LevelData.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

// What the editor says about the level being edited: the solver's proof
// and the figures of `pelmora-levels stats --quality` (LevelQuality).
struct ProofAnswer {
    enum class Verdict {
        Solvable,   // `fewest`, `steps` and the figures below hold
        Unsolvable, // proved: no sequence of moves solves it
        OverLimit,  // the search stopped at kMaxPositions before it could decide
        Invalid,    // the record cannot be played; `error` says why
        Stopped     // a newer question superseded this one
    };

    Verdict verdict = Verdict::Invalid;
    int fewest = 0;
    std::vector<GridData_> steps; // a shortest solution, as hint steps
    int optimalEnds = 0;          // solved positions some shortest solution ends in
    int forceTurnCoins = 0;
    // Force-turn coins without which the level is still solved in its fewest
    // moves: their lines change nothing.
    int inertForceTurnCoins = 0;
    double difficulty = 0; // the measure of `stats --quality`
    bool exact = true;     // false when a figure was cut off by a search limit
    std::size_t positions = 0;
    std::string error;
};

// The proof itself: pure work on a record, run on the editor's worker.
class LevelProof {
public:
    // Positions the solver may visit before the answer is "over the limit";
    // a count of work, not a time, so every machine says the same.
    static constexpr std::size_t kMaxPositions = 3'000'000;

    // Solves the level and, when it is solvable, measures it. `stop` may be
    // null; raised, it ends the search early with Verdict::Stopped. Past
    // `maxPositions` the answer is Verdict::OverLimit.
    static ProofAnswer prove(const _Level_Data_& level, const std::atomic<bool>* stop = nullptr,
                             std::size_t maxPositions = kMaxPositions);
};
