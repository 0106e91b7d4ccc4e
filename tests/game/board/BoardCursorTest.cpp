/*
 * Checks moving a cursor over the board with keys and picking up, carrying and dropping coins with
 * it. BoardCursor::neighbour is tested alone for the cell an arrow leads to, on square and
 * hexagonal boards. The other tests send keys through the board's cursorKey, where a press lifts
 * the coin under the cursor, arrows carry it, and a second press drops it or the back key returns
 * it. A key move must leave the same count, undo steps and trace as a drag.
 */
#include "game/board/BoardCursor.h"

#include "game/board/BoardTestFixture.h"
#include "game/board/BoardTrace.h"

#include "game/model/rules/RulesTestFixture.h"

namespace {

using pe::KeyNavigation;
using pe::test::BoardTest;
using pe::test::drawLevel;

class BoardCursorTest : public BoardTest {
protected:
    std::pair<int, int> gridOf(const Cell* cell) const
    {
        // A missing cell becomes (-1, -1), which no real cell has, so the tests can compare the
        // edge of the board like a position.
        return cell ? std::pair<int, int>{cell->x, cell->y} : std::pair<int, int>{-1, -1};
    }
    std::pair<int, int> step(int x, int y, KeyNavigation direction) const
    {
        return gridOf(BoardCursor::neighbour(*board(), cellAt(x, y), direction));
    }
    // Keys go to the board as the play scene hands them on, a frame each.
    void key(KeyNavigation navigation)
    {
        board()->cursorKey(navigation);
        frames(1);
    }
    void walkTo(int x, int y)
    {
        // The guard ends the walk after 40 keys if the cursor gets stuck, and the assertion below
        // then reports it. Rows are matched before columns: from (0,0) to (2,1) the keys are Down,
        // Right, Right.
        for (int guard = 0; guard < 40 && gridOf(board()->getCursor()->getCell()) != std::pair<int, int>{x, y};
             ++guard) {
            const std::pair<int, int> at = gridOf(board()->getCursor()->getCell());
            key(at.second < y   ? KeyNavigation::Down
                : at.second > y ? KeyNavigation::Up
                : at.first < x  ? KeyNavigation::Right
                                : KeyNavigation::Left);
        }
        ASSERT_EQ(gridOf(board()->getCursor()->getCell()), (std::pair<int, int>{x, y}));
    }
    // Cuts off all that stands before the event field, since the time differs between two runs. A
    // line without that field makes substr throw, because find then returns npos.
    static std::string withoutTime(std::string line) { return line.substr(line.find(",\"event\"")); }
};

TEST_F(BoardCursorTest, ArrowsGoToTheNearestCellThatWayOverHoles)
{
    ASSERT_NE(play(drawLevel(0, {"...", ".#.", "..."}, {{0, 0, DIRECTION_R}})), nullptr);
    EXPECT_EQ(gridOf(board()->getCursor()->getCell()), (std::pair<int, int>{0, 0})) << "it starts top left";
    EXPECT_EQ(step(0, 0, KeyNavigation::Right), (std::pair<int, int>{1, 0}));
    EXPECT_EQ(step(0, 0, KeyNavigation::Down), (std::pair<int, int>{0, 1})) << "rows count downward";
    EXPECT_EQ(step(1, 0, KeyNavigation::Down), (std::pair<int, int>{1, 2})) << "over the hole";
    EXPECT_EQ(step(0, 0, KeyNavigation::Up), (std::pair<int, int>{-1, -1})) << "the edge";
    EXPECT_EQ(step(2, 1, KeyNavigation::Left), (std::pair<int, int>{0, 1}));
}

TEST_F(BoardCursorTest, OnAHexagonalBoardUpAndDownKeepToTheColumnTheyCanReach)
{
    ASSERT_NE(play(drawLevel(1, {"....", "....", "...."}, {{0, 0, DIRECTION_R}})), nullptr);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const auto down = step(x, y, KeyNavigation::Down);
            if (y == 2) {
                EXPECT_EQ(down, (std::pair<int, int>{-1, -1}));
                continue;
            }
            EXPECT_EQ(down.second, y + 1) << x << "," << y;
            // Neighbouring rows of a hexagonal board are offset by half a cell, so the nearest
            // cell below may be one column aside. For the way back only the row is checked.
            EXPECT_LE(std::abs(down.first - x), 1) << x << "," << y;
            // Down then up comes back to a cell of the starting row.
            EXPECT_EQ(step(down.first, down.second, KeyNavigation::Up).second, y);
        }
    }
}

