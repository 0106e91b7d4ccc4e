/*
 * Checks how a board finds its cells, decides which are free or passable, lists the neighbours
 * that power can reach, and copies itself. Many tests draw the board as text, which MapBoard turns
 * into grid data and coins. The parametrised cases pass such maps to getPoweringDirection() and
 * compare the answer, in order, as steps of direction, column and row. Cells only point at their
 * coins, so whoever builds a board must keep the coins alive beside it. Other tests fill a
 * BoardBase directly or through a subclass that makes its own cells.
 */
#include "game/model/BoardBase.h"
#include "game/model/CellBase.h"
#include "game/model/CoinBase.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A board drawn as text, one string per row from the top:
//   '.' empty cell, '#' hole, 'o' ordinary coin (kind 0), 'p' powered (1),
//   'f' force-turn (2), 's' kind 3.
class MapBoard {
public:
    // Cells are made before coins, because place() needs an existing cell to put a coin on. The
    // width is taken from the first row, so the other rows must be as long, and an empty list
    // gives a 0 x 0 board.
    MapBoard(std::int32_t type, const std::vector<std::string>& rows)
    {
        const auto height = static_cast<std::int32_t>(rows.size());
        const auto width = static_cast<std::int32_t>(rows.empty() ? 0 : rows[0].size());
        board.setBoardSize(width, height);
        board.setBoardType(type);
        std::vector<GridData_> cells;
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                // A hole gets no grid entry at all, so getCell() finds nothing there. The row
                // ".#." gives cells only at columns 0 and 2.
                if (rows[y][x] != '#') {
                    cells.push_back(GridData_{x, y, 0});
                }
            }
        }
        board.setGridsData(cells);
        // The place of a letter in this string is its coin kind, so the order matters: 'f' is
        // found at 2. '.' and '#' are not found and place no coin.
        const std::string kinds = "opfs";
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const std::size_t kind = kinds.find(rows[y][x]);
                if (kind != std::string::npos) {
                    place(x, y, static_cast<std::uint32_t>(kind));
                }
            }
        }
    }

    // The position must name an existing cell, since the result of getCell() is used directly.
    // Placing on a filled cell replaces its coin, while the earlier coin stays owned by the list.
    CoinBase* place(int x, int y, std::uint32_t kind, std::uint32_t directions = DIRECTION_NONE)
    {
        coins.push_back(CoinBase::create(
            _Coin_Data_{kind, directions, 0, 0, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)}));
        // The position is given twice: the coin data fills gridX and gridY, while x and y are set
        // only by this call.
        coins.back()->setGridPos(x, y);
        board.getCell(x, y)->setPlacedCoin(coins.back().get());
        return coins.back().get();
    }

    BoardBase board;
    // Owns the coins that the cells point at. When the vector grows it moves the unique_ptrs and
    // not the coins, so pointers returned by place() stay valid.
    std::vector<std::unique_ptr<CoinBase>> coins;
};

using Step = std::tuple<std::uint32_t, int, int>; // direction, column, row

// Turns the entries into tuples, which can be compared with ==. Their order is kept because it is
// part of what the tests expect.
std::vector<Step> steps(const std::vector<_Powering_Direction_Data_>& result)
{
    std::vector<Step> out;
    for (const auto& entry : result) {
        out.emplace_back(entry.direction, entry.x, entry.y);
    }
    return out;
}

// All eight low bits are set, so on an open square board a cell in the middle gets all eight
// neighbours.
constexpr std::uint32_t kAll = 255;

struct PoweringCase {
    const char* name;
    std::int32_t type;
    std::vector<std::string> map;
    GridData_ position;
    std::uint32_t directions;
    std::vector<Step> expected;
    // True when at least one requested direction meets a hole or an ordinary coin. Running off the
    // edge of the board does not count.
    bool blocked;
};

// Googletest finds this function by argument-dependent lookup and prints the name in place of the
// raw bytes of the case.
void PrintTo(const PoweringCase& c, std::ostream* os)
{
    *os << c.name;
}

class PoweringDirectionTest : public ::testing::TestWithParam<PoweringCase> {};

