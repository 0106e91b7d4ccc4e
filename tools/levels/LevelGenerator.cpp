/*
 * Searches at random for a small board puzzle whose fewest moves equal a wanted number. Parameters
 * are checked first; then each attempt draws holes and direction masks, builds a solved layout
 * greedily, trims the board to the cells that layout fills, lists its solved positions and tries
 * random starts against the solver. The first start that fits is returned at once with the
 * solver's steps as hints. A failed attempt is counted under one reason, and the commonest goes
 * into the error text. One seeded random stream feeds all the draws, so adding, removing or
 * reordering a draw changes the level a seed gives.
 */
#include "levels/LevelGenerator.h"

#include "game/board/rules/GoalEnumerator.h"
#include "game/board/rules/LevelSolver.h"
#include "game/board/rules/RulesLevel.h"
#include "game/data/BoardLimits.h"
#include "levels/LevelRandom.h"

#include <algorithm>
#include <array>

namespace levels {

namespace {

// Also the highest board type there is: checkParams refuses anything above it.
constexpr std::uint32_t kHexBoard = 1;
// Coin type given to the coins that follow the movable ones in a record; movable coins get type 0.
constexpr std::uint32_t kForceTurnKind = 2;
// A layout with more solved positions than this gives a loose puzzle.
constexpr std::size_t kMaxSolvedPositions = 400;
// Work allowed per check, in positions visited: keeps every shipped level
// quick to solve and a hopeless layout quick to drop.
constexpr std::size_t kGoalSearchStates = 12'000;
// Granted afresh to each start, so one costly start takes nothing from the next. With 24 starts a
// layout can cost up to 24 * 12,000 = 288,000 solver positions.
constexpr std::size_t kSolveStates = 12'000;
constexpr int kStartsPerLayout = 24;

// Each direction has its own bit and the wider sets are their union, such as Horz 0x44 = Right
// 0x04 | Left 0x40. The order matters: with no masks asked for, directionPool copies the sets in
// this order and generate picks by index, so moving or inserting an entry changes the levels that
// seeds give.
const std::vector<ArrowSet> kArrowSets = {
    {"Right", 0x04}, {"RightUp", 0x05}, {"All", 0x55},    {"Horz", 0x44},     {"Vert", 0x11},     {"Left", 0x40},
    {"Down", 0x10},  {"Up", 0x01},      {"RightDown", 0x14}, {"LeftDown", 0x50}, {"LeftUp", 0x41},
};

// Fisher-Yates shuffle on its own copy, leaving the caller's list as it was. It takes one draw for
// each i from the size down to 2, so a list of 16 uses 15 draws and a list of one uses none.
std::vector<int> shuffled(std::vector<int> items, LevelRandom& random)
{
    for (std::size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[random.below(static_cast<std::uint32_t>(i))]);
    }
    return items;
}

// A level record with the given cells (true = cell), coins at the given cells.
_Level_Data_ makeRecord(const GeneratorParams& params, std::uint32_t id, const std::vector<bool>& isCell,
                        const std::vector<std::uint32_t>& masks, const std::vector<int>& coinAt, int movable)
{
    // masks and coinAt run in parallel, one entry per coin, with the movable coins first. A hole
    // is stored only as a missing cell, while size keeps the full columns by rows.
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
    // A coin's index here is the one generate uses for it in masks, coinAt and cellOf, so the
    // order must stay. Positions split by columns: with 4 columns, position 6 becomes gridX 2,
    // gridY 1.
    for (std::size_t i = 0; i < masks.size(); ++i) {
        _Coin_Data_ coin;
        coin.type = static_cast<int>(i) < movable ? 0 : kForceTurnKind;
        coin.direction = masks[i];
        coin.gridX = static_cast<std::uint32_t>(coinAt[i] % params.columns);
        coin.gridY = static_cast<std::uint32_t>(coinAt[i] / params.columns);
        level.coins.push_back(coin);
    }
    return level;
}

// Grid positions (y * columns + x) of a rules level's cells.
int gridIndex(const RulesLevel& level, int cell, int columns)
{
    // Undoes the split made in makeRecord. Cell indexes belong to one RulesLevel and run over its
    // cells alone, so they must pass through here before they are used with another record or
    // level.
    return level.cellPosition(cell).y * columns + level.cellPosition(cell).x;
}

} // namespace

const std::vector<ArrowSet>& arrowSets()
{
    return kArrowSets;
}

// The match is exact, case included: "Right" gives a mask, "right" gives nothing.
std::optional<std::uint32_t> arrowMaskFromName(const std::string& name)
{
    for (const ArrowSet& set : kArrowSets) {
        if (name == set.name) {
            return set.mask;
        }
    }
    return std::nullopt;
}

