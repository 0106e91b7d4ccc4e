#include "levels/LevelSet.h"

#include "game/model/rules/LevelRandom.h"
#include "game/model/rules/LevelSymmetry.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace levels {

namespace {

enum Pack {
    kBasics,
    kHoles,
    kExtraMove,
    kForceTurn,
    kTwoForceTurns,
    kHexBoards,
    kDiagonals,
    kHexDiagonals,
    kBlockedLines,
    kCrowded,
    kFinale
};

constexpr int kTriesPerLevel = 40;
// From this try on a level may have up to three solved positions.
constexpr int kLooseFromTry = 24;
constexpr int kLooseSolvedPositions = 3;
constexpr double kMaxOptimalFirstShare = 1.0 / 3.0;
constexpr double kMaxGreedyRate = 0.25;
constexpr int kFirstMovesFromLevel = 21;
constexpr int kGreedyFromLevel = 31;
constexpr int kMaxCoins = 10;
// A pack whose median difficulty does not rise above the previous pack's is
// made again, up to this many times, each time with more candidates per level.
constexpr int kMaxEffort = 5;

// Direction sets by what they teach. One-way lines and corners fix a coin's
// place; two-way lines leave it free along the line, so they are rarer.
const char* const kStraight[] = {"Right", "Left", "Up", "Down", "RightUp", "RightDown", "LeftDown", "LeftUp"};
const char* const kTwoWay[] = {"Horz", "Vert"};
const char* const kSquareDiagonal[] = {"UR", "DR", "DL", "UL", "R+DR", "D+DL", "U+UR", "L+UL"};
const char* const kSquareDiagonalPairs[] = {"Slash", "Backslash", "UR+DR", "DL+UL"};
const char* const kHexSideways[] = {"Right", "Left"};
const char* const kHexSingle[] = {"UR", "DR", "DL", "UL", "R+UR", "L+DL", "R+DR", "L+UL"};
const char* const kHexSeveral[] = {"UR+DL", "UL+DR", "UR+UL", "DR+DL", "R+UL+DL", "L+UR+DR", "UR+DR", "UL+DL"};

// The first pack's whole boards: one coin on a line, then a coin per row
// or column, growing to four coins.
struct Tutorial {
    int columns;
    int rows;
    int coins;
};
constexpr Tutorial kTutorial[LevelSet::kPackSize] = {
    {3, 1, 1}, {1, 3, 1}, {2, 2, 2}, {3, 2, 2}, {2, 3, 2}, {4, 2, 2}, {3, 3, 3}, {2, 4, 2}, {4, 3, 3}, {3, 4, 3},
    {5, 2, 2}, {4, 3, 3}, {3, 4, 3}, {5, 3, 3}, {3, 5, 3}, {4, 4, 4}, {5, 4, 4}, {4, 5, 4}, {6, 3, 3}, {3, 6, 3},
};

template <std::size_t N>
void add(std::vector<std::uint32_t>& pool, const char* const (&names)[N])
{
    for (const char* name : names) {
        pool.push_back(*arrowMaskFromName(name));
    }
}

// A rising figure over the pack: `from` at its first level, `to` at its last.
int ramp(int index, int from, int to)
{
    return from + static_cast<int>(std::lround(static_cast<double>(to - from) * index / (LevelSet::kPackSize - 1)));
}

double medianDifficulty(const std::vector<GeneratedLevel>& levels)
{
    std::vector<double> difficulty;
    for (const GeneratedLevel& level : levels) {
        difficulty.push_back(level.figures.difficulty);
    }
    std::sort(difficulty.begin(), difficulty.end());
    const std::size_t mid = difficulty.size() / 2;
    return difficulty.size() % 2 == 1 ? difficulty[mid] : (difficulty[mid - 1] + difficulty[mid]) / 2;
}

} // namespace

std::string LevelSet::packTitle(int pack)
{
    static const char* const kTitles[kPacks] = {"the rules",
                                                "holes",
                                                "the extra move",
                                                "a force-turn coin",
                                                "two force-turn coins",
                                                "hexagonal boards",
                                                "diagonal directions",
                                                "hexagonal diagonals",
                                                "blocked lines",
                                                "crowded boards",
                                                "everything together"};
    return "Pack " + std::to_string(pack + 1) + ": " + (pack >= 0 && pack < kPacks ? kTitles[pack] : "?");
}