TEST_P(PoweringDirectionTest, ListsReachableNeighboursInOrder)
{
    const PoweringCase& c = GetParam();
    MapBoard map(c.type, c.map);
    bool blocked = !c.blocked; // must be overwritten
    EXPECT_EQ(steps(map.board.getPoweringDirection(c.position, c.directions, &blocked)), c.expected) << c.name;
    EXPECT_EQ(blocked, c.blocked) << c.name;
    // The flag is an optional output, and leaving it out must not change the list.
    EXPECT_EQ(steps(map.board.getPoweringDirection(c.position, c.directions)), c.expected)
        << c.name << " without a blocked flag";
}

const std::vector<std::string> kOpen3x3{"...", "...", "..."};
// Each kind of neighbour stands beside the empty centre (1,1): a hole above, an ordinary coin to
// the left, a powered coin to the right and a force-turn coin below. Asking for all eight
// directions therefore loses only U and L.
const std::vector<std::string> kMixed3x3{".#.", "o.p", ".f."};
const std::vector<std::string> kOpenHex4x4{"....", "....", "....", "...."};

// Results come clockwise from the top: U, UR, R, DR, D, DL, L, UL. Rows count downwards, so U from
// (1,1) is (1,0). Neighbours off the board are left out without setting the flag, which is why the
// top left corner lists just R, DR and D. The position at INT_MAX and INT_MIN stands where one
// more step outwards would overflow an int, and it must give an empty list.
INSTANTIATE_TEST_SUITE_P(
    Square, PoweringDirectionTest,
    ::testing::Values(
        PoweringCase{"CentreAllDirections",
                     0,
                     kOpen3x3,
                     {1, 1, 0},
                     kAll,
                     {{DIRECTION_U, 1, 0},
                      {DIRECTION_UR, 2, 0},
                      {DIRECTION_R, 2, 1},
                      {DIRECTION_DR, 2, 2},
                      {DIRECTION_D, 1, 2},
                      {DIRECTION_DL, 0, 2},
                      {DIRECTION_L, 0, 1},
                      {DIRECTION_UL, 0, 0}},
                     false},
        PoweringCase{"TopLeftCorner",
                     0,
                     kOpen3x3,
                     {0, 0, 0},
                     kAll,
                     {{DIRECTION_R, 1, 0}, {DIRECTION_DR, 1, 1}, {DIRECTION_D, 0, 1}},
                     false},
        PoweringCase{"BottomRightCorner",
                     0,
                     kOpen3x3,
                     {2, 2, 0},
                     kAll,
                     {{DIRECTION_U, 2, 1}, {DIRECTION_L, 1, 2}, {DIRECTION_UL, 1, 1}},
                     false},
        PoweringCase{"OnlyRequestedBits",
                     0,
                     kOpen3x3,
                     {1, 1, 0},
                     DIRECTION_R | DIRECTION_DL,
                     {{DIRECTION_R, 2, 1}, {DIRECTION_DL, 0, 2}},
                     false},
        PoweringCase{"NoBits", 0, kOpen3x3, {1, 1, 0}, DIRECTION_NONE, {}, false},
        PoweringCase{"HolesAndCoins",
                     0,
                     kMixed3x3,
                     {1, 1, 0},
                     kAll,
                     {{DIRECTION_UR, 2, 0},
                      {DIRECTION_R, 2, 1},
                      {DIRECTION_DR, 2, 2},
                      {DIRECTION_D, 1, 2},
                      {DIRECTION_DL, 0, 2},
                      {DIRECTION_UL, 0, 0}},
                     true},
        PoweringCase{"PoweredAndForceTurnCoinsLetPowerPass",
                     0,
                     kMixed3x3,
                     {1, 1, 0},
                     DIRECTION_R | DIRECTION_D,
                     {{DIRECTION_R, 2, 1}, {DIRECTION_D, 1, 2}},
                     false},
        PoweringCase{"HoleBlocks", 0, kMixed3x3, {1, 1, 0}, DIRECTION_U, {}, true},
        PoweringCase{"OrdinaryCoinBlocks", 0, kMixed3x3, {1, 1, 0}, DIRECTION_L, {}, true},
        PoweringCase{"KindThreeLetsPowerPass", 0, {"s.", ".."}, {1, 1, 0}, DIRECTION_UL, {{DIRECTION_UL, 0, 0}}, false},
        PoweringCase{"TheEdgeIsNoBlock", 0, kMixed3x3, {0, 0, 0}, DIRECTION_U | DIRECTION_L | DIRECTION_UL, {}, false},
        PoweringCase{"FarOutsidePosition", 0, kOpen3x3, {INT_MAX, INT_MIN, 0}, kAll, {}, false},
        PoweringCase{"OtherBoardTypesAreSquare", 5, kOpen3x3, {1, 1, 0}, DIRECTION_U, {{DIRECTION_U, 1, 0}}, false}));

