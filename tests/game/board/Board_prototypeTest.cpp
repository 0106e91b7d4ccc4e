/*
 * Checks how a board is built from a level record, laid out, touched and brought in cell by cell.
 * Layout and entry tests create boards directly, and the entry ones add them to the scene
 * themselves and run time forward to look at cell scales. Hint and touch tests go through the
 * fixture's play(), then act on board(). Expected positions and times are written out as
 * arithmetic, so a change to the cell size, the row overlap or the entry timing has to be made
 * here too.
 */
#include "game/board/BoardTestFixture.h"

#include "game/model/rules/RulesTestFixture.h"

using pe::test::BoardTest;
using pe::test::drawLevel;

namespace {

class Board_prototypeTest : public BoardTest {};

TEST_F(Board_prototypeTest, RecordsUpToTenByTwelveAreSetUp)
{
    // Each string is one row and its length the column count: 12 rows of 10 give the 120 cells
    // expected below.
    _Level_Data_ largest = drawLevel(0, std::vector<std::string>(12, ".........."), {});
    pe::RefPtr<Board> board = Board::create(largest);
    ASSERT_NE(board.get(), nullptr);
    EXPECT_EQ(board->getCells().size(), 120u);
    // Eleven columns is one over the limit, and create() answers with null rather than a cropped
    // board.
    EXPECT_EQ(Board::create(drawLevel(0, {"..........."}, {})), nullptr);
    _Level_Data_ empty;
    pe::RefPtr<Board> none = Board::create(empty);
    ASSERT_NE(none.get(), nullptr) << "a record without columns sets up nothing and succeeds";
    EXPECT_TRUE(none->getCells().empty());
}

// Slot corners before the centre offset; the fallback cell is 57 x 57.
TEST_F(Board_prototypeTest, SquareAndHexagonalLayout)
{
    pe::RefPtr<Board> square = Board::create(drawLevel(0, {"...", "...", "..."}, {}));
    // create() hands back a Board, while the layout methods under test belong to Board_prototype,
    // hence the cast.
    auto* s = dynamic_cast<Board_prototype*>(square.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getCellSize(), (pe::Size{57.0f, 57.0f}));
    // The y axis points up and row 0 is at the top: three rows put its corner at 3 * 57 = 171, and
    // row 2 at 171 - 2 * 57 = 57.
    EXPECT_EQ(s->getCellPositionWith({0.0f, 0.0f}), (pe::Vec2{0.0f, 171.0f}));
    EXPECT_EQ(s->getCellPositionWith({2.0f, 2.0f}), (pe::Vec2{114.0f, 57.0f}));
    // The cell's centre lies half a cell right of and below its corner.
    EXPECT_EQ(s->getCellFromGrid({2.0f, 2.0f})->getPosition(), (pe::Vec2{142.5f, 28.5f}));

    pe::RefPtr<Board> hex = Board::create(drawLevel(1, {"...", "...", "...", "..."}, {}));
    auto* h = dynamic_cast<Board_prototype*>(hex.get());
    ASSERT_NE(h, nullptr);
    // Four rows meet at three joins, each taking 6.5 off the height: 228 - 19.5 = 208.5.
    const float height = 4.0f * 57.0f - 6.5f * 3.0f;
    EXPECT_EQ(h->getContentSize(), (pe::Size{4.0f * 57.0f, height}));
    EXPECT_FLOAT_EQ(h->getCellPositionWith({0.0f, 3.0f}).x, 0.25f * 57.0f) << "bottom row, not shifted";
    EXPECT_FLOAT_EQ(h->getCellPositionWith({0.0f, 2.0f}).x, 0.75f * 57.0f) << "the row above, shifted";
    EXPECT_FLOAT_EQ(h->getCellPositionWith({0.0f, 2.0f}).y, height - 2.0f * 57.0f + 12.0f);
    // A cell's tag is column + row * columns, here 1 + 2 * 3 = 7.
    EXPECT_EQ(h->getCellFromGrid({1.0f, 2.0f})->pe::Node::getTag(), 1 + 2 * 3);
    EXPECT_EQ(h->getCellFromGrid({1.0f, 2.0f})->getLocalZOrder(), Board_prototype::kCellZOrder);
}

// A record with hints makes a hint available, but with none activated, processHint() picks no coin
// and shows no target, and nextHint() leaves the index at 0.
TEST_F(Board_prototypeTest, HintsNeedAnActivatedHint)
{
    _Level_Data_ level = drawLevel(0, {"...", "..."}, {{0, 0, DIRECTION_R}});
    level.hints = {{0, 1, 0}};
    play(level);
    EXPECT_TRUE(board()->isHintAvailable());
    EXPECT_EQ(board()->getChildByTag(board()->getHintGuideTag()), nullptr);
    board()->processHint();
    EXPECT_EQ(board()->getHintCoin(), nullptr);
    EXPECT_EQ(board()->getChildByTag(board()->getHintTargetTag()), nullptr);
    board()->nextHint(false);
    EXPECT_EQ(board()->getHintIndex(), 0);
}

TEST_F(Board_prototypeTest, HexagonalTouchesFindTheirCell)
{
    // Neighbouring hexagonal rows are shifted by half a cell, so the loop tries all 12 cells,
    // covering both kinds of row.
    play(drawLevel(1, {"....", "....", "...."}, {{0, 0, DIRECTION_R}}));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            pe::Touch* touch = pe::Touch::create(1, cellPoint(x, y));
            const Cell* found = board()->getTouchedCell(touch);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->getGridPos(), (pe::Vec2{static_cast<float>(x), static_cast<float>(y)}));
        }
    }
    // The drop lands in another row, so the move depends on the same touch lookup.
    drag(0, 0, 2, 1);
    EXPECT_EQ(coin(0)->getGridPos(), (pe::Vec2{2.0f, 1.0f}));
    expectMatchesRules("after a hexagonal move");
}

