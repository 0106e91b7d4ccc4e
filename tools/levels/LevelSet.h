#pragma once

#include "game/model/rules/LevelGenerator.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace levels {

// The shipped level set: eleven packs of twenty. Each pack brings in one new
// thing, first on its own and then with what came before:
//    1 the rules: straight lines on whole boards
//    2 holes
//    3 the extra move (fewest moves one more than the coins)
//    4 a force-turn coin
//    5 two force-turn coins
//    6 hexagonal boards (each with a diagonal coin)
//    7 diagonal directions on square boards
//    8 hexagonal diagonals: coins with several slanted lines
//    9 blocked lines: a coin stops another coin's line in the solution
//   10 crowded boards: many coins on small boards
//   11 everything together
// Within a pack the levels rise in difficulty (LevelQuality) to the hardest,
// last, after the opener (the first pack's five teaching levels), with every
// fifth level a rest (an easier one); a pack whose median difficulty would
// not top the previous pack's is made again, keeping the hardest of several
// candidates per level. No two levels share a board and solved layout under
// the board's symmetries. The finale, level 220, is made to top every
// earlier level's difficulty.
class LevelSet {
public:
    static constexpr int kPacks = 11;
    static constexpr int kPackSize = 20;
    static constexpr int kShippedLevels = kPacks * kPackSize;
    static constexpr std::uint64_t kShippedSeed = 2026;

    // The generator parameters of the level at `index` (0-based) of pack
    // `pack` (0-based) for try `attempt`: each try draws another seed, and
    // later tries relax the number of solved positions allowed. A pack made
    // again for a higher difficulty may ask `extraCoins` more coins of every
    // level but the first.
    static GeneratorParams paramsFor(int pack, int index, int attempt, std::uint64_t seed, int extraCoins = 0);

    // "Pack 2: holes", for the level source's comments.
    static std::string packTitle(int pack);

    // What the packs made so far hand to the next.
    struct PackContext {
        std::set<std::string> seen; // puzzle and layout keys (LevelSymmetry) of the levels made
        double previousMedian = -1; // the last pack's median difficulty
        double hardest = 0;         // the highest difficulty made
    };

    // Generates the first `packs` packs from `seed`. Calls progress(levels
    // made) after each level. Nothing, with the reason in `error`, when a
    // level cannot be made.
    static std::optional<std::vector<GeneratedLevel>>
    build(int packs, std::uint64_t seed, const std::function<void(int)>& progress, std::string* error);
    // One pack (0-based) after those that filled `context`, which it
    // updates; its levels in play order, ids not set. progress(levels of the
    // pack made) after each level.
    static std::optional<std::vector<GeneratedLevel>> buildPack(int pack, std::uint64_t seed, PackContext& context,
                                                                const std::function<void(int)>& progress,
                                                                std::string* error);
};

} // namespace levels