// Rows are shifted alternately, counted from the bottom row, which is not shifted. In a shifted
// row UR leads to the next column and UL keeps the column; in an unshifted row UR keeps it and UL
// goes one back. With four rows, row 2 is shifted, so UR from (2,2) is (3,1), while UR from (2,3)
// in the bottom row is (2,2). With three rows it is row 1 that is shifted. U and D have no
// neighbour here and do not count as blocked.
INSTANTIATE_TEST_SUITE_P(
    Hexagonal, PoweringDirectionTest,
    ::testing::Values(
        PoweringCase{"BottomRowUpRight", 1, kOpenHex4x4, {2, 3, 0}, DIRECTION_UR, {{DIRECTION_UR, 2, 2}}, false},
        PoweringCase{"ShiftedRowUpRight", 1, kOpenHex4x4, {2, 2, 0}, DIRECTION_UR, {{DIRECTION_UR, 3, 1}}, false},
        PoweringCase{"ShiftedRowDownLeft", 1, kOpenHex4x4, {2, 2, 0}, DIRECTION_DL, {{DIRECTION_DL, 2, 3}}, false},
        PoweringCase{"UpAndDownHaveNoNeighbour", 1, kOpenHex4x4, {2, 2, 0}, DIRECTION_U | DIRECTION_D, {}, false},
        PoweringCase{"ShiftedRowAllDirections",
                     1,
                     kOpenHex4x4,
                     {2, 2, 0},
                     kAll,
                     {{DIRECTION_UR, 3, 1},
                      {DIRECTION_R, 3, 2},
                      {DIRECTION_DR, 3, 3},
                      {DIRECTION_DL, 2, 3},
                      {DIRECTION_L, 1, 2},
                      {DIRECTION_UL, 2, 1}},
                     false},
        PoweringCase{"BottomRowAllDirections",
                     1,
                     kOpenHex4x4,
                     {1, 3, 0},
                     kAll,
                     {{DIRECTION_UR, 1, 2}, {DIRECTION_R, 2, 3}, {DIRECTION_L, 0, 3}, {DIRECTION_UL, 0, 2}},
                     false},
        PoweringCase{"UnshiftedRowAllDirections",
                     1,
                     kOpenHex4x4,
                     {1, 1, 0},
                     kAll,
                     {{DIRECTION_UR, 1, 0},
                      {DIRECTION_R, 2, 1},
                      {DIRECTION_DR, 1, 2},
                      {DIRECTION_DL, 0, 2},
                      {DIRECTION_L, 0, 1},
                      {DIRECTION_UL, 0, 0}},
                     false},
        PoweringCase{"OddHeightShiftsTheMiddleRow",
                     1,
                     {"...", "...", "..."},
                     {0, 1, 0},
                     kAll,
                     {{DIRECTION_UR, 1, 0},
                      {DIRECTION_R, 1, 1},
                      {DIRECTION_DR, 1, 2},
                      {DIRECTION_DL, 0, 2},
                      {DIRECTION_UL, 0, 0}},
                     false},
        PoweringCase{"HexHoleAndCoinBlock",
                     1,
                     {"#...", "....", "o...", "...."},
                     {1, 1, 0},
                     DIRECTION_UL | DIRECTION_DL | DIRECTION_R,
                     {{DIRECTION_R, 2, 1}},
                     true}));

