/*
 * Checks that position and value are copied in and out unchanged, a negative row included, and
 * that setting a position goes through the virtual setter and keeps the value.
 */
#include "game/model/GridBasic.h"

#include <gtest/gtest.h>

namespace {

TEST(GridBasic, SetGridDataCopiesAllThreeFields)
{
    GridBasic grid;
    grid.setGridData(GridData_{3, -4, 9});
    EXPECT_EQ(grid.x, 3);
    EXPECT_EQ(grid.y, -4);
    EXPECT_EQ(grid.value, 9);
    const GridData_ back = grid.getGridData();
    EXPECT_EQ(back.x, 3);
    EXPECT_EQ(back.y, -4);
    EXPECT_EQ(back.value, 9);
}

TEST(GridBasic, SetGridPosKeepsTheValue)
{
    GridBasic grid;
    grid.setGridData(GridData_{1, 2, 5});
    grid.setGridPos(7, 8);
    EXPECT_EQ(grid.x, 7);
    EXPECT_EQ(grid.y, 8);
    EXPECT_EQ(grid.value, 5);
}

// A drawn object overrides the position setter; both bases reach it.
class RecordingGrid : public GridBasic {
public:
    void setGridPos(int x_, int y_) override
    {
        ++calls;
        GridBasic::setGridPos(x_, y_);
    }
    int calls = 0;
};

TEST(GridBasic, SettersAreVirtual)
{
    RecordingGrid recording;
    GridBasic& base = recording;
    // Calling through a GridBasic reference makes the count depend on virtual dispatch, which code
    // holding only the base type needs to reach the override.
    base.setGridPos(1, 1);
    EXPECT_EQ(recording.calls, 1);
}

} // namespace
