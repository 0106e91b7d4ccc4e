/*
 * Makes coin puzzles by working backwards from a solved position. checkParams turns down requests
 * that cannot work, then generate repeats one chain: draw holes and coin directions, let
 * buildLayout place the coins, cut away the cells no line reaches, count the solved positions,
 * scatter the movable coins and let the solver and LevelQuality judge the start. Cheap tests come
 * before dear ones, and a failed attempt adds to one Miss counter, from which the error text is
 * made. All draws come from one LevelRandom, so their order is part of what a seed means.
 * generateFirst runs generate over several rounds of parameters.
 */
#include "game/model/rules/LevelGenerator.h"

#include "game/data/BoardLimits.h"
#include "game/model/rules/GoalEnumerator.h"
#include "game/model/rules/LevelRandom.h"
#include "game/model/rules/LevelSolver.h"
#include "game/model/rules/RulesLevel.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace levels {

namespace {

constexpr std::uint32_t kHexBoard = 1;
// Written to a coin's type in makeRecord; movable coins get 0.
constexpr std::uint32_t kForceTurnKind = 2;
constexpr std::uint32_t kVertical = DIRECTION_U | DIRECTION_D;
constexpr std::uint32_t kDiagonals = DIRECTION_UR | DIRECTION_DR | DIRECTION_DL | DIRECTION_UL;
// A mask has one bit per direction, eight in all; isArrowSetUsable refuses higher bits.
constexpr std::uint32_t kEveryDirection = 0xFF;
// Work allowed per check, in positions visited: keeps every shipped level
// quick to solve and a hopeless layout quick to drop.
constexpr std::size_t kGoalSearchStates = 200'000;
// Applies to one start, not to the whole layout: a start not solved within it is dropped and the
// next one is tried.
constexpr std::size_t kSolveStates = 200'000;
// All these starts together count as one attempt, so a layout with no good start adds a single
// miss.
constexpr int kStartsPerLayout = 12;

// Bit n of a mask stands for entry n of kDirectionNames. "RightUp" is 0x05, bits 0 and 2, so U and
// R; "HexStar" is 0xEE, every bit but U (0x01) and D (0x10).
const std::vector<ArrowSet> kArrowSets = {
    {"Right", 0x04},     {"RightUp", 0x05}, {"All", 0x55},       {"Horz", 0x44},     {"Vert", 0x11},   {"Left", 0x40},
    {"Down", 0x10},      {"Up", 0x01},      {"RightDown", 0x14}, {"LeftDown", 0x50}, {"LeftUp", 0x41}, {"Slash", 0x22},
    {"Backslash", 0x88}, {"Cross", 0xAA},   {"Star", 0xFF},      {"HexStar", 0xEE},
};
// The straight sets a board draws from when none are given.
constexpr std::uint32_t kSquareDefaults[] = {0x04, 0x05, 0x55, 0x44, 0x11, 0x40, 0x10, 0x01, 0x14, 0x50, 0x41};
// These run along the rows only, so a hexagonal board left to its defaults needs a coin for each
// row, which checkParams enforces.
constexpr std::uint32_t kHexDefaults[] = {0x04, 0x40, 0x44};

// The order is fixed by the mask bits: arrowMaskFromName shifts by the index found here.
const char* const kDirectionNames[] = {"U", "UR", "R", "DR", "D", "DL", "L", "UL"};

// Fisher-Yates from the back. std::shuffle leaves its use of the generator to the library, so
// putting it here could change the level a seed gives.
template <typename T>
void shuffle(std::vector<T>& items, LevelRandom& random)
{
    for (std::size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[random.below(static_cast<std::uint32_t>(i))]);
    }
}

// The list must not be empty, as there would be no index to draw; callers test for that first or
// rely on checkParams.
template <typename T>
const T& pick(const std::vector<T>& items, LevelRandom& random)
{
    return items[random.below(static_cast<std::uint32_t>(items.size()))];
}

