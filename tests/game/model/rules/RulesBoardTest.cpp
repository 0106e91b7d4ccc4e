#include "game/model/rules/RulesBoard.h"

#include "game/model/rules/RulesTestFixture.h"

#include <gtest/gtest.h>

using pe::test::drawLevel;

namespace {

RulesLevel makeLevel(const _Level_Data_& data)
{
    std::string error;
    std::optional<RulesLevel> level = RulesLevel::create(data, &error);
    EXPECT_TRUE(level.has_value()) << error;
    return *level;
}

} // namespace

TEST(RulesBoard, DropTargetsAreTheCellsLeftEmptyOnceTheCoinIsLifted)
{
    // Row 0: an R coin at column 0 and a U coin at column 2. Lifting the U coin
    // lets the R line run to the end of row 0, so only row 1 is left for it.
    const RulesLevel level = makeLevel(drawLevel(0, {"....", "...."}, {{0, 0, DIRECTION_R}, {2, 0, DIRECTION_U}}));
    const RulesBoard board(level);
    const CellSet upTargets = board.dropTargets(1);
    EXPECT_FALSE(upTargets.contains(level.cellAt(2, 0))) << "its own cell fills from the other line";
    EXPECT_FALSE(upTargets.contains(level.cellAt(3, 0))) << "the grown line fills the cell behind it";
    EXPECT_FALSE(upTargets.contains(level.cellAt(1, 0))) << "powered by the other coin";
    EXPECT_TRUE(upTargets.contains(level.cellAt(1, 1)));
    EXPECT_EQ(upTargets.count(), 4);
    // The R coin may not stay where it is, and powered cells are no targets.
    const CellSet rightTargets = board.dropTargets(0);
    EXPECT_FALSE(rightTargets.contains(level.cellAt(0, 0)));
    EXPECT_TRUE(rightTargets.contains(level.cellAt(1, 0)) && rightTargets.contains(level.cellAt(3, 0)));
    EXPECT_EQ(rightTargets.count(), 6);
}

TEST(RulesBoard, ForceTurnCoinsAndUnknownIndicesHaveNoMoves)
{
    const RulesLevel level = makeLevel(drawLevel(0, {"...."}, {{0, 0, DIRECTION_R}, {2, 0, DIRECTION_R, true}}));
    RulesBoard board(level);
    EXPECT_TRUE(board.dropTargets(1).empty());
    EXPECT_TRUE(board.dropTargets(2).empty());
    EXPECT_TRUE(board.dropTargets(-1).empty());
    EXPECT_FALSE(board.move(1, level.cellAt(3, 0)));
    EXPECT_EQ(board.coinCell(1), level.cellAt(2, 0));
}

TEST(RulesBoard, MovesAndHintStepsChangeThePositionOnlyWhenLegal)
{
    const RulesLevel level = makeLevel(drawLevel(0, {"...."}, {{1, 0, DIRECTION_R}}));
    RulesBoard board(level);
    EXPECT_FALSE(board.isSolved());
    EXPECT_FALSE(board.move(0, level.cellAt(1, 0))) << "own cell";
    EXPECT_FALSE(board.move(0, -1));
    EXPECT_FALSE(board.play({{3, 3, 0}})) << "off the board";
    EXPECT_EQ(board.coinCell(0), level.cellAt(1, 0));
    EXPECT_TRUE(board.play({{0, 0, 0}}));
    EXPECT_TRUE(board.isSolved());
    EXPECT_EQ(board.poweredCells().count(), 3);
}
