#include "game/model/rules/LevelQuality.h"

#include "game/data/DataLevel.h"
#include "game/model/rules/LevelSolver.h"

#include "LevelToolTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using levels::LevelQuality;
using levels::QualityFigures;

namespace {

// The figures of one level given as a line of level source text.
QualityFigures measureLine(const std::string& line)
{
    _Level_Data_ level;
    EXPECT_TRUE(DataLevel::levelDataFromRow(pe::test::rowFromLine(line), level)) << line;
    std::string error;
    const std::optional<RulesLevel> rules = RulesLevel::create(level, &error);
    EXPECT_TRUE(rules) << error;
    if (!rules) {
        return {};
    }
    SolveBudget budget;
    const SolveResult solved = LevelSolver(*rules).solve(budget);
    EXPECT_EQ(solved.status, SolveStatus::Solved) << line;
    const std::optional<QualityFigures> figures =
        LevelQuality::measure(level, *rules, static_cast<int>(solved.steps.size()), solved.steps, &error);
    EXPECT_TRUE(figures) << error;
    return figures.value_or(QualityFigures{});
}

} // namespace

TEST(LevelQuality, CountsTheOptimalEndPositionsAndFirstMoves)
{
    // A (R) and B (L) share the top row of a 2 x 2 board. Moving B down
    // (B's line then fills the bottom row, A's the top) or moving A down
    // both solve it in one move: two optimal end positions; two of the four
    // legal first moves (either coin to either free cell) are optimal.
    const QualityFigures two = measureLine("1 | 0 | 2 | 2 | 0:0,1;1:0,1 | 0,0:R;1,0:L | 0:0,1");
    EXPECT_EQ(two.fewest, 1);
    EXPECT_EQ(two.solved, 2U);
    EXPECT_EQ(two.optimalEnds, 2);
    EXPECT_EQ(two.legalFirstMoves, 4);
    EXPECT_EQ(two.optimalFirstMoves, 2);
    EXPECT_TRUE(two.exact);

    // Two R coins on the right column: each must move to the left column.
    // Either coin to either left cell starts a shortest solution.
    const QualityFigures rows = measureLine("1 | 0 | 2 | 2 | 0:0,1;1:0,1 | 1,0:R;1,1:R | 0:0,0;1:0,1");
    EXPECT_EQ(rows.fewest, 2);
    EXPECT_EQ(rows.optimalEnds, 1);
    EXPECT_EQ(rows.optimalFirstMoves, 4);
    EXPECT_DOUBLE_EQ(rows.optimalFirstShare(), 1.0);
}

TEST(LevelQuality, GreedyPlayersFindTheObviousAndMissTheSubtle)
{
    struct Case {
        const char* name;
        const char* line;
        double greedy;
    };
    const Case cases[] = {
        // The drop that fills most is each coin to the left column.
        {"greedy-easy", "1 | 0 | 2 | 2 | 0:0,1;1:0,1 | 1,0:R;1,1:R | 0:0,0;1:0,1", 1.0},
        // 2 x 3: the best first drop (U,L coin to the middle of the right
        // column fills five cells) leaves the last cell out of reach in one
        // more move; the solution puts the R,D coin top right and the U,L
        // coin bottom left.
        {"greedy-hard", "1 | 0 | 2 | 3 | 0:0,1;1:0,1;2:0,1 | 0,2:R,D;0,0:U,L | 0:1,0;1:0,2", 0.0},
    };
    for (const Case& c : cases) {
        const QualityFigures figures = measureLine(c.line);
        EXPECT_EQ(figures.fewest, 2) << c.name;
        EXPECT_DOUBLE_EQ(figures.greedyRate, c.greedy) << c.name;
    }
    // Moving each coin once where it fills most solves the easy level
    // whatever the order; the hard one only when the right coin goes first
    // and the ties fall its way.
    EXPECT_DOUBLE_EQ(measureLine(cases[0].line).oncePerCoinRate, 1.0);
    EXPECT_LT(measureLine(cases[1].line).oncePerCoinRate, 0.5);
}

