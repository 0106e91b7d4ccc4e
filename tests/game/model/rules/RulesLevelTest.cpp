/*
 * Tests RulesLevel, the fixed description of a level on which the other rules classes build. The
 * tests go from the neighbour table of both board shapes, through the records create must refuse,
 * to the powering walk of filledCells. Boards are drawn as rows of text with '.' for a cell and
 * '#' for a hole, and filled cells are compared as sets of (x, y). Most powering tests look at the
 * start position, where the result depends on the record alone.
 */
#include "game/model/rules/RulesLevel.h"

#include "game/model/rules/RulesTestFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using pe::test::CoinPlacement;
using pe::test::drawLevel;

namespace {

constexpr std::uint32_t kSquare = 0;
constexpr std::uint32_t kHex = 1;
// All eight direction bits, up and down included, although a hexagonal board ignores those two.
constexpr std::uint32_t kAllBits = 0xFF;

// For records that must be accepted; refused ones are tested through create directly. It uses
// EXPECT because the ASSERT macros do not work in a function that returns a value.
RulesLevel makeLevel(const _Level_Data_& data)
{
    std::string error;
    std::optional<RulesLevel> level = RulesLevel::create(data, &error);
    EXPECT_TRUE(level.has_value()) << error;
    return *level;
}

// The (x, y) of every filled cell, for readable expectations.
std::set<std::pair<int, int>> filledPositions(const RulesLevel& level, const CellSet& cells)
{
    // A set, so that expectations can be written in any order.
    std::set<std::pair<int, int>> positions;
    cells.forEach([&](int cell) { positions.insert({level.cellPosition(cell).x, level.cellPosition(cell).y}); });
    return positions;
}

std::set<std::pair<int, int>> startFilled(const RulesLevel& level)
{
    return filledPositions(level, level.filledCells(level.startOccupancy()));
}

} // namespace

TEST(RulesLevelNeighbours, SquareBoardListsEightNeighboursInDirectionOrder)
{
    const RulesLevel level = makeLevel(drawLevel(kSquare, {"...", "...", "..."}, {}));
    const int centre = level.cellAt(1, 1);
    // Index 0 is up and the directions go clockwise in eighths, with y growing downwards: 2 is
    // right, 4 is down, 6 is left and 7 is up-left.
    const std::pair<int, int> expected[] = {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}};
    for (int d = 0; d < RulesLevel::kDirections; ++d) {
        const int next = level.neighbour(centre, d);
        ASSERT_GE(next, 0) << "direction " << d;
        EXPECT_EQ(level.cellPosition(next).x, expected[d].first) << "direction " << d;
        EXPECT_EQ(level.cellPosition(next).y, expected[d].second) << "direction " << d;
    }
    // From the corner only R, DR and D lead to cells.
    const int corner = level.cellAt(0, 0);
    for (int d = 0; d < RulesLevel::kDirections; ++d) {
        // The other five directions leave the board, and neighbour() answers with a negative
        // index.
        const bool open = d == 2 || d == 3 || d == 4;
        EXPECT_EQ(level.neighbour(corner, d) >= 0, open) << "direction " << d;
    }
}

TEST(RulesLevelNeighbours, HexagonalRowsShiftByParityFromTheBottom)
{
    struct Case {
        int rows;
        int x, y;
        std::uint32_t bit;
        int nx, ny;
    };
    // A row is shifted when its distance from the bottom row is odd. With 4 rows, row 3 is
    // unshifted and row 2 shifted; with 3 rows it is row 1. Going up-right keeps x in an unshifted
    // row, (2, 3) to (2, 2), and adds 1 in a shifted one, (2, 2) to (3, 1). Going up-left takes 1
    // off in an unshifted row and keeps x in a shifted one.
    const Case cases[] = {
        {4, 2, 3, DIRECTION_UR, 2, 2}, // bottom row, unshifted
        {4, 2, 2, DIRECTION_UR, 3, 1}, // shifted row
        {4, 2, 2, DIRECTION_DL, 2, 3},
        {4, 2, 2, DIRECTION_UL, 2, 1},
        {4, 2, 3, DIRECTION_UL, 1, 2},
        {4, 2, 1, DIRECTION_DR, 2, 2},
        {4, 2, 1, DIRECTION_R, 3, 1},
        {3, 1, 2, DIRECTION_UR, 1, 1}, // odd row count: the bottom row is still unshifted
        {3, 1, 1, DIRECTION_UR, 2, 0},
    };
    for (const Case& c : cases) {
        // No expected position is negative, so an output that was never written fails the
        // comparison.
        int nx = -9;
        int ny = -9;
        ASSERT_TRUE(RulesLevel::neighbourPosition(kHex, c.rows, c.x, c.y, c.bit, &nx, &ny));
        EXPECT_EQ(nx, c.nx) << c.rows << " rows, from " << c.x << "," << c.y << " bit " << c.bit;
        EXPECT_EQ(ny, c.ny) << c.rows << " rows, from " << c.x << "," << c.y << " bit " << c.bit;
    }
    int nx = 0;
    int ny = 0;
    // A hexagonal cell has six neighbours, so up and down give false even in the middle of the
    // board.
    EXPECT_FALSE(RulesLevel::neighbourPosition(kHex, 4, 1, 1, DIRECTION_U, &nx, &ny));
    EXPECT_FALSE(RulesLevel::neighbourPosition(kHex, 4, 1, 1, DIRECTION_D, &nx, &ny));
}