// A board must never be ready with a cell still growing: the entry of the
// largest board ends by the time the play scene's title hands over to the
// board, while small boards keep the even 0.1 s step.
TEST_F(Board_prototypeTest, EveryCellIsInPlaceByTheEntryDeadline)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        float step;
    };
    // The step is the smaller of 0.1 s and 2.2 s / (count - 1), so the last cell starts no later
    // than 2.2 s. 23 cells give 2.2 / 22 = 0.1, just fitting; 43 give 2.2 / 42, about 0.052.
    const Case cases[] = {
        {"five cells", {"....."}, Board_prototype::kCellPopInStep},
        {"twenty-three cells, the last that fits the 0.1 s step",
         {"........", "........", "......."},
         Board_prototype::kCellPopInStep},
        {"forty-three cells", {".........", ".........", ".........", ".........", "......."}, 2.2f / 42.0f},
        {"a full 10 x 12 board", std::vector<std::string>(12, ".........."), 2.2f / 119.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pe::RefPtr<Board> board = Board::create(drawLevel(0, c.rows, {}));
        ASSERT_NE(board.get(), nullptr);
        const std::size_t count = board->getCells().size();
        EXPECT_NEAR(Board_prototype::cellPopInStep(count), c.step, 1e-5f);
        m_scene->addChild(board.get());
        seconds(Board_prototype::kCellsInPlaceBy - 0.05f);
        std::size_t growing = 0;
        for (CellBase* base : board->getCells()) {
            auto* cell = dynamic_cast<Cell*>(base);
            if (cell->getScaleX() < 1.0f)
                ++growing;
        }
        // Only the 23-cell case passes this condition: five cells finish long before the deadline.
        // It proves the deadline is tight, not merely met.
        if (c.step == Board_prototype::kCellPopInStep && count > 5)
            EXPECT_GT(growing, 0u) << "the last of 23 cells ends only just before the deadline";
        // One frame past the deadline, since time advances in whole frames and could stop just
        // short of it.
        seconds(0.05f + pe::test::kFrame);
        for (CellBase* base : board->getCells()) {
            auto* cell = dynamic_cast<Cell*>(base);
            EXPECT_FLOAT_EQ(cell->getScaleX(), 1.0f) << "cell " << cell->x << "," << cell->y;
        }
        board->removeFromParent();
    }
}

// Reduced motion: the whole entry is one short growth of every cell.
TEST_F(Board_prototypeTest, WithReducedMotionAllCellsPopInAtOnce)
{
    // Set before the board is created and added, so that the whole entry runs under it.
    director()->setReducedMotion(true);
    pe::RefPtr<Board> board = Board::create(drawLevel(0, std::vector<std::string>(12, ".........."), {}));
    ASSERT_NE(board.get(), nullptr);
    // Even for 120 cells the total equals one cell's growth, which means no delay between cells.
    EXPECT_FLOAT_EQ(Board_prototype::cellsInPlaceAfter(board->getCells().size()), Board_prototype::kCellPopInSeconds);
    m_scene->addChild(board.get());
    seconds(Board_prototype::kCellPopInSeconds + pe::test::kFrame);
    for (CellBase* base : board->getCells())
        EXPECT_FLOAT_EQ(dynamic_cast<Cell*>(base)->getScaleX(), 1.0f);
    director()->setReducedMotion(false);
}

} // namespace
