#include "levels/LevelSet.h"

#include "game/model/rules/CoverSearch.h"
#include "game/model/rules/LevelRandom.h"
#include "game/model/rules/LevelSymmetry.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace levels {

namespace {

// The values are the 0-based pack numbers that paramsFor() switches on, so their order must match
// kTitles in packTitle(). kFinale has no case of its own; the default branch serves it.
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
// The first levels teach the rules, where a first guess may well be right;
// from the next one on greedy play earns three stars in at most a quarter of
// games, and "back each coin against a wall" no longer solves a level (the
// openers of later packs, which show their new thing alone, excepted).
constexpr int kTeachingLevels = 5;
constexpr int kMaxCoins = 10;
// A pack whose median difficulty does not rise above the previous pack's is
// made again, up to this many times, each time with more candidates per level.
constexpr int kMaxEffort = 5;
// Crowded boards: coins of either kind, in percent of the cells, rising over
// the pack.
constexpr int kCrowdedFrom = 28;
constexpr int kCrowdedTo = 30;
// The finale is the hardest of at least this many candidates; tries go on
// (up to kFinaleRounds times as many, and the usual tries per level) until
// it tops every earlier level.
constexpr int kFinaleCandidates = 6;
constexpr int kFinaleRounds = 4;
// The difficulty that only the finale may pass: most of the measure's cap.
constexpr double kFinaleOnlyAbove = 0.8 * static_cast<double>(CoverSearch::kMaxNodes);
// Each level of the last pack is the hardest of this many candidates.
constexpr int kLastPackCandidates = 3;
// Every fifth level of a pack is a rest.
constexpr int kRestEvery = 5;

// Direction sets by what they teach. One-way lines and corners fix a coin's
// place; two-way lines leave it free along the line, so they are rarer.
const char* const kOneWay[] = {"Right", "Left", "Up", "Down"};
const char* const kCorners[] = {"RightUp", "RightDown", "LeftDown", "LeftUp"};
// Direction sets by what they teach. One-way lines and corners fix a coin's
// place; two-way lines leave it free along the line, so they are rarer.
const char* const kStraight[] = {"Right", "Left", "Up", "Down", "RightUp", "RightDown", "LeftDown", "LeftUp"};
const char* const kTwoWay[] = {"Horz", "Vert"};
// A name joined with + is one set holding several directions, so each string adds a single mask to
// the pool.
const char* const kSquareDiagonal[] = {"UR", "DR", "DL", "UL", "R+DR", "D+DL", "U+UR", "L+UL"};
const char* const kSquareDiagonalPairs[] = {"Slash", "Backslash", "UR+DR", "DL+UL"};
// The hexagonal tables leave out plain up and down, which have no step on such a board.
const char* const kHexSideways[] = {"Right", "Left"};
const char* const kHexSingle[] = {"UR", "DR", "DL", "UL", "R+UR", "L+DL", "R+DR", "L+UL"};
const char* const kHexSeveral[] = {"UR+DL", "UL+DR", "UR+UL", "DR+DL", "R+UL+DL", "L+UR+DR", "UR+DR", "UL+DL"};

// The first pack's boards: five teaching levels on whole boards (a line, a
// line the other way, two coins, a coin with two lines, three coins), then
// boards shaped by their lines, where a coin need not stand at the start of
// its line (another coin's line covers the cells behind it), with one-way,
// corner and two-way lines in turn.
enum class Lines {
    OneWay,     // right, left, up or down
    Corners,    // two lines at a right angle
    Straight,   // either of the above
    WithTwoWay, // either, or a line both ways
};
struct Tutorial {
    int columns;
    int rows;
    int coins;
    Lines lines;
};
constexpr Tutorial kTutorial[LevelSet::kPackSize] = {
    {3, 1, 1, Lines::OneWay},     {1, 4, 1, Lines::OneWay},   {2, 2, 2, Lines::OneWay},
    {3, 2, 2, Lines::Corners},    {3, 3, 3, Lines::OneWay},   {3, 3, 2, Lines::Straight},
    {4, 3, 3, Lines::OneWay},     {3, 4, 2, Lines::Corners},  {4, 4, 3, Lines::Straight},
    {4, 3, 3, Lines::Corners},    {5, 3, 3, Lines::Straight}, {4, 4, 4, Lines::OneWay},
    {4, 4, 3, Lines::WithTwoWay}, {5, 4, 4, Lines::Straight}, {4, 5, 3, Lines::Corners},
    {5, 4, 4, Lines::WithTwoWay}, {5, 5, 4, Lines::Straight}, {5, 5, 5, Lines::OneWay},
    {6, 4, 4, Lines::WithTwoWay}, {5, 5, 5, Lines::Straight},
};

template <std::size_t N>
void add(std::vector<std::uint32_t>& pool, const char* const (&names)[N])
{
    // The result is dereferenced unchecked, so a name added to a table must be one that
    // arrowMaskFromName knows.
    for (const char* name : names) {
        pool.push_back(*arrowMaskFromName(name));
    }
}

// A rising figure over the pack: `from` at its first level, `to` at its last.
int ramp(int index, int from, int to)
{
    // Rounds to the nearest step. With 4 to 6, index 4 gives 4 + round(8/19) = 4, index 5 gives 4
    // + round(10/19) = 5, and 6 is reached at index 15 with round(30/19) = 2.
    return from + static_cast<int>(std::lround(static_cast<double>(to - from) * index / (LevelSet::kPackSize - 1)));
}

// Needs at least one level, because an empty list has no middle to index. For a full pack of 20 it
// averages the sorted entries 9 and 10.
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
    if (pack * kPackSize + index >= kTeachingLevels) {
        params.maxGreedyThreeStarRate = kMaxGreedyRate;
        params.avoidWallBacked = !first;
        params.unanchoredCoins = first ? 0 : 1;
    }
    // Blocked lines are pack 9's new thing: before it no coin stops another's
    // line in the solution.
    params.noBlockedLine = pack < kBlockedLines;
    std::vector<std::uint32_t> pool;
    add(pool, kStraight);

