#pragma once

#include "game/model/rules/LevelGenerator.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace levels {

// The levels beyond the designed set: step 0 is the level after the last
// designed one, and each step's number alone seeds the generator, so the
// ladder is the same for every player. The mechanics take turns (straight
// lines, force-turn coins, hexagonal boards, diagonals, then all at once)
// while the boards and the coin count climb every few steps, up to the
// largest board. Every level meets the daily puzzle's criteria.
class EndlessLadder {
public:
    // The designed set's levels are 1..220; the ladder's ids follow on
    // below the daily puzzles' (DailyPuzzle::kFirstId).
    static constexpr std::uint32_t kFirstId = 221;
    static constexpr std::uint32_t kLastId = 999'999;

    static bool isEndlessId(std::uint32_t id) { return id >= kFirstId && id <= kLastId; }
    static std::uint32_t levelId(long step) { return kFirstId + static_cast<std::uint32_t>(step); }
    static long stepOfId(std::uint32_t id) { return static_cast<long>(id - kFirstId); }

    // The generator parameters of a step for round `round` (a new seed each
    // round; later rounds ask a coin fewer so that some round succeeds).
    static GeneratorParams paramsFor(long step, int round);

    // The step's level with its hints; nothing only when `stop` was set
    // meanwhile or every round failed.
    static std::optional<GeneratedLevel> generate(long step, const std::atomic<bool>* stop = nullptr);
};

} // namespace levels