// A level record with the given cells (true = cell), coins at the given cells.
_Level_Data_ makeRecord(const GeneratorParams& params, std::uint32_t id, const std::vector<bool>& isCell,
                        const std::vector<std::uint32_t>& masks, const std::vector<int>& coinAt, int movable)
{
    // Coins below `movable` are movable and the rest are force-turn coins, and generate and
    // buildLayout count on this numbering. `masks` and `coinAt` run in step, one entry per coin.
    _Level_Data_ level;
    level.id = id;
    level.type = params.boardType;
    level.size = pe::Size(static_cast<float>(params.columns), static_cast<float>(params.rows));
    for (int y = 0; y < params.rows; ++y) {
        for (int x = 0; x < params.columns; ++x) {
            if (isCell[static_cast<std::size_t>(y * params.columns + x)]) {
                level.cells.push_back({x, y, 0});
            }
        }
    }
    for (std::size_t i = 0; i < masks.size(); ++i) {
        _Coin_Data_ coin;
        coin.type = static_cast<int>(i) < movable ? 0 : kForceTurnKind;
        coin.direction = masks[i];
        // Splits a grid position back into column and row: on 4 columns, position 6 gives x = 6 %
        // 4 = 2 and y = 6 / 4 = 1.
        coin.gridX = static_cast<std::uint32_t>(coinAt[i] % params.columns);
        coin.gridY = static_cast<std::uint32_t>(coinAt[i] / params.columns);
        level.coins.push_back(coin);
    }
    return level;
}

// Grid positions (y * columns + x) of a rules level's cells.
int gridIndex(const RulesLevel& level, int cell, int columns)
{
    // A cell number belongs to one RulesLevel and its set of cells. Grid positions are the common
    // form that carries a place from one board to another.
    return level.cellPosition(cell).y * columns + level.cellPosition(cell).x;
}

// checkParams and generate both call this, so the sets that were checked are the sets drawn from.
// Given masks replace the defaults rather than add to them. The result is never empty.
std::vector<std::uint32_t> maskPool(const GeneratorParams& params)
{
    if (!params.masks.empty()) {
        return params.masks;
    }
    if (params.boardType == kHexBoard) {
        return {std::begin(kHexDefaults), std::end(kHexDefaults)};
    }
    return {std::begin(kSquareDefaults), std::end(kSquareDefaults)};
}