    switch (pack) {
    case kBasics: {
        const Tutorial& board = kTutorial[static_cast<std::size_t>(index)];
        params.columns = board.columns;
        params.rows = board.rows;
        params.coins = board.coins;
        // The teaching levels are whole boards; after them a board's shape
        // follows the lines (a whole board has a single solved position only
        // with each coin at the start of its lines, the idea the teaching
        // levels have shown).
        params.noOtherHoles = index < kTeachingLevels;
        params.attempts = 400; // whole boards are rare among random layouts
        pool.clear();
        if (board.lines != Lines::Corners) {
            add(pool, kOneWay);
        }
        if (board.lines != Lines::OneWay) {
            add(pool, kCorners);
        }
        if (board.lines == Lines::WithTwoWay) {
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
        // Small boards, many coins, one solved position on every try.
        params.columns = ramp(index, 5, 6);
        params.rows = ramp(index, 5, 7);
        params.coins = ramp(index, 5, 7);
        params.holes = ramp(index, 2, 5);
        params.minCoinPercent = ramp(index, kCrowdedFrom, kCrowdedTo);
        params.maxSolvedPositions = 1;
        add(pool, kSquareDiagonal);
        params.forceTurnCoins = mix && index % 2 == 0 ? 1 : 0;
        params.extraMove = mix && index % 3 == 1;
        params.attempts = 400; // crowded layouts are rare
        break;
    default: {
        const bool hex = index % 4 == 2;
        params.boardType = hex ? 1 : 0;
        params.columns = ramp(index, 7, 8);
        params.rows = ramp(index, 7, 8);
        params.coins = ramp(index, 6, 7);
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
        if (index == kPackSize - 1) {
            // The finale: the largest square board of the set, every kind of
            // line, a force-turn coin, a blocked line and the extra move.
            params.boardType = 0;
            params.maxSolvedPositions = 1;
            params.columns = 8;
            params.rows = 9;
            params.coins = 8;
            params.forceTurnCoins = 1;
            params.blockedLine = true;
            params.extraMove = true;
            params.holes = 2;
            params.diagonal = true;
            pool.clear();
            add(pool, kStraight);
            add(pool, kTwoWay);
            add(pool, kSquareDiagonal);
            add(pool, kSquareDiagonalPairs);
        }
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

namespace {

bool easier(const GeneratedLevel& a, const GeneratedLevel& b)
{
    return a.figures.difficulty < b.figures.difficulty;
}

// The levels after the first `fixed` rise in difficulty to the hardest, last;
// every fifth level of the pack is a rest, taken from half way back down.
void orderPack(std::vector<GeneratedLevel>& made, int fixed)
{
    std::vector<GeneratedLevel> rising(std::make_move_iterator(made.begin() + fixed),
                                       std::make_move_iterator(made.end()));
    made.resize(static_cast<std::size_t>(fixed));
    std::stable_sort(rising.begin(), rising.end(), easier);
    const auto isRest = [fixed](int position) { return position % kRestEvery == 0 && position > fixed; };
    // Ranks (by difficulty) of the rests, set aside before the climb takes
    // the others in order.
    std::vector<bool> rest(rising.size(), false);
    for (int position = fixed; position < LevelSet::kPackSize; ++position) {
        if (isRest(position)) {
            rest[static_cast<std::size_t>((position - fixed) / 2)] = true;
        }
    }
    std::size_t restRank = 0;
    std::size_t climbRank = 0;
    for (int position = fixed; position < LevelSet::kPackSize; ++position) {
        std::size_t& rank = isRest(position) ? restRank : climbRank;
        while (rest[rank] != isRest(position)) {
            ++rank;
        }
        made.push_back(std::move(rising[rank++]));
    }
}

std::vector<std::string> keysOf(const GeneratedLevel& level)
{
    return {LevelSymmetry::puzzleKey(level.level), LevelSymmetry::layoutKey(level.level, level.hints)};
}

bool isSeen(const std::set<std::string>& seen, const GeneratedLevel& level)
{
    const std::vector<std::string> keys = keysOf(level);
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return seen.count(key) > 0; });
}

} // namespace

std::optional<std::vector<GeneratedLevel>> LevelSet::buildPack(int pack, std::uint64_t seed, PackContext& context,
                                                               const std::function<void(int)>& progress,
                                                               std::string* error)
{
    std::vector<GeneratedLevel> made;
    std::set<std::string> madeSeen;
    for (int effort = 0; effort <= kMaxEffort; ++effort) {
        // The last pack keeps the hardest of several candidates per level
        // from the start, so that it stands clear of the others; each effort
        // adds more, and past half of them asks a coin more.
        const int candidates = (pack == kFinale ? kLastPackCandidates : 1) + 2 * effort;
        const int extraCoins = effort > kMaxEffort / 2 ? 1 : 0;
        std::set<std::string> packSeen = context.seen;
        std::vector<GeneratedLevel> again;
        std::string why;
        for (int index = 0; index < kPackSize && why.empty(); ++index) {
            const bool finale = pack == kPacks - 1 && index == kPackSize - 1;
            const int wanted = index == 0 ? 1 : finale ? kFinaleCandidates : candidates;
            const int tries = finale ? kFinaleCandidates * kFinaleRounds + kTriesPerLevel : kTriesPerLevel + candidates;
            double bar = context.hardest;
            for (const GeneratedLevel& level : again) {
                bar = std::max(bar, level.figures.difficulty);
            }
            std::optional<GeneratedLevel> hardest;
            std::optional<GeneratedLevel> capped;
            for (int found = 0, attempt = 0; attempt < tries; ++attempt) {
                // The finale goes on past its candidates until it tops every
                // earlier level.
                if (found >= wanted && (!finale || (hardest && hardest->figures.difficulty > bar))) {
                    break;
                }
                std::optional<GeneratedLevel> level =
                    LevelGenerator::generate(paramsFor(pack, index, attempt, seed, extraCoins), 0, nullptr);
                if (!level || isSeen(packSeen, *level)) {
                    continue;
                }
                // Only the finale may take the difficulty measure near its
                // cap, so that it stays the hardest: another level that does
                // is kept only when no try gives one below.
                if (!finale && level->figures.difficulty > kFinaleOnlyAbove) {
                    if (!capped) {
                        capped = std::move(level);
                    }
                    continue;
                }
                ++found;
                if (!hardest || level->figures.difficulty > hardest->figures.difficulty) {
                    hardest = std::move(level);
                }
            }
            if (!hardest) {
                hardest = std::move(capped);
            }
            if (!hardest) {
                why = "pack " + std::to_string(pack + 1) + ", level " + std::to_string(index + 1)
                      + ": no try gave a level";
                break;
            }
            for (const std::string& key : keysOf(*hardest)) {
                packSeen.insert(key);
            }
            again.push_back(std::move(*hardest));
            if (progress) {
                progress(static_cast<int>(again.size()));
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
        if (medianDifficulty(made) > context.previousMedian) {
            break;
        }
    }
    context.previousMedian = medianDifficulty(made);
    context.seen = std::move(madeSeen);
    for (const GeneratedLevel& level : made) {
        context.hardest = std::max(context.hardest, level.figures.difficulty);
    }
    // The pack's opener introduces its new thing and stays first, as do the
    // first pack's teaching levels.
    orderPack(made, pack == kBasics ? kTeachingLevels : 1);
    return made;
}

std::optional<std::vector<GeneratedLevel>> LevelSet::build(int packs, std::uint64_t seed,
                                                           const std::function<void(int)>& progress, std::string* error)
{
    std::vector<GeneratedLevel> levels;
    PackContext context;
    for (int pack = 0; pack < packs; ++pack) {
        const std::size_t before = levels.size();
        std::optional<std::vector<GeneratedLevel>> made = buildPack(
            pack, seed, context,
            [&](int done) {
                if (progress) {
                    progress(static_cast<int>(before) + done);
                }
            },
            error);
        if (!made) {
            return std::nullopt;
        }
        for (GeneratedLevel& level : *made) {
            level.level.id = static_cast<std::uint32_t>(levels.size() + 1);
            levels.push_back(std::move(level));
        }
    }
    return levels;
}

} // namespace levels