TEST(LevelQuality, TellsNeededForceTurnCoinsFromInertOnes)
{
    struct Case {
        const char* name;
        const char* line;
        int needed;
    };
    const Case cases[] = {
        // The R,D coin top left fills the other three cells itself: the
        // force-turn coin bottom right only stands in the way.
        {"inert", "1 | 0 | 2 | 2 | 0:0,1;1:0,1 | 1,0:R,D;1,1:L:F | 0:0,0", 0},
        // From top left the line down triggers the force-turn coin, whose
        // line right is the only way to fill the last cell.
        {"needed", "1 | 0 | 2 | 2 | 0:0,1;1:0,1 | 1,0:R,D;0,1:R,L:F | 0:0,0", 1},
    };
    for (const Case& c : cases) {
        const QualityFigures figures = measureLine(c.line);
        EXPECT_EQ(figures.fewest, 1) << c.name;
        EXPECT_EQ(figures.forceTurnCoins, 1) << c.name;
        EXPECT_EQ(figures.neededForceTurnCoins, c.needed) << c.name;
    }
}

TEST(LevelQuality, SeesDiagonalsBlockedLinesAndRisingDifficulty)
{
    const QualityFigures straight = measureLine("1 | 0 | 3 | 1 | 0:0,1,2 | 2,0:R | 0:0,0");
    EXPECT_FALSE(straight.diagonal);
    EXPECT_FALSE(straight.blockedLine);
    // A hexagonal coin with up-right and up-left lines, solved bottom right.
    const QualityFigures hex = measureLine("1 | 1 | 2 | 2 | 0:0,1;1:0,1 | 0,0:UR,L,UL | 0:1,1");
    EXPECT_EQ(hex.fewest, 1);
    EXPECT_TRUE(hex.diagonal);
    // Solved as it stands, each coin's line ending at the other coin.
    EXPECT_TRUE(measureLine("1 | 0 | 3 | 1 | 0:0,1,2 | 0,0:R;2,0:L | ").blockedLine);
    // More ways to try before the one that works cost the search more.
    EXPECT_LT(straight.difficulty,
              measureLine("1 | 0 | 2 | 3 | 0:0,1;1:0,1;2:0,1 | 0,2:R,D;0,0:U,L | 0:1,0;1:0,2").difficulty);
}

TEST(LevelQuality, WallBackedEndsAndTheStateSpace)
{
    struct Case {
        const char* name;
        const char* line;
        bool wallBacked;
        double stateSpace; // log10 of the positions
    };
    const Case cases[] = {
        // The coin ends on the left edge with its line running right.
        {"a coin against the edge", "1 | 0 | 3 | 1 | 0:0,1,2 | 2,0:R | 0:0,0", true, std::log10(3.0)},
        // The only solved position puts the R,D,L coin in the middle of the
        // top row, above the one cell of the second row: its right line has
        // a cell behind it.
        {"a cell behind a line", "1 | 0 | 3 | 2 | 0:0,1,2;1:1 | 0,0:R,D,L | 0:1,0", false, std::log10(4.0)},
        // Two interchangeable R coins on a 2 x 2 board: C(4, 2) = 6 positions.
        {"interchangeable coins", "1 | 0 | 2 | 2 | 0:0,1;1:0,1 | 1,0:R;1,1:R | 0:0,0;1:0,1", true, std::log10(6.0)},
        // Coins of two direction sets on six cells: 6 x 5 = 30 positions.
        {"coins told apart", "1 | 0 | 2 | 3 | 0:0,1;1:0,1;2:0,1 | 0,2:R,D;0,0:U,L | 0:1,0;1:0,2", false,
         std::log10(30.0)},
    };
    for (const Case& c : cases) {
        const QualityFigures figures = measureLine(c.line);
        EXPECT_EQ(figures.wallBacked, c.wallBacked) << c.name;
        EXPECT_NEAR(figures.stateSpace, c.stateSpace, 1e-9) << c.name;
    }
}

TEST(LevelQuality, GreedyThreeStarsCountTheMoveToSpare)
{
    // Three stars allow one move beyond one per coin. The greedy player
    // never solves this 2 x 3 level in its two moves (its first drop fills
    // five cells and leaves the sixth out of reach), yet with the third move
    // three stars allow it finishes every game.
    const QualityFigures figures = measureLine("1 | 0 | 2 | 3 | 0:0,1;1:0,1;2:0,1 | 0,2:R,D;0,0:U,L | 0:1,0;1:0,2");
    EXPECT_DOUBLE_EQ(figures.greedyRate, 0.0);
    EXPECT_DOUBLE_EQ(figures.greedyThreeStarRate, 1.0);
}
