#include "levels/LevelSet.h"

#include "game/data/BoardLimits.h"
#include "levels/LevelRandom.h"
#include "levels/LevelText.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace levels {

namespace {

constexpr int kAttemptsPerLevel = 60;
constexpr int kFirstHoleLevel = 12;
constexpr int kFirstHexLevel = 14;
constexpr int kHexEvery = 7;
constexpr int kFirstForceTurnLevel = 25;
constexpr int kFirstExtraMoveLevel = 18;
constexpr int kExtraMoveAttempts = 12;
// Proving that no shorter solution exists costs the generator most on large
// levels; the extra move is asked of levels with at most this many coins.
constexpr int kMaxExtraMoveCoins = 7;

// Direction sets by stage: straight lines first, then the bent pairs, and the
// four-way set only where the board is small enough to stay a puzzle.
const char* const kStraight[] = {"Right", "Left", "Up", "Down", "Horz", "Vert"};
const char* const kBent[] = {"RightUp", "RightDown", "LeftDown", "LeftUp"};

struct Tutorial {
    int columns;
    int rows;
    bool whole; // every position a cell
};
const Tutorial kTutorial[] = {
    {3, 1, true}, {1, 3, true}, {3, 3, false}, {3, 2, true}, {2, 3, true}, {3, 3, false},
    {4, 2, true}, {3, 3, false}, {2, 4, true}, {3, 3, false}, {4, 3, false},
};
static_assert(std::size(kTutorial) == kFirstHoleLevel - 1);

std::uint32_t mask(const char* name)
{
    return *arrowMaskFromName(name);
}

} // namespace

GeneratorParams LevelSet::paramsFor(int id, int attempt)
{
    GeneratorParams params;
    LevelRandom random(static_cast<std::uint64_t>(id) * 7919U + static_cast<std::uint64_t>(attempt) * 104729U + 17U);
    params.seed = random.next();
    const double t = static_cast<double>(id - 1) / (kShippedLevels - 1); // 0 at the first level, 1 at the last

    int coins = 1 + static_cast<int>(std::floor(std::pow(t, 0.8) * 9.99));
    if (id <= 3) {
        coins = 1;
    } else {
        coins = std::max(coins, 2);
    }
    coins = std::clamp(coins, 1, 10);
    int forceTurn = 0;
    if (id >= kFirstForceTurnLevel && id % 4 == 1) {
        forceTurn = id >= 120 && id % 8 == 5 ? 2 : 1;
    }
    forceTurn = std::min(forceTurn, coins - 1 > 0 ? 2 : 0);
    params.coins = std::max(1, coins - forceTurn);
    params.forceTurnCoins = coins - params.coins;

    params.columns = std::clamp(static_cast<int>(std::lround(3 + 7.4 * t)), 3, BoardLimits::kMaxColumns);
    params.rows = std::clamp(static_cast<int>(std::lround(3 + 9.6 * t)), 3, BoardLimits::kMaxRows);
    if (id < kFirstHoleLevel) {
        // The first levels: whole boards of one or two lines, and 3 x 3
        // boards shaped by the lines themselves.
        const Tutorial& board = kTutorial[static_cast<std::size_t>(id - 1)];
        params.columns = board.columns;
        params.rows = board.rows;
        params.noOtherHoles = board.whole;
    }
    const bool hex = id >= kFirstHexLevel && id % kHexEvery == 0;
    if (hex) {
        // Sideways lines only: every row needs a coin of its own.
        params.boardType = 1;
        params.rows = std::clamp(params.coins + params.forceTurnCoins / 2, 2, params.rows);
        params.masks = {mask("Right"), mask("Left"), mask("Horz")};
    } else {
        std::vector<const char*> pool(std::begin(kStraight), std::end(kStraight));
        if (id > 10) {
            pool.insert(pool.end(), std::begin(kBent), std::end(kBent));
        }
        if (params.columns * params.rows <= 30) {
            pool.push_back("All");
        }
        // Two to four sets per level keep a level's coins readable.
        const std::uint32_t wanted = 2 + random.below(3);
        while (params.masks.size() < wanted) {
            const std::uint32_t pick = mask(pool[random.below(static_cast<std::uint32_t>(pool.size()))]);
            if (std::find(params.masks.begin(), params.masks.end(), pick) == params.masks.end()) {
                params.masks.push_back(pick);
            }
        }
    }
    if (id >= kFirstHoleLevel) {
        params.holes = static_cast<int>(std::lround(params.columns * params.rows * (0.04 + 0.08 * t)));
    }
    // Sideways-only hexagonal boards rarely need the extra move; a level that
    // cannot be made with it within a few attempts is made without.
    params.extraMove = id >= kFirstExtraMoveLevel && id % 3 == 0 && !hex && params.coins <= kMaxExtraMoveCoins
                       && attempt < kExtraMoveAttempts;
    params.attempts = 40;
    return params;
}

std::optional<std::vector<GeneratedLevel>> LevelSet::build(int count, const std::function<void(int)>& progress, std::string* error)
{
    std::vector<GeneratedLevel> levels;
    std::set<std::string> seen;
    for (int id = 1; id <= count; ++id) {
        std::optional<GeneratedLevel> made;
        for (int attempt = 0; attempt < kAttemptsPerLevel && !made; ++attempt) {
            made = LevelGenerator::generate(paramsFor(id, attempt), static_cast<std::uint32_t>(id), nullptr);
            if (made && !seen.insert(LevelText::puzzleKey(made->level)).second) {
                made.reset();
            }
        }
        if (!made) {
            if (error != nullptr) {
                *error = "level " + std::to_string(id) + ": no attempt gave a level";
            }
            return std::nullopt;
        }
        levels.push_back(std::move(*made));
        if (progress) {
            progress(id);
        }
    }
    return levels;
}

} // namespace levels