// The solved layout, built where coins are needed: nothing when a coin
// finds no place. `cellOf` receives each coin's cell.
bool buildLayout(const GeneratorParams& params, const RulesLevel& board, LevelRandom& random, std::vector<int>& cellOf)
{
    // With 2 movable coins and 1 force-turn coin, coins 0 and 1 are movable and coin 2 is the
    // force-turn coin, as in the board's own record. The start cells in that record are
    // placeholders and play no part here.
    const int coinTotal = params.coins + params.forceTurnCoins;
    cellOf.assign(static_cast<std::size_t>(coinTotal), -1);
    Occupancy occupancy;
    occupancy.fill(kNoCoin);
    const auto free = [&](int cell) { return occupancy[static_cast<std::size_t>(cell)] == kNoCoin; };

    // A movable coin: a random empty cell, then a random spot that fills it.
    const auto placeMovable = [&](int coin) {
        // Aiming at a cell still unfilled makes each new coin add to the solved board. When every
        // cell is filled already there is nothing to aim at, and the layout fails.
        const CellSet empty = board.allCells().minus(board.filledCells(occupancy));
        std::vector<int> open;
        empty.forEach([&](int cell) { open.push_back(cell); });
        if (open.empty()) {
            return false;
        }
        const int target = pick(open, random);
        std::vector<int> spots;
        // Tries the coin on each free cell in turn and asks the rules whether the target gets
        // filled. A spot may itself be filled already; it only has to hold no coin.
        for (int cell = 0; cell < board.cellCount(); ++cell) {
            if (!free(cell)) {
                continue;
            }
            occupancy[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(coin);
            if (board.filledCells(occupancy).contains(target)) {
                spots.push_back(cell);
            }
            // Takes the trial coin off again, since the next trial and the later coins read the
            // same occupancy.
            occupancy[static_cast<std::size_t>(cell)] = kNoCoin;
        }
        if (spots.empty()) {
            return false;
        }
        // A spot with the edge or a hole behind each of its lines cannot slide
        // back along them, which keeps the solved position unique; such spots
        // go first when there are any.
        const std::uint32_t mask = board.coin(coin).mask;
        std::vector<int> anchored;
        for (int spot : spots) {
            bool backed = true;
            // The opposite of direction d lies half a turn on: for R (bit 2) it is (2 + 4) % 8 =
            // 6, which is L. A coin pointing right is therefore backed where it has no left
            // neighbour, and a coin with several directions needs this for each of them.
            for (int d = 0; d < RulesLevel::kDirections && backed; ++d) {
                backed = (mask & (1U << d)) == 0
                         || board.neighbour(spot, (d + RulesLevel::kDirections / 2) % RulesLevel::kDirections) < 0;
            }
            if (backed) {
                anchored.push_back(spot);
            }
        }
        // The last `unanchoredCoins` coins take the other spots instead, so
        // that backing every coin against a wall does not solve the level.
        if (coin >= params.coins - params.unanchoredCoins) {
            std::vector<int> loose;
            std::copy_if(spots.begin(), spots.end(), std::back_inserter(loose),
                         [&](int spot) { return std::find(anchored.begin(), anchored.end(), spot) == anchored.end(); });
            // This list may come out empty, when every spot is backed. The pick below then falls
            // back on all spots, so unanchoredCoins is a preference and not a guarantee.
            anchored = std::move(loose);
        }
        const int spot = pick(anchored.empty() ? spots : anchored, random);
        occupancy[static_cast<std::size_t>(spot)] = static_cast<std::int8_t>(coin);
        cellOf[static_cast<std::size_t>(coin)] = spot;
        return true;
    };
    // A force-turn coin: a random cell a line reaches, from which its own
    // lines fill something new.
    const auto placeForceTurn = [&](int coin) {
        // Taken before any trial, so it stays the measure of what the coin adds while occupancy
        // changes in the loop.
        const CellSet before = board.filledCells(occupancy);
        std::vector<int> spots;
        before.forEach([&](int cell) {
            if (!free(cell)) {
                return;
            }
            occupancy[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(coin);
            const CellSet after = board.filledCells(occupancy);
            // Reached (the rule with every force-turn coin on adds nothing)
            // and adding cells of its own.
            if (after == board.filledCells(occupancy, true) && !after.minus(before).empty()) {
                spots.push_back(cell);
            }
            // The trial coin must go before the next cell is tried, or two copies of it would
            // stand on the board.
            occupancy[static_cast<std::size_t>(cell)] = kNoCoin;
        });
        if (spots.empty()) {
            return false;
        }
        const int spot = pick(spots, random);
        occupancy[static_cast<std::size_t>(spot)] = static_cast<std::int8_t>(coin);
        cellOf[static_cast<std::size_t>(coin)] = spot;
        return true;
    };

    // Each force-turn coin right after a movable coin, so a line is there
    // for it to stand on.
    for (int k = 0; k < std::max(params.coins, params.forceTurnCoins); ++k) {
        // Movable coins are numbered from 0 and force-turn coins from params.coins, so 2 movable
        // and 1 force-turn coin are placed in the order 0, 2, 1. Force-turn coins beyond the
        // number of movable ones follow at the end.
        if (k < params.coins && !placeMovable(k)) {
            return false;
        }
        if (k < params.forceTurnCoins && !placeForceTurn(params.coins + k)) {
            return false;
        }
    }
    // Coins placed later may have cut a force-turn coin off its line.
    return board.filledCells(occupancy) == board.filledCells(occupancy, true);
}

// True when no set in the pool has a direction outside the given ones; a single set that does
// makes it false.
bool onlyAlong(const std::vector<std::uint32_t>& pool, std::uint32_t directions)
{
    return std::all_of(pool.begin(), pool.end(), [&](std::uint32_t mask) { return (mask & ~directions) == 0; });
}

// Why the attempts of generate fail, counted to say the most common.
enum class Miss {
    // The values index the miss counters in generate and Count is the size of that array, so Count
    // stays last. On a tie the error names the reason listed first here.
    Layout,
    LeavesALineEmpty,
    NoBlockedLine,
    BlockedLine,
    NotCrowded,
    TooLoose,
    NoStart,
    Figures,
    Count
};

std::string describe(Miss miss, const GeneratorParams& params)
{
    switch (miss) {
    case Miss::Layout:
        return "the coins found no layout on the board";
    case Miss::LeavesALineEmpty:
        return "the coins' lines left a row or column without cells, or filled too few cells";
    case Miss::NoBlockedLine:
        return "no coin stood in another coin's line";
    case Miss::BlockedLine:
        return "a coin stood in another coin's line";
    case Miss::NotCrowded:
        return "the coins were fewer than " + std::to_string(params.minCoinPercent) + " % of the board's cells";
    case Miss::TooLoose:
        return "the layouts had more than " + std::to_string(params.maxSolvedPositions) + " solved positions";
    case Miss::Figures:
        return "the levels' figures missed the limits (a force-turn coin not needed, too many optimal first moves or "
               "a greedy player solving it)";
    // NoStart shares the text after the switch; Count is no reason and is listed only to cover the
    // enum.
    case Miss::NoStart:
    case Miss::Count:
        break;
    }
    return "no start needed exactly " + std::to_string(params.coins + (params.extraMove ? 1 : 0)) + " moves";
}

} // namespace

const std::vector<ArrowSet>& arrowSets()
{
    return kArrowSets;
}

// Set names are tried first, as whole names with exact case. Otherwise "UR+DL" sets bits 1 and 5,
// giving 0x22, the same mask as "Slash". One unknown or empty part, as in "U++D", refuses the
// whole name; a repeated direction changes nothing.
std::optional<std::uint32_t> arrowMaskFromName(const std::string& name)
{
    for (const ArrowSet& set : kArrowSets) {
        if (name == set.name) {
            return set.mask;
        }
    }
    if (name.empty() || name.back() == '+') {
        return std::nullopt; // getline below would drop the empty last part
    }
    std::uint32_t mask = 0;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '+')) {
        const auto at = std::find(std::begin(kDirectionNames), std::end(kDirectionNames), part);
        if (at == std::end(kDirectionNames)) {
            return std::nullopt;
        }
        mask |= 1U << (at - std::begin(kDirectionNames));
    }
    if (mask == 0) {
        return std::nullopt;
    }
    return mask;
}