TEST(RulesLevelNeighbours, HexagonalOppositeDirectionsLeadBack)
{
    // The goal search walks lines backwards, so each direction must undo its opposite.
    const RulesLevel level = makeLevel(drawLevel(kHex, {".....", ".....", ".....", "....."}, {}));
    for (int cell = 0; cell < level.cellCount(); ++cell) {
        for (int d = 0; d < RulesLevel::kDirections; ++d) {
            const int next = level.neighbour(cell, d);
            if (next >= 0) {
                // The opposite is four eighths further round: right, 2, pairs with left, 6, and
                // up-right, 1, with down-left, 5. Four rows cover steps between shifted and
                // unshifted rows both ways.
                EXPECT_EQ(level.neighbour(next, (d + 4) % 8), cell) << "cell " << cell << " direction " << d;
            }
        }
    }
}

TEST(RulesLevelCreate, RefusesRecordsTheBoardCannotHold)
{
    struct Case {
        const char* name;
        _Level_Data_ data;
    };
    // Each record is meant to break one rule while the rest holds, so that a refusal can be put
    // down to that rule. The sizes lie just past the limits of 10 columns and 12 rows.
    _Level_Data_ tooWide = drawLevel(kSquare, {"..........."}, {});
    _Level_Data_ tooTall = drawLevel(kSquare, std::vector<std::string>(13, "."), {});
    _Level_Data_ badType = drawLevel(2, {".."}, {});
    _Level_Data_ outside = drawLevel(kSquare, {".."}, {});
    outside.cells.push_back({2, 0, 0});
    _Level_Data_ twice = drawLevel(kSquare, {".."}, {});
    // The picture already contains (1, 0), so this lists the same cell a second time.
    twice.cells.push_back({1, 0, 0});
    _Level_Data_ offCell = drawLevel(kSquare, {".#"}, {{1, 0, DIRECTION_R}});
    _Level_Data_ shared = drawLevel(kSquare, {".."}, {{0, 0, DIRECTION_R}, {0, 0, DIRECTION_L}});
    _Level_Data_ poweredKind = drawLevel(kSquare, {".."}, {{0, 0, DIRECTION_R}});
    // A drawn coin has only a force-turn flag, so other kinds are written into the finished
    // record. Kind 1 is the powered coin that the chain reaction creates, which a level must not
    // contain at the start.
    poweredKind.coins[0].type = 1;
    _Level_Data_ unknownKind = drawLevel(kSquare, {".."}, {{0, 0, DIRECTION_R}});
    unknownKind.coins[0].type = 4;
    _Level_Data_ empty = drawLevel(kSquare, {"##"}, {});
    _Level_Data_ noSize;
    const Case cases[] = {
        {"11 columns", tooWide},
        {"13 rows", tooTall},
        {"board type 2", badType},
        {"cell outside", outside},
        {"cell twice", twice},
        {"coin on a hole", offCell},
        {"two coins on a cell", shared},
        {"powered kind", poweredKind},
        {"kind 4", unknownKind},
        {"no cells", empty},
        {"0 x 0", noSize},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(RulesLevel::create(c.data, &error).has_value()) << c.name;
        // The caller has nothing but this text to explain the refusal, so it must be filled in
        // each time.
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    // The other side of the limits: exactly 10 columns by 12 rows is accepted, even without a
    // coin.
    EXPECT_TRUE(
        RulesLevel::create(drawLevel(kSquare, std::vector<std::string>(12, ".........."), {}), &error).has_value())
        << error;
}

// The coin's own cell counts as filled. In the second board column 3 stays empty, because the coin
// at column 2 powers only upwards and there is no row above.
TEST(RulesLevelPowering, LineRunsToTheEdgeAndStopsAtRealCoins)
{
    // A right-going coin at column 0 of four cells powers columns 1 to 3.
    EXPECT_EQ(startFilled(makeLevel(drawLevel(kSquare, {"...."}, {{0, 0, DIRECTION_R}}))),
              (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    // A real coin at column 2 stops the line after column 1.
    EXPECT_EQ(startFilled(makeLevel(drawLevel(kSquare, {"...."}, {{0, 0, DIRECTION_R}, {2, 0, DIRECTION_U}}))),
              (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));
    // A hole stops it too.
    EXPECT_EQ(startFilled(makeLevel(drawLevel(kSquare, {"..#."}, {{0, 0, DIRECTION_R}}))),
              (std::set<std::pair<int, int>>{{0, 0}, {1, 0}}));
}

TEST(RulesLevelPowering, LinesPassThroughOtherCoinsPoweredCells)
{
    // The vertical line of (1, 0) crosses the horizontal line of (0, 1).
    const RulesLevel level =
        makeLevel(drawLevel(kSquare, {"...", "...", "..."}, {{1, 0, DIRECTION_D}, {0, 1, DIRECTION_R}}));
    // Both lines go on past (1, 1), to (1, 2) and (2, 1). If a powered cell stopped a line,
    // whichever came second would lose its last cell.
    EXPECT_EQ(startFilled(level), (std::set<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}, {0, 1}, {2, 1}}));
}

TEST(RulesLevelPowering, ForceTurnCoinTurnsTheLineThatReachesIt)
{
    // The line along row 0 ends at the force-turn coin, which powers down.
    const RulesLevel level =
        makeLevel(drawLevel(kSquare, {"....", "....", "...."}, {{0, 0, DIRECTION_R}, {2, 0, DIRECTION_D, true}}));
    EXPECT_EQ(startFilled(level), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));
    // Not reached, it powers nothing.
    const RulesLevel unreached =
        makeLevel(drawLevel(kSquare, {"....", "....", "...."}, {{0, 1, DIRECTION_R}, {2, 0, DIRECTION_D, true}}));
    // The line in row 1 passes below the coin at (2, 0) without touching it. That coin fills its
    // own cell only, so (2, 2) stays empty.
    EXPECT_EQ(startFilled(unreached), (std::set<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {2, 0}}));
}

