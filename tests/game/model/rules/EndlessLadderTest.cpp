/*
 * Checks that the endless ladder's settings climb with the step, and that its first levels meet
 * the quality limits and come out the same when made again. Steps count from 0 and ids from 221,
 * so id 225 is step 4.
 */
#include "game/model/rules/EndlessLadder.h"

#include "game/model/rules/LevelText.h"

#include <gtest/gtest.h>

using levels::EndlessLadder;
using levels::GeneratorParams;

TEST(EndlessLadder, ClimbsInBoardAndCoinsOverItsSteps)
{
    int previousCoins = 0;
    int previousArea = 0;
    for (long step = 0; step <= 600; step += 5) {
        // Compared at one mechanic (every fifth step), first round.
        const GeneratorParams params = EndlessLadder::paramsFor(step, 0);
        // Coins and area may stay level between compared steps but must not shrink.
        EXPECT_GE(params.coins, previousCoins) << step;
        EXPECT_GE(params.columns * params.rows, previousArea) << step;
        EXPECT_LE(params.columns, 10) << step;
        EXPECT_LE(params.rows, 12) << step;
        previousCoins = params.coins;
        previousArea = params.columns * params.rows;
    }
    // The loop would also pass for a ladder that never rises, so this asks for strictly more coins
    // at step 200 than at step 0.
    EXPECT_GT(EndlessLadder::paramsFor(200, 0).coins, EndlessLadder::paramsFor(0, 0).coins);
    EXPECT_EQ(EndlessLadder::levelId(0), 221U);
    EXPECT_EQ(EndlessLadder::stepOfId(225), 4);
}

// A short slice; `pelmora-levels endless 221 420 --db FILE` and
// `validate --quality` check the first two hundred.
TEST(EndlessLadder, FirstStepsMeetTheCriteriaAndRepeatExactly)
{
    for (long step = 0; step < 5; ++step) {
        const std::optional<levels::GeneratedLevel> made = EndlessLadder::generate(step);
        ASSERT_TRUE(made) << step;
        EXPECT_EQ(made->level.id, EndlessLadder::levelId(step));
        EXPECT_EQ(made->figures.optimalEnds, 1) << step;
        EXPECT_LE(made->figures.optimalFirstShare(), 1.0 / 3.0) << step;
        EXPECT_LE(made->figures.greedyRate, 0.25) << step;
        EXPECT_EQ(made->figures.neededForceTurnCoins, made->figures.forceTurnCoins) << step;
        // Only step 0 is made twice. The text line takes in both level and hints, so a difference
        // in either would show.
        if (step == 0) {
            const std::optional<levels::GeneratedLevel> again = EndlessLadder::generate(step);
            ASSERT_TRUE(again);
            EXPECT_EQ(levels::LevelText::line(made->level, made->hints),
                      levels::LevelText::line(again->level, again->hints));
        }
    }
}