bool isArrowSetUsable(std::uint32_t boardType, std::uint32_t mask)
{
    if (mask == 0 || (mask & ~kEveryDirection) != 0) {
        return false;
    }
    // On a hexagonal board "All" (0x55) is refused, as it holds U and D, while "HexStar" (0xEE)
    // passes.
    return boardType != kHexBoard || (mask & kVertical) == 0;
}

bool hasDiagonal(std::uint32_t mask)
{
    return (mask & kDiagonals) != 0;
}

bool LevelGenerator::checkParams(const GeneratorParams& params, std::string* error)
{
    // The first failed check gives the reason; `error` may be null when the caller needs only the
    // answer.
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    if (params.boardType > kHexBoard) {
        return fail("board type must be 0 (square) or 1 (hexagonal)");
    }
    // Comes before the checks that multiply columns by rows. Coin numbers are stored as
    // std::int8_t in the occupancy, so limits raised to allow more than 128 coins on a board would
    // break the placing code.
    if (params.columns < 1 || params.columns > BoardLimits::kMaxColumns || params.rows < 1
        || params.rows > BoardLimits::kMaxRows) {
        return fail("the board must be 1.." + std::to_string(BoardLimits::kMaxColumns) + " columns by 1.."
                    + std::to_string(BoardLimits::kMaxRows) + " rows");
    }
    if (params.coins < 1 || params.forceTurnCoins < 0 || params.holes < 0) {
        return fail("at least one movable coin; holes and force-turn coins not negative");
    }
    // The extra 1 keeps a cell free of coins: a 4 x 4 board with 2 holes takes at most 13 coins.
    // It also guarantees that generate's shuffled list is long enough for the holes and the coins
    // together.
    if (params.holes + params.coins + params.forceTurnCoins + 1 > params.columns * params.rows) {
        return fail("the board is too small for that many holes and coins");
    }
    for (std::uint32_t mask : params.masks) {
        if (!isArrowSetUsable(params.boardType, mask)) {
            return fail("a direction set is empty or, on a hexagonal board, holds U or D");
        }
    }
    const std::vector<std::uint32_t> pool = maskPool(params);
    // generate picks from the diagonal sets without testing for an empty list, and relies on this
    // check.
    if (params.diagonal && std::none_of(pool.begin(), pool.end(), hasDiagonal)) {
        return fail("a diagonal coin is asked for but no direction set has a diagonal");
    }
    if (params.minFillPercent > 100 || params.minCoinPercent < 0 || params.minCoinPercent > 100) {
        return fail("the fill and the coins' share are percentages, 0 to 100");
    }
    if (params.blockedLine && params.noBlockedLine) {
        return fail("a blocked line cannot be both asked for and refused");
    }
    // The number of solved positions is later cast to an unsigned size, where a negative value
    // would turn into a huge limit.
    if (params.maxSolvedPositions < 1 || params.attempts < 1) {
        return fail("attempts and solved positions must be positive");
    }
    // A board must keep a cell in every row and column, and a line only
    // reaches along its directions: with lines along the rows alone every row
    // needs a coin of its own (likewise columns).
    const int coinTotal = params.coins + params.forceTurnCoins;
    const std::string counts = " (" + std::to_string(coinTotal) + " coins for ";
    // Refuses only what is sure to fail, such as 3 coins pointing left or right on 4 rows. A pool
    // with one set that leaves the rows passes here, and its layouts are judged one by one in
    // generate.
    if (onlyAlong(pool, DIRECTION_L | DIRECTION_R) && coinTotal < params.rows) {
        return fail(std::string(params.boardType == kHexBoard ? "a hexagonal board"
                                                              : "a board whose coins point only left or right")
                    + " needs at least as many coins as rows, its lines run along the rows only" + counts
                    + std::to_string(params.rows) + " rows)");
    }
    if (onlyAlong(pool, DIRECTION_U | DIRECTION_D) && coinTotal < params.columns) {
        return fail("a board whose coins point only up or down needs at least as many coins as columns" + counts
                    + std::to_string(params.columns) + " columns)");
    }
    return true;
}