GeneratorParams LevelSet::paramsFor(int pack, int index, int attempt, std::uint64_t seed, int extraCoins)
{
    GeneratorParams params;
    LevelRandom random(seed * 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>(pack * kPackSize + index) * 7919U
                       + static_cast<std::uint64_t>(attempt) * 104729U);
    params.seed = random.next();
    params.attempts = 60;
    params.maxSolvedPositions = attempt >= kLooseFromTry ? kLooseSolvedPositions : 1;
    // A pack is reordered by difficulty once made, so a target that holds
    // from some level on holds for the whole pack that level is in.
    const int packEnd = (pack + 1) * kPackSize;
    if (packEnd >= kFirstMovesFromLevel) {
        params.maxOptimalFirstShare = kMaxOptimalFirstShare;
    }
    if (packEnd >= kGreedyFromLevel) {
        params.maxGreedyRate = kMaxGreedyRate;
    }
    // The first level of a pack shows its new thing alone; the others mix
    // in what came before, every other one or so.
    const bool first = index == 0;
    const bool mix = !first && random.below(2) == 0;
    std::vector<std::uint32_t> pool;
    add(pool, kStraight);

    switch (pack) {
    case kBasics: {
        const Tutorial& board = kTutorial[static_cast<std::size_t>(index)];
        params.columns = board.columns;
        params.rows = board.rows;
        params.coins = board.coins;
        params.noOtherHoles = true;
        params.attempts = 400; // whole boards are rare among random layouts
        if (index >= 10) {
            add(pool, kTwoWay);
        }
        break;
    }
    case kHoles:
        params.columns = ramp(index, 4, 6);
        params.rows = ramp(index, 4, 6);
        params.coins = ramp(index, 2, 4);
        params.holes = first ? 1 : ramp(index, 1, 4);
        add(pool, kTwoWay);
        break;
    case kExtraMove:
        params.columns = ramp(index, 4, 6);
        params.rows = ramp(index, 4, 6);
        params.coins = ramp(index, 2, 5);
        params.holes = ramp(index, 0, 3);
        params.extraMove = first || index % 2 == 1;
        break;
    case kForceTurn:
        params.columns = ramp(index, 4, 7);
        params.rows = ramp(index, 4, 7);
        params.coins = ramp(index, 2, 5);
        params.forceTurnCoins = 1;
        params.holes = mix ? 2 : 0;
        params.extraMove = mix && index % 3 == 2;
        break;
    case kTwoForceTurns:
        params.columns = ramp(index, 5, 7);
        params.rows = ramp(index, 5, 7);
        params.coins = ramp(index, 3, 5);
        params.forceTurnCoins = 2;
        params.holes = mix ? 2 : 0;
        params.extraMove = mix && index % 3 == 2;
        break;
    case kHexBoards:
        params.boardType = 1;
        params.columns = ramp(index, 4, 7);
        params.rows = ramp(index, 4, 7);
        params.coins = ramp(index, 2, 6);
        params.diagonal = true;
        pool.clear();
        add(pool, kHexSideways);
        add(pool, kHexSingle);
        params.forceTurnCoins = mix && index % 2 == 0 ? 1 : 0;
        params.extraMove = mix && index % 3 == 1;
        break;
    case kDiagonals:
        params.columns = ramp(index, 5, 7);
        params.rows = ramp(index, 5, 8);
        params.coins = ramp(index, 3, 6);
        params.diagonal = true;
        add(pool, kSquareDiagonal);
        if (index >= 10) {
            add(pool, kSquareDiagonalPairs);
        }
        params.forceTurnCoins = mix && index % 2 == 0 ? 1 : 0;
        params.extraMove = mix && index % 3 == 1;
        params.holes = mix ? 2 : 0;
        break;
    case kHexDiagonals:
        params.boardType = 1;
        params.columns = ramp(index, 5, 8);
        params.rows = ramp(index, 5, 8);
        params.coins = ramp(index, 3, 7);
        params.diagonal = true;
        pool.clear();
        add(pool, kHexSingle);
        add(pool, kHexSeveral);
        params.forceTurnCoins = mix && index % 2 == 0 ? 1 + static_cast<int>(random.below(2)) : 0;
        params.extraMove = mix && index % 3 == 1;
        break;
    case kBlockedLines: {
        const bool hex = index % 4 == 3;
        params.boardType = hex ? 1 : 0;
        params.columns = ramp(index, 5, 8);
        params.rows = ramp(index, 5, 9);
        params.coins = ramp(index, 4, 7);
        params.blockedLine = true;
        if (hex) {
            pool.clear();
            add(pool, kHexSideways);
            add(pool, kHexSingle);
            add(pool, kHexSeveral);
            params.diagonal = true;
        } else {
            add(pool, kSquareDiagonal);
        }
        params.forceTurnCoins = mix && index % 2 == 0 ? 1 : 0;
        params.extraMove = mix && index % 3 == 1;
        break;
    }
    case kCrowded:
        params.columns = ramp(index, 6, 7);
        params.rows = ramp(index, 6, 7);
        params.coins = ramp(index, 6, 8);
        add(pool, kSquareDiagonal);
        params.forceTurnCoins = mix && index % 2 == 0 ? 1 : 0;
        params.extraMove = mix && index % 3 == 1;
        break;
    default: {
        const bool hex = index % 4 == 2;
        params.boardType = hex ? 1 : 0;
        params.columns = ramp(index, 7, 8);
        params.rows = ramp(index, 7, 9);
        params.coins = ramp(index, 6, 8);
        if (hex) {
            pool.clear();
            add(pool, kHexSideways);
            add(pool, kHexSingle);
            add(pool, kHexSeveral);
            params.diagonal = true;
        } else {
            add(pool, kSquareDiagonal);
            add(pool, kSquareDiagonalPairs);
        }
        params.forceTurnCoins = index % 3 == 0 ? 1 + static_cast<int>(random.below(2)) : 0;
        params.blockedLine = index % 4 == 1;
        params.extraMove = index % 5 == 3;
        params.holes = index % 2 == 0 ? 3 : 0;
        break;
    }
    }
    params.masks = pool;
    if (index > 0 && extraCoins > 0) {
        // The board keeps room for every coin and a free cell.
        const int room = std::min(kMaxCoins, params.columns * params.rows - params.holes - 1) - params.forceTurnCoins;
        params.coins = std::min(params.coins + extraCoins, room);
    }
    return params;
}

