/*
 * Checks single cells without a board: what create() gives for each shape, how a grid position is
 * stored, when a cell is complete or can take a coin, and which points a hexagon counts as
 * touched.
 */
#include "game/pieces/Cell.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/input/Touch.h"
#include "game/pieces/CellHexGround.h"
#include "game/pieces/CellRectBasic.h"
#include "game/pieces/GoldenCoin.h"

#include <gtest/gtest.h>

namespace {

class CellTest : public ::testing::Test {
protected:
    // Cells, coins and touches made by create() are autoreleased; draining here frees them before
    // the next test.
    void TearDown() override { pe::AutoreleasePool::instance().drain(); }
};

TEST_F(CellTest, ShapesAndTheFallbackLook)
{
    // 2 is neither of the two shapes, so there is no cell.
    EXPECT_EQ(Cell::create(2), nullptr);
    Cell* square = Cell::create(Cell::kShapeSquare);
    ASSERT_NE(dynamic_cast<CellRectBasic*>(square), nullptr);
    EXPECT_EQ(square->value, 0);
    EXPECT_EQ(square->getContentSize(), (pe::Size{57.0f, 57.0f}));
    EXPECT_EQ(square->getCellSize(), (pe::Size{57.0f, 57.0f}));
    EXPECT_EQ(square->getAnchorPoint(), (pe::Vec2{0.0f, 1.0f}));
    EXPECT_EQ(square->getGroundHeight(), 0.0f);
    Cell* hex = Cell::create(Cell::kShapeHexagonal);
    ASSERT_NE(dynamic_cast<CellHexGround*>(hex), nullptr);
    EXPECT_EQ(hex->value, 1);
    EXPECT_EQ(hex->getAnchorPoint(), (pe::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(hex->getGroundHeight(), 0.0f);
}

TEST_F(CellTest, GridPositionGivesTagAndZOrder)
{
    Cell* cell = Cell::create(Cell::kShapeSquare);
    cell->setGridPos(3, 2);
    // The tag packs both coordinates into one number, x + y * 65536: for (3, 2) that is 3 + 131072
    // = 131075. The qualified call reads the tag kept by Node itself, whatever Cell declares under
    // that name. The row alone gives the z order.
    EXPECT_EQ(cell->pe::Node::getTag(), 3 + 2 * 65536);
    EXPECT_EQ(cell->getLocalZOrder(), 2);
    EXPECT_EQ(cell->getGridPos(), (pe::Vec2{3.0f, 2.0f}));
    EXPECT_EQ(cell->x, 3);
    EXPECT_EQ(cell->y, 2);
}

TEST_F(CellTest, CompletedAndPlaceable)
{
    Cell* cell = Cell::create(Cell::kShapeSquare);
    EXPECT_FALSE(cell->isCompleted());
    EXPECT_TRUE(cell->isCanBePlace());
    GoldenCoin* coin = GoldenCoin::create();
    cell->setPlacedCoin(coin);
    EXPECT_TRUE(cell->isCompleted());
    EXPECT_FALSE(cell->isCanBePlace());
    EXPECT_EQ(coin->getAttachedCell(), cell);
    // The coin stays in the cell; only its preview flag changes, and that is enough to make the
    // cell incomplete again.
    coin->setPreview(true);
    EXPECT_FALSE(cell->isCompleted()) << "a preview does not fill a cell";
    cell->setPlacedCoin(static_cast<Coin*>(nullptr));
    EXPECT_EQ(coin->getAttachedCell(), cell) << "clearing the cell leaves the coin alone";
    // The coin was taken out just before, so the lock alone is what keeps the cell from being
    // placeable.
    cell->setLocked(true);
    EXPECT_FALSE(cell->isCanBePlace());
}

// A hexagonal cell placed as the board places it: its touch shape is a
// hexagon with 6-point ends.
TEST_F(CellTest, HexagonalHitTest)
{
    Cell* cell = Cell::create(Cell::kShapeHexagonal);
    cell->setGridPos(0, 0);
    cell->setAnchorPoint({0.5f, 0.5f});
    cell->setBoardPosition(pe::Vec2{100.0f, 200.0f} + cell->getCenterPos());
    struct Case {
        pe::Vec2 local;
        bool inside;
    };
    // The points (28.5, 1), (1, 28) and (28.5, 56) lie near the middle of a side and are inside.
    // (1, 1) and (56, 56) would be inside a rectangle, but the hexagon cuts those corners off.
    // (60, 28) is past the right side.
    for (const Case& c : {Case{{28.5f, 1.0f}, true}, Case{{1.0f, 1.0f}, false}, Case{{1.0f, 28.0f}, true},
                          Case{{56.0f, 56.0f}, false}, Case{{28.5f, 56.0f}, true}, Case{{60.0f, 28.0f}, false}}) {
        // The local point is turned into a world point first, so the cases hold wherever the cell
        // has been placed.
        pe::Touch* touch = pe::Touch::create(1, cell->convertToWorldSpace(c.local));
        EXPECT_EQ(cell->isContainsTouch(touch), c.inside) << c.local.x << "," << c.local.y;
    }
}

} // namespace