// Every attempt that fails adds exactly one miss, so the counters sum to the attempts made. An
// added, dropped or moved random draw changes the levels that existing seeds give.
std::optional<GeneratedLevel> LevelGenerator::generate(const GeneratorParams& params, std::uint32_t id,
                                                       std::string* error)
{
    if (!checkParams(params, error)) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t> pool = maskPool(params);
    std::vector<std::uint32_t> diagonalPool;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(diagonalPool), hasDiagonal);
    std::array<int, static_cast<std::size_t>(Miss::Count)> misses{};
    const auto missed = [&misses](Miss miss) { ++misses[static_cast<std::size_t>(miss)]; };
    LevelRandom random(params.seed);
    const int area = params.columns * params.rows;
    const int coinTotal = params.coins + params.forceTurnCoins;
    const int wantedMoves = params.coins + (params.extraMove ? 1 : 0);
    std::vector<int> everyPosition(static_cast<std::size_t>(area));
    for (int i = 0; i < area; ++i) {
        everyPosition[static_cast<std::size_t>(i)] = i;
    }

    for (int attempt = 0; attempt < params.attempts; ++attempt) {
        // Relaxed order is enough, as the flag guards no other data. It is read once per attempt,
        // so an attempt under way is finished first.
        if (params.stop != nullptr && params.stop->load(std::memory_order_relaxed)) {
            if (error != nullptr) {
                *error = "stopped";
            }
            return std::nullopt;
        }
        // The full board less the chosen holes, coins on placeholder cells.
        std::vector<int> order = everyPosition;
        shuffle(order, random);
        std::vector<bool> isCell(static_cast<std::size_t>(area), true);
        for (int h = 0; h < params.holes; ++h) {
            isCell[static_cast<std::size_t>(order[static_cast<std::size_t>(h)])] = false;
        }
        std::vector<std::uint32_t> masks;
        for (int c = 0; c < coinTotal; ++c) {
            masks.push_back(pick(pool, random));
        }
        // Overwrites one random coin, movable or force-turn, when the draw gave no diagonal. This
        // has to come before the board is built, because buildLayout reads the sets from the
        // board.
        if (params.diagonal && std::none_of(masks.begin(), masks.end(), hasDiagonal)) {
            masks[random.below(static_cast<std::uint32_t>(coinTotal))] = pick(diagonalPool, random);
        }
        // The shuffled list is cut in two: with 3 holes and 2 coins, entries 0 to 2 are holes and
        // entries 3 and 4 hold the coins, so no coin lands on a hole or on another coin.
        std::vector<int> coinAt(order.begin() + params.holes, order.begin() + params.holes + coinTotal);
        const std::optional<RulesLevel> board =
            RulesLevel::create(makeRecord(params, id, isCell, masks, coinAt, params.coins), nullptr);
        std::vector<int> cellOf;
        if (!board || !buildLayout(params, *board, random, cellOf)) {
            missed(Miss::Layout);
            continue;
        }
        Occupancy layout;
        layout.fill(kNoCoin);
        for (int c = 0; c < coinTotal; ++c) {
            layout[static_cast<std::size_t>(cellOf[static_cast<std::size_t>(c)])] = static_cast<std::int8_t>(c);
        }
        const CellSet filled = board->filledCells(layout);

        // The cells no line reaches become holes; the board keeps its size
        // only when every row and column still has a cell.
        std::vector<bool> solvedCells(static_cast<std::size_t>(area), false);
        filled.forEach(
            [&](int cell) { solvedCells[static_cast<std::size_t>(gridIndex(*board, cell, params.columns))] = true; });
        bool spansBoard = true;
        for (int y = 0; y < params.rows && spansBoard; ++y) {
            bool any = false;
            for (int x = 0; x < params.columns; ++x) {
                any = any || solvedCells[static_cast<std::size_t>(y * params.columns + x)];
            }
            spansBoard = any;
        }
        for (int x = 0; x < params.columns && spansBoard; ++x) {
            bool any = false;
            for (int y = 0; y < params.rows; ++y) {
                any = any || solvedCells[static_cast<std::size_t>(y * params.columns + x)];
            }
            spansBoard = any;
        }
        // At least two filled cells must be free of coins. The percentage is compared in whole
        // numbers: 60 % of 14 cells needs 840, so 9 filled cells (900) pass and 8 (800) fail.
        if (!spansBoard || filled.count() < coinTotal + 2 || (params.noOtherHoles && filled != board->allCells())
            || filled.count() * 100 < params.minFillPercent * board->cellCount()) {
            missed(Miss::LeavesALineEmpty);
            continue;
        }
        // Measured against the solved board, not the full one: at 40 %, 4 coins pass on 10 cells
        // (400 against 400) and miss on 11 (400 against 440).
        if (coinTotal * 100 < params.minCoinPercent * filled.count()) {
            missed(Miss::NotCrowded);
            continue;
        }
        // Asked before the solved positions are enumerated, which costs more. The figures of the
        // finished level are held to the same wish again further down.
        if (params.noBlockedLine && LevelQuality::hasBlockedLine(*board, layout)) {
            missed(Miss::BlockedLine);
            continue;
        }
        if (params.blockedLine && !LevelQuality::hasBlockedLine(*board, layout)) {
            missed(Miss::NoBlockedLine);
            continue;
        }
        // The placeholder places give way to the solved ones, as grid positions, because the
        // smaller board built next numbers its cells anew.
        for (int c = 0; c < coinTotal; ++c) {
            coinAt[static_cast<std::size_t>(c)] =
                gridIndex(*board, cellOf[static_cast<std::size_t>(c)], params.columns);
        }

        // Few solved positions make a tight puzzle.
        const _Level_Data_ solvedRecord = makeRecord(params, id, solvedCells, masks, coinAt, params.coins);
        const std::optional<RulesLevel> solved = RulesLevel::create(solvedRecord, nullptr);
        if (!solved) {
            missed(Miss::Layout);
            continue;
        }
        GoalEnumerator goals(*solved);
        SolveBudget goalBudget(std::nullopt, kGoalSearchStates);
        // Anything but a complete run counts as too loose, whether the solved positions passed the
        // limit or the search used up its allowance: without the full list the starts could not be
        // kept off every solved cell.
        if (goals.run(goalBudget, static_cast<std::size_t>(params.maxSolvedPositions))
            != GoalEnumerator::Outcome::Complete) {
            missed(Miss::TooLoose);
            continue;
        }
        // Cells where a coin would already stand right in some solved position.
        std::vector<CellSet> goalCells(solved->groups().size());
        // Joins the cells of all solved positions per group of coins. If a group ends on cells 3
        // and 7 in one and on 3 and 9 in another, its coins may start on none of 3, 7 and 9.
        for (std::size_t goal = 0; goal < goals.goalCount(); ++goal) {
            for (std::size_t g = 0; g < goalCells.size(); ++g) {
                goalCells[g] |= goals.goalCells(goal, g);
            }
        }

        // Starts with every movable coin off all of its solved cells need at
        // least one move per coin; keep one the solver finds as wanted and
        // whose figures meet the parameters.
        // Counted now as no start; figures that miss count instead, and a
        // level found returns before either matters.
        Miss layoutMiss = Miss::NoStart;
        for (int start = 0; start < kStartsPerLayout; ++start) {
            Occupancy taken;
            taken.fill(kNoCoin);
            // Force-turn coins keep their places from the solved layout. They are entered first so
            // that no movable coin is scattered onto them.
            for (int c = params.coins; c < coinTotal; ++c) {
                taken[static_cast<std::size_t>(solved->coin(c).startCell)] = static_cast<std::int8_t>(c);
            }
            std::vector<int> startAt = coinAt;
            bool placed = true;
            for (std::size_t g = 0; g < solved->groups().size() && placed; ++g) {
                for (int coin : solved->groups()[g].coins) {
                    std::vector<int> free;
                    for (int cell = 0; cell < solved->cellCount(); ++cell) {
                        if (taken[static_cast<std::size_t>(cell)] == kNoCoin && !goalCells[g].contains(cell)) {
                            free.push_back(cell);
                        }
                    }
                    if (free.empty()) {
                        // The break leaves only the loop over this group's coins; the flag ends
                        // the loop over the groups too.
                        placed = false;
                        break;
                    }
                    const int cell = pick(free, random);
                    taken[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(coin);
                    startAt[static_cast<std::size_t>(coin)] = gridIndex(*solved, cell, params.columns);
                }
            }
            // A scattering that runs out of cells ends the starts for this layout, which is then
            // counted under whatever layoutMiss holds by now.
            if (!placed) {
                break;
            }
            GeneratedLevel result;
            result.level = makeRecord(params, id, solvedCells, masks, startAt, params.coins);
            const std::optional<RulesLevel> rules = RulesLevel::create(result.level, nullptr);
            if (!rules) {
                continue;
            }
            SolveBudget budget(std::nullopt, kSolveStates);
            LevelSolver solver(*rules);
            SolveResult solution = solver.solve(budget);
            // The length must match exactly. With 3 movable coins and extraMove set, only a
            // solution of 4 steps is kept, and one of 3 is dropped.
            if (solution.status != SolveStatus::Solved || static_cast<int>(solution.steps.size()) != wantedMoves) {
                continue;
            }
            std::optional<QualityFigures> figures = LevelQuality::measure(
                result.level, *rules, wantedMoves, solution.steps, nullptr, &solver.goals(), false);
            // A figure equal to its limit passes. A force-turn coin the solution can do without
            // refuses the start, however good the other figures are.
            if (!figures || figures->neededForceTurnCoins < figures->forceTurnCoins
                || figures->optimalFirstShare() > params.maxOptimalFirstShare
                || figures->greedyRate > params.maxGreedyRate
                || figures->greedyThreeStarRate > params.maxGreedyThreeStarRate
                || (params.avoidWallBacked && figures->wallBacked) || (params.blockedLine && !figures->blockedLine)
                || (params.noBlockedLine && figures->blockedLine)) {
                // Stays set even if the later starts fail for want of moves, so the layout is
                // reported as one that had a start of the right length.
                layoutMiss = Miss::Figures;
                continue;
            }
            // Left until the level has passed every test, so that the dear measure is not spent on
            // starts that are thrown away.
            if (params.withDifficulty) {
                LevelQuality::measureDifficulty(*rules, *figures);
            }
            // The steps may be moved out only here, after the figures have been measured from
            // them.
            result.hints = std::move(solution.steps);
            result.figures = *figures;
            return result;
        }
        missed(layoutMiss);
    }
    if (error != nullptr) {
        const auto most = std::max_element(misses.begin(), misses.end());
        *error = "no level fits these parameters within " + std::to_string(params.attempts) + " attempts; most ("
                 + std::to_string(*most) + ") failed because "
                 + describe(static_cast<Miss>(most - misses.begin()), params);
    }
    return std::nullopt;
}