// The same move made with keys and with a finger: one count, one undo
// snapshot, the same trace line; the held coin shows the preview on the way.
TEST_F(BoardCursorTest, AKeyMoveCountsAndTracesAsTheSameDrag)
{
    const _Level_Data_ level = drawLevel(0, {".....", "....."}, {{0, 0, DIRECTION_R}, {2, 1, DIRECTION_R}});
    ASSERT_NE(play(level), nullptr);
    drag(2, 1, 1, 1);
    ASSERT_EQ(moves(), 1);
    // Taken while the first board still exists; the level is then started afresh for the key move.
    const std::string byTouch = withoutTime(BoardTrace::line(*board(), "move"));

    m_board->removeFromParent();
    // The count lives in the controller's model and outlasts the board, so without the reset the
    // key move would bring it to 2.
    controller()->getModel().setMoveCount(0);
    ASSERT_NE(play(level), nullptr);
    walkTo(2, 1);
    key(KeyNavigation::Press);
    ASSERT_EQ(board()->getDraggedCoin(), coin(1));
    EXPECT_TRUE(board()->isKeyHolding());
    EXPECT_FALSE(board()->isReady()) << "a held coin is a touch in progress";
    key(KeyNavigation::Left);
    ASSERT_NE(board()->getPreviewCoin(), nullptr) << "the preview a finger there would get";
    EXPECT_EQ(board()->getPreviewCoin()->getGridPos(), (pe::Vec2{1.0f, 1.0f}));
    key(KeyNavigation::Press);
    seconds(1.6f);
    EXPECT_EQ(moves(), 1);
    // The starting position counts as one step and the move adds the second; a rejected drop
    // leaves it at 1.
    EXPECT_EQ(board()->undoStepNums(), 2);
    EXPECT_TRUE(board()->isReady());
    EXPECT_EQ(withoutTime(BoardTrace::line(*board(), "move")), byTouch);
    expectMatchesRules("after the key move");
}

TEST_F(BoardCursorTest, BackGivesAHeldCoinBackAsARejectedDrop)
{
    ASSERT_NE(play(drawLevel(0, {".....", "....."}, {{0, 0, DIRECTION_R}, {2, 1, DIRECTION_R}})), nullptr);
    // The result says whether the board used the key: false leaves it to the scene, true means
    // that a held coin was given back.
    EXPECT_FALSE(board()->cursorKey(KeyNavigation::Back)) << "nothing held: the back key is the scene's";
    walkTo(2, 1);
    key(KeyNavigation::Press);
    key(KeyNavigation::Left);
    ASSERT_NE(board()->getPreviewCoin(), nullptr);
    EXPECT_TRUE(board()->cursorKey(KeyNavigation::Back));
    EXPECT_TRUE(board()->getIsReturning()) << "it flies back as a rejected drop";
    EXPECT_FALSE(board()->isKeyHolding());
    // Enough time for the coin to fly back, so that the position and the rules are compared with
    // the board at rest.
    seconds(1.6f);
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(board()->undoStepNums(), 1);
    EXPECT_EQ(coin(1)->getGridPos(), (pe::Vec2{2.0f, 1.0f}));
    expectMatchesRules("after giving the coin back");
    // An empty cell or a fixed coin picks nothing up.
    walkTo(1, 1);
    key(KeyNavigation::Press);
    EXPECT_FALSE(board()->isKeyHolding());
}

} // namespace
