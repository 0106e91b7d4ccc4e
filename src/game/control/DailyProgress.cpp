/*
 * Keeps the daily puzzles' results and streak on top of the shared star records, with nothing
 * cached but a fixed day, s_today. recordSolved is the one writer: it updates the solved count,
 * then the stars, then the streak, and the other methods read those values back from the store.
 */
#include "game/control/DailyProgress.h"

#include "engine/io/KeyValueStore.h"
#include "game/control/Progress.h"
#include "game/model/rules/DailyPuzzle.h"

#include <algorithm>
#include <ctime>

namespace {

std::optional<long> s_today;

pe::KeyValueStore& store()
{
    return pe::KeyValueStore::getInstance();
}

int dailyLevel(long day)
{
    return static_cast<int>(levels::DailyPuzzle::levelId(day));
}

} // namespace

long DailyProgress::today()
{
    if (s_today) {
        return *s_today;
    }
    // The calendar date only; the frame clock is the platform loop's.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so 125 and 0 become January 2025.
    return levels::DailyPuzzle::dayNumber({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

void DailyProgress::setToday(std::optional<long> day)
{
    s_today = day;
}

void DailyProgress::recordSolved(long day, long today, int stars)
{
    if (stars < 1 || stars > Progress::kMaxStars) {
        return;
    }
    // Must run before recordStars: once the stars are stored, a first solve looks like a replay
    // and the count would stay put.
    if (Progress::stars(dailyLevel(day)) == 0) {
        store().setIntegerForKey(kSolvedCountKey, solvedCount() + 1);
    }
    Progress::recordStars(dailyLevel(day), stars);
    if (day != today) {
        return;
    }
    const bool hasStreak = store().hasIntegerForKey(kStreakDayKey);
    const long newest = store().getIntegerForKey(kStreakDayKey, 0);
    if (hasStreak && day <= newest) {
        return;
    }
    // With newest day 100 and streak 4, solving day 101 gives 5, while day 103 starts again at 1.
    const int streak = hasStreak && day == newest + 1 ? store().getIntegerForKey(kStreakKey, 0) + 1 : 1;
    store().setIntegerForKey(kStreakKey, streak);
    store().setIntegerForKey(kStreakDayKey, static_cast<int>(day));
    store().setIntegerForKey(kLongestKey, std::max(streak, longestStreak()));
}

int DailyProgress::stars(long day)
{
    return Progress::stars(dailyLevel(day));
}

int DailyProgress::solvedCount()
{
    return std::max(0, store().getIntegerForKey(kSolvedCountKey, 0));
}

int DailyProgress::currentStreak(long today)
{
    if (!store().hasIntegerForKey(kStreakDayKey)) {
        return 0;
    }
    const long newest = store().getIntegerForKey(kStreakDayKey, 0);
    // A streak ending on day 100 still shows on day 101, which can yet be solved, and reads 0 from
    // day 102.
    return today - newest > 1 ? 0 : std::max(0, store().getIntegerForKey(kStreakKey, 0));
}

int DailyProgress::longestStreak()
{
    return std::max(0, store().getIntegerForKey(kLongestKey, 0));
}