void LevelGenerator::holdToSetCriteria(GeneratorParams& params, std::uint64_t index, std::uint64_t salt, int round)
{
    // Solved layouts tried per round: rounds are many and cheap.
    constexpr int kAttemptsPerRound = 40;
    constexpr double kMaxOptimalFirstShare = 1.0 / 3.0;
    constexpr double kMaxGreedyRate = 0.25;
    // Overwrites these limits whatever the caller had set, and leaves the board, the coins and the
    // directions alone.
    params.maxSolvedPositions = 1;
    params.maxOptimalFirstShare = kMaxOptimalFirstShare;
    params.maxGreedyRate = kMaxGreedyRate;
    params.maxGreedyThreeStarRate = kMaxGreedyRate;
    params.avoidWallBacked = true;
    params.attempts = kAttemptsPerRound;
    // The game does not rank the levels it makes, and the measure would cost
    // the most on the largest boards.
    params.withDifficulty = false;
    // Unsigned arithmetic wraps by definition, so a large index or salt does no harm. Index 0,
    // salt 5 and round 2 start the generator at 5 + 209458 = 209463, and its first value becomes
    // the seed.
    LevelRandom random(index * 0x9e3779b97f4a7c15ULL + salt + static_cast<std::uint64_t>(round) * 104729U);
    params.seed = random.next();
}