bool isArrowSetUsable(std::uint32_t boardType, std::uint32_t mask)
{
    // The mask must equal a table entry as a whole; having valid bits is not enough, so 0 or a mix
    // such as 0x15 is refused on either board type.
    const bool known = std::any_of(kArrowSets.begin(), kArrowSets.end(), [&](const ArrowSet& set) { return set.mask == mask; });
    if (!known) {
        return false;
    }
    return boardType != kHexBoard || (mask & ~static_cast<std::uint32_t>(DIRECTION_R | DIRECTION_L)) == 0;
}

namespace {

// The direction sets coins are drawn from: those asked for, else every set
// with an arrow on the board's type.
std::vector<std::uint32_t> directionPool(const GeneratorParams& params)
{
    // Masks asked for are kept as given, duplicates too, so a mask listed twice gets two places in
    // the draw. The result is not empty on either board type, which generate needs because it
    // draws an index below the pool's size.
    std::vector<std::uint32_t> pool = params.masks;
    if (pool.empty()) {
        for (const ArrowSet& set : kArrowSets) {
            if (isArrowSetUsable(params.boardType, set.mask)) {
                pool.push_back(set.mask);
            }
        }
    }
    return pool;
}

bool onlyAlong(const std::vector<std::uint32_t>& pool, std::uint32_t directions)
{
    // True when no mask has a bit outside the given directions; a single mask that does is enough
    // to lift the coin-count rule in checkParams.
    return std::all_of(pool.begin(), pool.end(), [&](std::uint32_t mask) { return (mask & ~directions) == 0; });
}

// Why the attempts of generate fail, counted to say the most common.
enum class Miss { Layout, ForceTurnUnreached, LeavesALineEmpty, TooLoose, NoStart, Count };

// NoStart leaves the switch for the last return, whose text needs the wanted number of moves.
// Count is no reason of its own, only the size of the tally.
std::string describe(Miss miss, const GeneratorParams& params)
{
    switch (miss) {
    case Miss::Layout:
        return "the coins found no layout on the board";
    case Miss::ForceTurnUnreached:
        return "no line reached a force-turn coin";
    case Miss::LeavesALineEmpty:
        return "the coins' lines left a row or column without cells, or filled too few cells";
    case Miss::TooLoose:
        return "the layouts had more than " + std::to_string(kMaxSolvedPositions) + " solved positions";
    case Miss::NoStart:
    case Miss::Count:
        break;
    }
    return "no start needed exactly " + std::to_string(params.coins + (params.extraMove ? 1 : 0)) + " moves";
}

} // namespace

bool LevelGenerator::checkParams(const GeneratorParams& params, std::string* error)
{
    // Lets each check report and return in one step. The first failing check wins, error may be
    // null, and on success its text is left untouched.
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    if (params.boardType > kHexBoard) {
        return fail("board type must be 0 (square) or 1 (hexagonal)");
    }
    if (params.columns < 1 || params.columns > BoardLimits::kMaxColumns || params.rows < 1
        || params.rows > BoardLimits::kMaxRows) {
        return fail("the board must be 1.." + std::to_string(BoardLimits::kMaxColumns) + " columns by 1.."
                    + std::to_string(BoardLimits::kMaxRows) + " rows");
    }
    if (params.coins < 1 || params.forceTurnCoins < 0 || params.holes < 0) {
        return fail("at least one movable coin; holes and force-turn coins not negative");
    }
    // The extra 1 keeps a free cell, without which no coin could move. On a 4 by 4 board, 10 holes
    // and 5 coins just fit (10 + 5 + 1 = 16); a sixth coin is refused.
    if (params.holes + params.coins + params.forceTurnCoins + 1 > params.columns * params.rows) {
        return fail("the board is too small for that many holes and coins");
    }
    for (std::uint32_t mask : params.masks) {
        if (!isArrowSetUsable(params.boardType, mask)) {
            return fail("a direction set has no arrow (on hexagonal boards only Right, Left and Horz)");
        }
    }
    if (params.attempts < 1) {
        return fail("attempts must be positive");
    }
    // A board must keep a cell in every row and column, and a line only
    // reaches along its directions: with lines along the rows alone every row
    // needs a coin of its own (likewise columns).
    const std::vector<std::uint32_t> pool = directionPool(params);
    // Force-turn coins count towards the lines as well. With 4 rows and only sideways sets, 2
    // movable coins and 1 force-turn coin make 3, which is refused.
    const int coinTotal = params.coins + params.forceTurnCoins;
    const std::string counts = " (" + std::to_string(coinTotal) + " coins for ";
    // Every hexagonal board comes under this rule, because the masks that pass the check above are
    // all sideways there.
    if (onlyAlong(pool, DIRECTION_L | DIRECTION_R) && coinTotal < params.rows) {
        return fail(std::string(params.boardType == kHexBoard ? "a hexagonal board" : "a board whose coins point only left or right")
                    + " needs at least as many coins as rows, its lines run along the rows only" + counts
                    + std::to_string(params.rows) + " rows)");
    }
    if (onlyAlong(pool, DIRECTION_U | DIRECTION_D) && coinTotal < params.columns) {
        return fail("a board whose coins point only up or down needs at least as many coins as columns" + counts
                    + std::to_string(params.columns) + " columns)");
    }
    return true;
}