TEST(BoardBase, GetCellFindsCellsAndNotHoles)
{
    MapBoard map(0, {".#.", "..."});
    const BoardBase& board = map.board;
    ASSERT_NE(board.getCell(2, 1), nullptr);
    EXPECT_EQ(board.getCell(2, 1)->x, 2);
    EXPECT_EQ(board.getCell(2, 1)->y, 1);
    // These are one step past each of the four edges, the hole at (1,0), and a pair so large that
    // working out an index before checking the range would overflow.
    const std::vector<std::pair<int, int>> none{{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {1, 0}, {INT_MAX, INT_MAX}};
    for (const auto& [x, y] : none) {
        EXPECT_EQ(board.getCell(x, y), nullptr) << x << "," << y;
        EXPECT_FALSE(board.isCellAvailable(x, y)) << x << "," << y;
    }
}

TEST(BoardBase, CellsOutsideTheRectangleAreNeverFound)
{
    BoardBase board;
    board.setBoardSize(2, 2);
    board.setGridsData({{5, 5, 0}, {1, 1, 0}});
    // The cell at (5,5) stays in the list, so two are counted, but lookup is limited by the board
    // size and does not find it.
    EXPECT_EQ(board.getCells().size(), 2u);
    EXPECT_EQ(board.getCell(5, 5), nullptr);
    EXPECT_NE(board.getCell(1, 1), nullptr);
}

TEST(BoardBase, AvailabilityFollowsTheCoinKind)
{
    MapBoard map(0, {"opfs."});
    // Only the ordinary coin makes its cell unavailable. The empty cell and kinds 1 to 3 are
    // available, the same split that decides where power may pass.
    const std::vector<bool> expected{false, true, true, true, true};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(map.board.isCellAvailable(x, 0), expected[x]) << "column " << x;
    }
}

TEST(BoardBase, PlacableAndPlacedCellsInCellsOrder)
{
    // MapBoard adds cells row by row from the top, and both lists keep that order. The hole at
    // (1,1) has no cell and so appears in neither.
    MapBoard map(0, {".o", "p#", ".f"});
    std::vector<std::pair<int, int>> placable;
    for (const CellBase* cell : map.board.getPlacableCells()) {
        placable.emplace_back(cell->x, cell->y);
    }
    std::vector<std::pair<int, int>> placed;
    for (const CellBase* cell : map.board.getPlacedCells()) {
        placed.emplace_back(cell->x, cell->y);
    }
    EXPECT_EQ(placable, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}}));
    EXPECT_EQ(placed, (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {1, 2}}));
    EXPECT_FALSE(map.board.isComplete());

    // Filling the last two gaps completes the board even though ordinary coins stand at (1,0) and
    // (0,2): completeness asks for a coin in each cell, not for a certain kind.
    map.place(0, 0, CoinBase::COIN_POWERED);
    map.place(0, 2, CoinBase::COIN_ORDINARY);
    EXPECT_TRUE(map.board.isComplete());
    EXPECT_TRUE(map.board.getPlacableCells().empty());
}

TEST(BoardBase, IsHexBoardOnlyForTypeOne)
{
    BoardBase board;
    EXPECT_FALSE(board.isHexBoard());
    board.setBoardType(1);
    EXPECT_TRUE(board.isHexBoard());
    // Type 2 would pass as hexagonal if the check were for any value other than zero.
    board.setBoardType(2);
    EXPECT_FALSE(board.isHexBoard());
}

// A drawing board makes its own cells; setGridsData must go through the override.
class CountingBoard : public BoardBase {
public:
    // The data is logged before the cell can fail, so the log also holds refused entries. The
    // board gets a plain pointer and this class keeps the ownership.
    CellBase* createCell(const GridData_& data) override
    {
        created.push_back(data);
        if (data.value < 0) {
            return nullptr; // a cell node that could not be made
        }
        own.push_back(std::make_unique<CellBase>());
        own.back()->init(data);
        return own.back().get();
    }
    std::vector<GridData_> created;
    std::vector<std::unique_ptr<CellBase>> own;
};

