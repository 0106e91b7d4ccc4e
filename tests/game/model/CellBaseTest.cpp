/*
 * Checks that filling a cell from grid data drops its coin, that placing and removing a coin
 * switches the cell's state, and that a failed init() leaves the data alone.
 */
#include "game/model/CellBase.h"
#include "game/model/CoinBase.h"

#include <gtest/gtest.h>

namespace {

TEST(CellBase, InitWithDataClearsTheCoinAndSetsThePosition)
{
    CoinBase coin;
    CellBase cell;
    // A coin is placed first so that the null below must come from init().
    cell.setPlacedCoin(&coin);
    ASSERT_TRUE(cell.init(GridData_{2, 3, 1}));
    EXPECT_EQ(cell.getPlacedCoin(), nullptr);
    EXPECT_EQ(cell.x, 2);
    EXPECT_EQ(cell.y, 3);
    EXPECT_EQ(cell.value, 1);
}

TEST(CellBase, PlacingAndRemovingACoin)
{
    CoinBase coin;
    CellBase cell;
    ASSERT_TRUE(cell.init());
    EXPECT_TRUE(cell.isCanBePlace());
    EXPECT_FALSE(cell.isCoinPlaced());
    EXPECT_FALSE(cell.isCompleted());

    cell.setPlacedCoin(&coin);
    EXPECT_FALSE(cell.isCanBePlace());
    EXPECT_TRUE(cell.isCoinPlaced());
    EXPECT_TRUE(cell.isCompleted());
    EXPECT_EQ(cell.getPlacedCoin(), &coin);

    cell.setPlacedCoin(nullptr);
    EXPECT_TRUE(cell.isCanBePlace());
    EXPECT_FALSE(cell.isCompleted());
}

// A cell whose own initialisation fails keeps its old grid data.
class FailingCell : public CellBase {
public:
    // This override hides the overload that takes grid data, so the using line brings it back.
    // That overload calls this one and stops when it returns false.
    bool init() override { return false; }
    using CellBase::init;
};

TEST(CellBase, InitWithDataStopsWhenInitFails)
{
    FailingCell cell;
    cell.setGridData(GridData_{5, 5, 5});
    EXPECT_FALSE(cell.init(GridData_{1, 1, 0}));
    EXPECT_EQ(cell.x, 5);
    EXPECT_EQ(cell.value, 5);
}

} // namespace