std::optional<GeneratedLevel> LevelGenerator::generate(const GeneratorParams& params, std::uint32_t id, std::string* error)
{
    if (!checkParams(params, error)) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t> pool = directionPool(params);
    // One counter per Miss value, all starting at zero.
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
        // The full board less the chosen holes, coins on placeholder cells.
        const std::vector<int> order = shuffled(everyPosition, random);
        std::vector<bool> isCell(static_cast<std::size_t>(area), true);
        // The shuffled order is cut into consecutive parts: the first entries become holes, the
        // next ones hold the coins. That keeps coins off holes and off each other, and checkParams
        // has made sure the list is long enough.
        for (int h = 0; h < params.holes; ++h) {
            isCell[static_cast<std::size_t>(order[static_cast<std::size_t>(h)])] = false;
        }
        std::vector<std::uint32_t> masks;
        for (int c = 0; c < coinTotal; ++c) {
            // Drawn with replacement, so several coins can share a mask.
            masks.push_back(pool[random.below(static_cast<std::uint32_t>(pool.size()))]);
        }
        std::vector<int> coinAt(order.begin() + params.holes, order.begin() + params.holes + coinTotal);
        // Only the board's cells and the coins' directions matter here; the placeholder positions
        // are replaced once the solved layout is known.
        const std::optional<RulesLevel> board = RulesLevel::create(makeRecord(params, id, isCell, masks, coinAt, params.coins), nullptr);
        if (!board) {
            missed(Miss::Layout);
            continue;
        }

        // The solved layout: force-turn coins at random, then each movable
        // coin where it fills the most cells (ties broken at random).
        Occupancy occupancy;
        occupancy.fill(kNoCoin);
        // -1 marks a coin not yet placed, which the check after the placing loops looks for.
        std::vector<int> cellOf(static_cast<std::size_t>(coinTotal), -1);
        // This one random order serves twice: force-turn coins take its first cells, and movable
        // coins scan it so that ties fall at random.
        const std::vector<int> cellOrder = [&] {
            std::vector<int> cells(static_cast<std::size_t>(board->cellCount()));
            for (int i = 0; i < board->cellCount(); ++i) {
                cells[static_cast<std::size_t>(i)] = i;
            }
            return shuffled(cells, random);
        }();
        std::size_t next = 0;
        for (int c = params.coins; c < coinTotal; ++c) {
            cellOf[static_cast<std::size_t>(c)] = cellOrder[next++];
            occupancy[static_cast<std::size_t>(cellOf[static_cast<std::size_t>(c)])] = static_cast<std::int8_t>(c);
        }
        // Greedy: each coin is judged with only the coins placed so far and is not moved again
        // afterwards.
        for (int c = 0; c < params.coins; ++c) {
            int best = -1;
            int bestFill = -1;
            for (int cell : cellOrder) {
                if (occupancy[static_cast<std::size_t>(cell)] != kNoCoin) {
                    continue;
                }
                // The coin is set down only to measure the fill and is lifted again, so the next
                // candidate is measured on the same occupancy.
                occupancy[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(c);
                const int fill = board->filledCells(occupancy).count();
                occupancy[static_cast<std::size_t>(cell)] = kNoCoin;
                // Strictly greater keeps the first of equals: fills of 5, 7 and 7 choose the
                // second cell. Starting from -1 lets even a fill of 0 be chosen.
                if (fill > bestFill) {
                    bestFill = fill;
                    best = cell;
                }
            }
            if (best < 0) {
                break; // more coins than free cells
            }
            cellOf[static_cast<std::size_t>(c)] = best;
            occupancy[static_cast<std::size_t>(best)] = static_cast<std::int8_t>(c);
        }
        if (std::find(cellOf.begin(), cellOf.end(), -1) != cellOf.end()) {
            missed(Miss::Layout);
            continue;
        }
        const CellSet filled = board->filledCells(occupancy);
        // A force-turn coin must be reached in the solved layout, or it is
        // only a wall.
        if (params.forceTurnCoins > 0 && board->filledCells(occupancy, true) != filled) {
            missed(Miss::ForceTurnUnreached);
            continue;
        }

        // The cells no line reaches become holes; the board keeps its size
        // only when every row and column still has a cell.
        std::vector<bool> solvedCells(static_cast<std::size_t>(area), false);
        filled.forEach([&](int cell) { solvedCells[static_cast<std::size_t>(gridIndex(*board, cell, params.columns))] = true; });
        bool spansBoard = true;
        // Both scans stop at the first line without a cell, and the column scan is skipped when a
        // row has already failed.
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
        // At least two cells must be left beyond one per coin, so 3 coins need 5 filled cells.
        // With noOtherHoles the lines must fill the whole board, which already lacks the placed
        // holes.
        if (!spansBoard || filled.count() < coinTotal + 2 || (params.noOtherHoles && filled != board->allCells())) {
            missed(Miss::LeavesALineEmpty);
            continue;
        }
        // Kept as grid positions because the trimmed level built next numbers its cells anew.
        for (int c = 0; c < coinTotal; ++c) {
            coinAt[static_cast<std::size_t>(c)] = gridIndex(*board, cellOf[static_cast<std::size_t>(c)], params.columns);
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
        // Any outcome but Complete drops the layout, a search that ran out of budget included. The
        // starts below must avoid every solved position, so a partial list would not do.
        if (goals.run(goalBudget, kMaxSolvedPositions) != GoalEnumerator::Outcome::Complete) {
            missed(Miss::TooLoose);
            continue;
        }
        // Counted now; a start found below returns before it matters.
        missed(Miss::NoStart);
        // Cells where a coin would already stand right in some solved position.
        std::vector<CellSet> goalCells(solved->groups().size());
        // Joins the cells of all solved positions into one set per coin group, since the coins of
        // a group are kept off the same cells.
        for (std::size_t goal = 0; goal < goals.goalCount(); ++goal) {
            for (std::size_t g = 0; g < goalCells.size(); ++g) {
                goalCells[g] |= goals.goalCells(goal, g);
            }
        }

        // Starts with every movable coin off all of its solved cells need at
        // least one move per coin; keep one the solver finds as wanted.
        for (int start = 0; start < kStartsPerLayout; ++start) {
            Occupancy taken;
            taken.fill(kNoCoin);
            // Force-turn coins stay where the solved layout has them, so their cells are taken
            // before any movable coin is placed.
            for (int c = params.coins; c < coinTotal; ++c) {
                taken[static_cast<std::size_t>(solved->coin(c).startCell)] = static_cast<std::int8_t>(c);
            }
            // Begins as the solved positions; the loop below overwrites the movable coins' entries
            // and the force-turn coins keep theirs.
            std::vector<int> startAt = coinAt;
            bool placed = true;
            for (std::size_t g = 0; g < solved->groups().size() && placed; ++g) {
                for (int coin : solved->groups()[g].coins) {
                    // Rebuilt for each coin, because the coin placed before it has taken a cell.
                    std::vector<int> free;
                    for (int cell = 0; cell < solved->cellCount(); ++cell) {
                        if (taken[static_cast<std::size_t>(cell)] == kNoCoin && !goalCells[g].contains(cell)) {
                            free.push_back(cell);
                        }
                    }
                    if (free.empty()) {
                        placed = false;
                        break;
                    }
                    const int cell = free[random.below(static_cast<std::uint32_t>(free.size()))];
                    taken[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(coin);
                    startAt[static_cast<std::size_t>(coin)] = gridIndex(*solved, cell, params.columns);
                }
            }
            // Ends the starts for this layout; the next attempt draws a new one.
            if (!placed) {
                break;
            }
            GeneratedLevel result;
            result.level = makeRecord(params, id, solvedCells, masks, startAt, params.coins);
            SolveBudget budget(std::nullopt, kSolveStates);
            SolveResult solution = LevelSolver::solve(result.level, budget);
            // Too few moves are refused as well as too many: 3 coins need exactly 3 steps, or
            // exactly 4 with extraMove. A start the solver does not settle within its budget is
            // passed over too.
            if (solution.status == SolveStatus::Solved && static_cast<int>(solution.steps.size()) == wantedMoves) {
                result.hints = std::move(solution.steps);
                return result;
            }
        }
    }
    if (error != nullptr) {
        // Each attempt adds exactly one miss, so the counters sum to params.attempts. On a tie the
        // reason listed first in Miss is reported.
        const auto most = std::max_element(misses.begin(), misses.end());
        *error = "no level fits these parameters within " + std::to_string(params.attempts) + " attempts; most ("
                 + std::to_string(*most) + ") failed because "
                 + describe(static_cast<Miss>(most - misses.begin()), params);
    }
    return std::nullopt;
}

} // namespace levels