TEST(BoardBase, SetGridsDataCreatesCellsInOrderThroughTheOverride)
{
    CountingBoard board;
    board.setBoardSize(3, 1);
    // Three cells are asked for and the one with value -1 fails. The two that remain keep the
    // order of the data, x = 2 first and then x = 1 with value 7.
    board.setGridsData({{2, 0, 0}, {0, 0, -1}, {1, 0, 7}});
    EXPECT_EQ(board.created.size(), 3u);
    ASSERT_EQ(board.getCells().size(), 2u) << "a failed cell is not kept";
    EXPECT_EQ(board.getCells()[0]->x, 2);
    EXPECT_EQ(board.getCells()[1]->value, 7);
    EXPECT_EQ(board.getCell(0, 0), nullptr);
}

TEST(BoardBase, CloneCopiesGridCellsAndCoins)
{
    MapBoard map(1, {".f.", "#..", "o.p"});
    // The value, the directions and auxX are set by hand because the text map leaves them at their
    // defaults, where a field missed by the copy could go unnoticed.
    map.board.getCell(1, 1)->value = 42;
    CoinBase* mover = map.place(1, 1, CoinBase::COIN_ORDINARY, DIRECTION_R | DIRECTION_UL);
    mover->auxX = 9;

    std::unique_ptr<BoardBase> copy = map.board.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getWidth(), 3);
    EXPECT_EQ(copy->getHeight(), 3);
    EXPECT_EQ(copy->getBoardType(), 1);
    ASSERT_EQ(copy->getCells().size(), map.board.getCells().size());
    for (std::size_t i = 0; i < copy->getCells().size(); ++i) {
        const CellBase* original = map.board.getCells()[i];
        const CellBase* cell = copy->getCells()[i];
        // Equal contents at different addresses show a deep copy. A shared cell would carry later
        // changes from one board to the other.
        EXPECT_NE(cell, original);
        EXPECT_EQ(cell->x, original->x);
        EXPECT_EQ(cell->y, original->y);
        EXPECT_EQ(cell->value, original->value);
        ASSERT_EQ(cell->isCoinPlaced(), original->isCoinPlaced());
        if (!cell->isCoinPlaced()) {
            continue;
        }
        const CoinBase* coin = cell->getPlacedCoin();
        const CoinBase* source = original->getPlacedCoin();
        EXPECT_NE(coin, source);
        EXPECT_EQ(coin->type, source->type);
        EXPECT_EQ(coin->direction, source->direction);
        EXPECT_EQ(coin->auxX, source->auxX);
        EXPECT_EQ(coin->gridX, source->gridX);
        EXPECT_EQ(coin->gridY, source->gridY);
    }
    // Comparing the power lists shows that the copied cells, coins and board type also work
    // together, not just that the fields match.
    EXPECT_EQ(steps(copy->getPoweringDirection({1, 1, 0}, kAll)),
              steps(map.board.getPoweringDirection({1, 1, 0}, kAll)));

    // The copy stands on its own.
    map.board.getCell(0, 0)->setPlacedCoin(map.coins.front().get());
    mover->direction = DIRECTION_NONE;
    // The original has since gained a coin at (0,0) and its mover has lost its directions. Neither
    // change may show in the copy.
    EXPECT_FALSE(copy->getCell(0, 0)->isCoinPlaced());
    EXPECT_EQ(copy->getCell(1, 1)->getPlacedCoin()->direction, static_cast<std::uint32_t>(DIRECTION_R | DIRECTION_UL));
}

TEST(BoardBase, CloneOfAnEmptyGridIsNone)
{
    BoardBase board;
    EXPECT_EQ(board.clone(), nullptr);
    board.setBoardSize(3, 0);
    EXPECT_EQ(board.clone(), nullptr);
    // The size alone decides: 3 x 0 gives no copy, while 1 x 1 gives one although no cell was ever
    // set.
    board.setBoardSize(1, 1);
    EXPECT_NE(board.clone(), nullptr);
}

} // namespace
