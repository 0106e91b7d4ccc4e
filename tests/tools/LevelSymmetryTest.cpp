#include "game/model/rules/LevelSymmetry.h"

#include "game/data/DataLevel.h"

#include "LevelToolTestFixture.h"

#include <gtest/gtest.h>

using levels::LevelSymmetry;

namespace {

_Level_Data_ fromLine(const std::string& line)
{
    _Level_Data_ level;
    EXPECT_TRUE(DataLevel::levelDataFromRow(pe::test::rowFromLine(line), level)) << line;
    return level;
}

} // namespace

TEST(LevelSymmetry, SameLevelUnderTheBoardsSymmetries)
{
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"square mirror", "1 | 0 | 3 | 1 | 0:0,1,2 | 2,0:R | 0:0,0", "2 | 0 | 3 | 1 | 0:0,1,2 | 0,0:L | 0:2,0", true},
        {"square quarter turn", "1 | 0 | 3 | 1 | 0:0,1,2 | 2,0:R | 0:0,0",
         "2 | 0 | 1 | 3 | 0:0;1:0;2:0 | 0,2:D | 0:0,0", true},
        {"square shifted by a hole row", "1 | 0 | 3 | 1 | 0:0,1,2 | 2,0:R | 0:0,0",
         "2 | 0 | 3 | 2 | 1:0,1,2 | 2,1:R | 0:0,1", true},
        {"square other direction", "1 | 0 | 3 | 1 | 0:0,1,2 | 2,0:R | 0:0,0", "2 | 0 | 3 | 1 | 0:0,1,2 | 2,0:L | 0:0,0",
         false},
        // Rows 0 and 2 of three cells, row 1 (shifted right) of two: the
        // board is its own mirror image; a down-right coin top left mirrors
        // to a down-left coin top right.
        {"hexagonal mirror", "1 | 1 | 3 | 3 | 0:0,1,2;1:0,1;2:0,1,2 | 0,0:DR;1,1:R,L | ",
         "2 | 1 | 3 | 3 | 0:0,1,2;1:0,1;2:0,1,2 | 2,0:DL;0,1:R,L | ", true},
        // A half turn of a full 2 x 2 hexagonal board: bottom left up-right
        // becomes top right down-left.
        {"hexagonal half turn", "1 | 1 | 2 | 2 | 0:0,1;1:0,1 | 0,1:UR | ", "2 | 1 | 2 | 2 | 0:0,1;1:0,1 | 1,0:DL | ",
         true},
        {"hexagonal not a mirror", "1 | 1 | 3 | 3 | 0:0,1,2;1:0,1;2:0,1,2 | 0,0:DR;1,1:R,L | ",
         "2 | 1 | 3 | 3 | 0:0,1,2;1:0,1;2:0,1,2 | 2,0:DR;0,1:R,L | ", false},
        {"square and hexagonal", "1 | 0 | 2 | 2 | 0:0,1;1:0,1 | 0,1:R | ", "2 | 1 | 2 | 2 | 0:0,1;1:0,1 | 0,1:R | ",
         false},
    };
    for (const Case& c : cases) {
        const _Level_Data_ a = fromLine(c.a);
        const _Level_Data_ b = fromLine(c.b);
        EXPECT_EQ(LevelSymmetry::puzzleKey(a) == LevelSymmetry::puzzleKey(b), c.same) << c.name;
        if (c.same) {
            EXPECT_EQ(LevelSymmetry::boardKey(a), LevelSymmetry::boardKey(b)) << c.name;
        }
    }
    // Same board, other coins: a shared board but not the same level.
    const _Level_Data_ one = fromLine("1 | 0 | 3 | 1 | 0:0,1,2 | 2,0:R | 0:0,0");
    const _Level_Data_ other = fromLine("2 | 0 | 3 | 1 | 0:0,1,2 | 1,0:R,L | ");
    EXPECT_EQ(LevelSymmetry::boardKey(one), LevelSymmetry::boardKey(other));
    EXPECT_NE(LevelSymmetry::puzzleKey(one), LevelSymmetry::puzzleKey(other));
}

TEST(LevelSymmetry, DirectionsTurnWithTheBoard)
{
    // Square: transform 1 mirrors left-right, 4 swaps the axes.
    EXPECT_EQ(LevelSymmetry::transformMask(0, 1, DIRECTION_R | DIRECTION_UR),
              static_cast<std::uint32_t>(DIRECTION_L | DIRECTION_UL));
    EXPECT_EQ(LevelSymmetry::transformMask(0, 4, DIRECTION_R | DIRECTION_U),
              static_cast<std::uint32_t>(DIRECTION_D | DIRECTION_L));
    // Hexagonal: transform 2 mirrors top-bottom; U and D have no step.
    EXPECT_EQ(LevelSymmetry::transformMask(1, 2, DIRECTION_UR | DIRECTION_L),
              static_cast<std::uint32_t>(DIRECTION_DR | DIRECTION_L));
    EXPECT_EQ(LevelSymmetry::transformMask(1, 0, DIRECTION_U | DIRECTION_D), 0U);
    EXPECT_EQ(LevelSymmetry::transformCount(0), 8);
    EXPECT_EQ(LevelSymmetry::transformCount(1), 4);
}

TEST(LevelSymmetry, LayoutKeyTellsOnePuzzleStartedElsewhere)
{
    // One row of three, the R coin solved at the left end: started from the
    // middle or from the right end it is the same board and solved layout,
    // and its mirror (an L coin solved at the right end) too; a level solved
    // elsewhere is not.
    const _Level_Data_ fromRight = fromLine("1 | 0 | 3 | 1 | 0:0,1,2 | 2,0:R | 0:0,0");
    const _Level_Data_ fromMiddle = fromLine("2 | 0 | 3 | 1 | 0:0,1,2 | 1,0:R | 0:0,0");
    const _Level_Data_ mirrored = fromLine("3 | 0 | 3 | 1 | 0:0,1,2 | 0,0:L | 0:2,0");
    const _Level_Data_ other = fromLine("4 | 0 | 3 | 2 | 0:0,1,2;1:1 | 0,0:R,D,L | 0:1,0");
    EXPECT_NE(LevelSymmetry::puzzleKey(fromRight), LevelSymmetry::puzzleKey(fromMiddle));
    EXPECT_EQ(LevelSymmetry::layoutKey(fromRight, fromRight.hints),
              LevelSymmetry::layoutKey(fromMiddle, fromMiddle.hints));
    EXPECT_EQ(LevelSymmetry::layoutKey(fromRight, fromRight.hints), LevelSymmetry::layoutKey(mirrored, mirrored.hints));
    EXPECT_NE(LevelSymmetry::layoutKey(fromRight, fromRight.hints), LevelSymmetry::layoutKey(other, other.hints));
    // Without its solution a level's layout is its start.
    EXPECT_EQ(LevelSymmetry::layoutKey(fromRight, {}), LevelSymmetry::puzzleKey(fromRight));
}