TEST(RulesLevelPowering, ForceTurnCoinsReachingEachOtherTriggerOnce)
{
    // (0, 0) powers right into F1 at (2, 0); F1 powers down into F2 at (2, 2);
    // F2 powers up into F1 again and left. Each triggers once and the walk ends.
    const RulesLevel level = makeLevel(drawLevel(
        kSquare, {"....", "....", "....", "...."},
        {{0, 0, DIRECTION_R}, {2, 0, DIRECTION_D | DIRECTION_R, true}, {2, 2, DIRECTION_U | DIRECTION_L, true}}));
    // F1 also powers right into (3, 0). Its line down fills (2, 1), and F2 adds (1, 2) and (0, 2)
    // to the left, which makes eight cells with the three coins.
    EXPECT_EQ(startFilled(level),
              (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}));
    // The upper bound used by the goal search lets untriggered coins power.
    const RulesLevel idle = makeLevel(drawLevel(kSquare, {"..", ".."}, {{0, 0, DIRECTION_R, true}}));
    // The second argument makes the force-turn coin power without being reached. The line adds (1,
    // 0), whereas without it only (0, 0) would be filled.
    EXPECT_EQ(filledPositions(idle, idle.filledCells(idle.startOccupancy(), true)),
              (std::set<std::pair<int, int>>{{0, 0}, {1, 0}}));
}

TEST(RulesLevelPowering, HexagonalBoardIgnoresUpAndDown)
{
    const RulesLevel level = makeLevel(drawLevel(kHex, {"...", "...", "..."}, {{0, 1, kAllBits}}));
    // Row 1 of 3 rows is shifted: UR leads to (1, 0), DR to (1, 2), UL to (0, 0),
    // DL to (0, 2); L leaves the board.
    EXPECT_EQ(startFilled(level),
              (std::set<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {1, 0}, {1, 2}, {0, 0}, {0, 2}}));
    // The centre has a row above and below, so the lines are missing because of the direction, not
    // because of the edge.
    const RulesLevel upDown = makeLevel(drawLevel(kHex, {"...", "...", "..."}, {{1, 1, DIRECTION_U | DIRECTION_D}}));
    EXPECT_EQ(startFilled(upDown), (std::set<std::pair<int, int>>{{1, 1}}));
}
