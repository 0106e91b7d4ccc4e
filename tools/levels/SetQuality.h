#pragma once

#include "levels/LevelQuality.h"

#include <string>
#include <vector>

namespace levels {

// The quality targets of a whole level set, checked on the figures of its
// levels (LevelQuality):
//   - a single optimal end position in at least 70 % of levels, never more
//     than three;
//   - after level 20, at most a third of the legal first moves optimal in at
//     least 90 % of levels;
//   - after level 30, no level the greedy player solves in its fewest moves
//     in more than a quarter of its games;
//   - no two levels the same under the board's symmetries;
//   - every force-turn coin needed;
//   - the median difficulty of each block of twenty levels above the
//     previous block's;
//   - at least one level in eight hexagonal, each with a diagonal coin.
class SetQuality {
public:
    struct Level {
        long id = 0;
        bool hex = false;
        QualityFigures figures;
        std::string puzzleKey; // LevelSymmetry::puzzleKey
        std::string boardKey;  // LevelSymmetry::boardKey
    };

    static constexpr int kBlock = 20;

    explicit SetQuality(std::vector<Level> levels) : m_levels(std::move(levels)) {}

    // The summary, one figure per line, each target marked "ok" or "MISSED".
    std::string summary() const;
    // The targets missed, one line each; empty when every target is met.
    std::vector<std::string> missedTargets() const;

private:
    struct Target {
        std::string text;
        bool met;
    };
    std::vector<Target> targets() const;

    std::vector<Level> m_levels;
};

} // namespace levels
