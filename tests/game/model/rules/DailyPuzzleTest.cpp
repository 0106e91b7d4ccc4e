/*
 * Checks the daily puzzle from date to finished level. Dates become day numbers, which become
 * level ids and can be read back from them, and generate() makes the level for a day. One Monday's
 * level is compared with a fixed text line, and a week of levels is held against the quality
 * limits. A raised stop flag must end the search without a level.
 */
#include "game/model/rules/DailyPuzzle.h"

#include "game/model/rules/LevelQuality.h"
#include "game/model/rules/LevelSolver.h"
#include "game/model/rules/LevelSymmetry.h"
#include "game/model/rules/LevelText.h"

#include <gtest/gtest.h>

#include <set>

using levels::CivilDate;
using levels::DailyPuzzle;
using levels::GeneratedLevel;

TEST(DailyPuzzle, CountsDaysOnTheCivilCalendar)
{
    struct Case {
        const char* date;
        long day;
        int weekday; // 0 Monday
    };
    // Day 0 is a Thursday, so its weekday is 3. The dates lie around leap days: 1970-03-01 is day
    // 31 + 28 = 59, and 2000 has a 29 February because it divides by 400, while 2100 has none.
    const Case cases[] = {
        {"1970-01-01", 0, 3},     {"1970-03-01", 59, 6},    {"2000-02-29", 11016, 1},
        {"2000-03-01", 11017, 2}, {"2026-12-31", 20818, 3}, {"2027-01-04", 20822, 0},
        {"2027-01-10", 20828, 6}, {"2100-03-01", 47541, 0}, {"9999-12-31", DailyPuzzle::kLastDay, 4},
    };
    for (const Case& c : cases) {
        const std::optional<long> day = DailyPuzzle::parseDay(c.date);
        ASSERT_TRUE(day) << c.date;
        EXPECT_EQ(*day, c.day) << c.date;
        EXPECT_EQ(DailyPuzzle::dateText(c.day), c.date);
        EXPECT_EQ(DailyPuzzle::weekday(c.day), c.weekday) << c.date;
        EXPECT_EQ(DailyPuzzle::dayOfId(DailyPuzzle::levelId(c.day)), c.day) << c.date;
        EXPECT_TRUE(DailyPuzzle::isDailyId(DailyPuzzle::levelId(c.day))) << c.date;
    }
    // Refused are days and months that do not exist, missing leading zeros, a short year, a stray
    // letter, other separators, empty text and the day before day 0.
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-1-04", "27-01-04", "2027-01-4x", "",
                            "1969-12-31", "2027/01/04"}) {
        EXPECT_FALSE(DailyPuzzle::parseDay(bad)) << bad;
    }
    // Every day of four centuries comes back as itself.
    for (long day = -1000; day < 146097 + 1000; day += 37) {
        // The loop samples every 37th day of the 146097 in a 400-year cycle, with 1000 more at
        // either end. Days before 1970 are included, so these two functions must handle negative
        // numbers that parseDay() never returns.
        const CivilDate date = DailyPuzzle::dateOf(day);
        EXPECT_EQ(DailyPuzzle::dayNumber(date), day);
    }
}

TEST(DailyPuzzle, IsTheSameLevelEverywhere)
{
    // The generator draws only its own integer numbers, so this line is what
    // every build makes for that Monday; a change here changes every
    // player's daily puzzles.
    const std::optional<GeneratedLevel> monday = DailyPuzzle::generate(*DailyPuzzle::parseDay("2027-01-04"));
    ASSERT_TRUE(monday);
    // The line begins with the level id, which is 1000000 plus day 20822.
    EXPECT_EQ(levels::LevelText::line(monday->level, monday->hints),
              "1020822 | 0 | 4 | 4 | 0:0,2,3;1:0,1,2,3;2:0,3;3:0,3 | 2,1:D;3,1:D;3,2:U,L | 0:0,0;2:2,1;1:3,0");
}

// A short slice of consecutive days; `pelmora-levels daily FROM TO --db FILE`
// and `validate --quality` check a whole year (docs/levels.md, "Daily puzzles").
TEST(DailyPuzzle, AWeekMeetsTheCriteriaAndGrowsTowardSunday)
{
    const long monday = *DailyPuzzle::parseDay("2027-01-04");
    std::set<std::string> layouts;
    int mondayCells = 0;
    int sundayCells = 0;
    for (long day = monday; day < monday + 7; ++day) {
        const std::optional<GeneratedLevel> made = DailyPuzzle::generate(day);
        ASSERT_TRUE(made) << DailyPuzzle::dateText(day);
        const levels::QualityFigures& f = made->figures;
        const std::string date = DailyPuzzle::dateText(day);
        EXPECT_EQ(made->level.id, DailyPuzzle::levelId(day)) << date;
        EXPECT_EQ(f.optimalEnds, 1) << date;
        EXPECT_LE(f.optimalFirstShare(), 1.0 / 3.0) << date;
        EXPECT_LE(f.greedyRate, 0.25) << date;
        EXPECT_LE(f.greedyThreeStarRate, 0.25) << date;
        EXPECT_EQ(f.neededForceTurnCoins, f.forceTurnCoins) << date;
        EXPECT_FALSE(f.wallBacked) << date;
        // insert() reports false for a key it already holds, so two days with the same layout
        // fail.
        EXPECT_TRUE(layouts.insert(levels::LevelSymmetry::layoutKey(made->level, made->hints)).second) << date;
        // The stored hints are a shortest solution.
        SolveBudget budget;
        const SolveResult solved = LevelSolver::solve(made->level, budget);
        ASSERT_EQ(solved.status, SolveStatus::Solved) << date;
        // Only the lengths are compared, because the solver may give other steps than the hints
        // and still be as short.
        EXPECT_EQ(made->hints.size(), solved.steps.size()) << date;
        const int cells = static_cast<int>(made->level.size.width * made->level.size.height);
        if (day == monday) {
            mondayCells = cells;
        }
        if (day == monday + 6) {
            sundayCells = cells;
        }
    }
    // Only the two ends of the week are compared, so the days between may vary in size.
    EXPECT_LT(mondayCells, sundayCells);
}

TEST(DailyPuzzle, AStopFlagEndsTheSearch)
{
    // The flag is raised before the search begins, so a valid date must still give no level.
    std::atomic<bool> stop{true};
    EXPECT_FALSE(DailyPuzzle::generate(*DailyPuzzle::parseDay("2027-01-10"), &stop));
}
