#pragma once

#include "game/model/rules/LevelQuality.h"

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
// Figures beside the targets: levels that share a board, or a board and a
// solved layout, with an earlier one; wall-backed levels; levels the greedy
// player earns three stars on in over a quarter of its games; how closely
// difficulty follows the size of the state space.
//
// A generated set (the daily puzzles, the endless ladder) has no packs: every
// level must have one optimal end, at most a third of its first moves
// optimal, a greedy player that fails, every force-turn coin needed, and no
// two levels may share a board and solved layout.
class SetQuality {
public:
    struct Level {
        long id = 0;
        bool hex = false;
        QualityFigures figures;
        std::string puzzleKey; // LevelSymmetry::puzzleKey
        std::string boardKey;  // LevelSymmetry::boardKey
        std::string layoutKey; // LevelSymmetry::layoutKey
    };

    enum class Kind {
        Designed,
        Generated
    };

    static constexpr int kBlock = 20;

    explicit SetQuality(std::vector<Level> levels, Kind kind = Kind::Designed)
        : m_levels(std::move(levels)), m_kind(kind)
    {
    }

    // Pearson's correlation of log10 difficulty with the state space's size
    // (log10 of its positions) over the levels; 0 with fewer than two.
    double difficultyStateSpaceCorrelation() const;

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
    std::vector<Target> designedTargets() const;
    std::vector<Target> generatedTargets() const;
    // The figures both kinds of set report.
    void addFigures(std::vector<Target>& result) const;

    std::vector<Level> m_levels;
    Kind m_kind;
};

} // namespace levels