std::vector<std::uint32_t> LevelGenerator::masksFromNames(const std::string& names)
{
    std::vector<std::uint32_t> masks;
    std::size_t begin = 0;
    // "Horz,UR+DL" gives the parts 0 to 4 (0x44) and 5 to 10 (0x22), then begin is 11 and the loop
    // ends. Spaces are not trimmed, so " Vert" counts as unknown. An empty result, used as
    // params.masks, means the board's default sets.
    while (begin <= names.size()) {
        const std::size_t end = std::min(names.find(',', begin), names.size());
        if (const std::optional<std::uint32_t> mask = arrowMaskFromName(names.substr(begin, end - begin)))
            masks.push_back(*mask);
        begin = end + 1;
    }
    return masks;
}

std::optional<GeneratedLevel> LevelGenerator::generateFirst(const std::function<GeneratorParams(int round)>& paramsFor,
                                                            int rounds, std::uint32_t id)
{
    for (int round = 0; round < rounds; ++round) {
        // paramsFor has to change the seed, or something else, from round to round; equal
        // parameters would repeat the same failed search.
        const GeneratorParams params = paramsFor(round);
        if (std::optional<GeneratedLevel> level = generate(params, id, nullptr)) {
            return level;
        }
        // generate returns nothing both when stopped and when no level fits, so the flag is read
        // again to tell the two apart. Parameters that fail checkParams only cost their round.
        if (params.stop != nullptr && params.stop->load(std::memory_order_relaxed)) {
            break;
        }
    }
    return std::nullopt;
}

} // namespace levels