std::optional<std::vector<GeneratedLevel>> LevelSet::build(int packs, std::uint64_t seed,
                                                           const std::function<void(int)>& progress, std::string* error)
{
    std::vector<GeneratedLevel> levels;
    std::set<std::string> seen;
    double previousMedian = -1;
    for (int pack = 0; pack < packs; ++pack) {
        std::vector<GeneratedLevel> made;
        std::set<std::string> madeSeen;
        for (int effort = 0; effort <= kMaxEffort; ++effort) {
            // Each effort keeps the hardest of more candidates per level, and
            // past half of them asks a coin more.
            const int candidates = 1 + 2 * effort;
            const int extraCoins = effort > kMaxEffort / 2 ? 1 : 0;
            std::set<std::string> packSeen = seen;
            std::vector<GeneratedLevel> again;
            std::string why;
            for (int index = 0; index < kPackSize && why.empty(); ++index) {
                std::optional<GeneratedLevel> hardest;
                int attempt = 0;
                for (int found = 0; found < (index == 0 ? 1 : candidates) && attempt < kTriesPerLevel + candidates;
                     ++attempt) {
                    std::optional<GeneratedLevel> level =
                        LevelGenerator::generate(paramsFor(pack, index, attempt, seed, extraCoins), 0, nullptr);
                    if (!level || packSeen.count(LevelSymmetry::puzzleKey(level->level)) > 0) {
                        continue;
                    }
                    ++found;
                    if (!hardest || level->figures.difficulty > hardest->figures.difficulty) {
                        hardest = std::move(level);
                    }
                }
                if (!hardest) {
                    why = "pack " + std::to_string(pack + 1) + ", level " + std::to_string(index + 1)
                          + ": no try gave a level";
                    break;
                }
                packSeen.insert(LevelSymmetry::puzzleKey(hardest->level));
                again.push_back(std::move(*hardest));
                if (progress) {
                    progress(static_cast<int>(levels.size() + again.size()));
                }
            }
            if (!why.empty()) {
                // More than the pack's boards take: keep the last pack made.
                if (made.empty()) {
                    if (error != nullptr) {
                        *error = why;
                    }
                    return std::nullopt;
                }
                break;
            }
            made = std::move(again);
            madeSeen = std::move(packSeen);
            if (medianDifficulty(made) > previousMedian) {
                break;
            }
        }
        previousMedian = medianDifficulty(made);
        seen = std::move(madeSeen);
        // The pack's first level introduces its new thing and stays first;
        // the rest rise in difficulty, with every fourth level swapped with
        // the one before it, so a hard level is followed by a rest.
        std::stable_sort(made.begin() + 1, made.end(), [](const GeneratedLevel& a, const GeneratedLevel& b) {
            return a.figures.difficulty < b.figures.difficulty;
        });
        for (std::size_t i = 4; i < made.size(); i += 4) {
            std::swap(made[i - 1], made[i]);
        }
        for (GeneratedLevel& level : made) {
            level.level.id = static_cast<std::uint32_t>(levels.size() + 1);
            levels.push_back(std::move(level));
        }
    }
    return levels;
}

} // namespace levels
