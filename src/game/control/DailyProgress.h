#pragma once

#include <optional>

// The player's daily puzzles, kept in the key-value store: the best stars of
// each day (as the level's own "LEVEL_STARS_<id>"), how many days were
// solved, and the streak.
//
// The day is the player's local calendar day (the clock's date in its time
// zone). A day counts for the streak only when it is solved on that day;
// the last days can still be played and earn their stars. Each day counts
// once: a replay, or a day reached again by moving the clock or the time
// zone, finds the day solved and changes no count. The streak goes on from
// the newest day it holds: solving the next day adds one, and once a whole
// day has passed without a solve the current streak reads 0. Days older
// than the streak's newest day (a clock set back) never change it.
class DailyProgress {
public:
    static constexpr const char* kSolvedCountKey = "DAILY_SOLVED";
    static constexpr const char* kStreakKey = "DAILY_STREAK";
    static constexpr const char* kStreakDayKey = "DAILY_STREAK_DAY"; // day number of the streak's newest day
    static constexpr const char* kLongestKey = "DAILY_STREAK_LONGEST";

    // Today's day number (DailyPuzzle) from the local clock, or the day
    // fixed by setToday.
    static long today();
    // Fixes today (the --today flag, tests); nothing goes back to the clock.
    static void setToday(std::optional<long> day);

    // A daily solved with `stars` (1..3) on day `today`.
    static void recordSolved(long day, long today, int stars);
    static int stars(long day);
    static int solvedCount();
    static int currentStreak(long today);
    static int longestStreak();
};
