#pragma once

#include "levels/LevelGenerator.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace levels {

// The shipped level set: 220 levels of rising difficulty. The first teach
// the rules with one or two coins on small boards; holes come in from level
// 12, hexagonal boards every seventh level from level 14, force-turn coins
// from level 25; the last ones fill 10 x 12 boards with ten coins. Every
// third square level from level 18 with at most seven movable coins needs,
// where the generator manages it, one move more than it has movable coins.
class LevelSet {
public:
    static constexpr int kShippedLevels = 220;

    // The generator parameters of level `id` (1-based) for attempt `attempt`:
    // each attempt draws other direction sets and another seed.
    static GeneratorParams paramsFor(int id, int attempt);

    // Generates levels 1..count. Calls progress(id) after each level. No two
    // levels are the same puzzle. Nothing, with the reason in `error`, when a
    // level cannot be made.
    static std::optional<std::vector<GeneratedLevel>> build(int count, const std::function<void(int)>& progress,
                                                            std::string* error);
};

} // namespace levels
