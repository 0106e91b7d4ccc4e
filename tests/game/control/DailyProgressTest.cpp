#include "game/control/ControlTestFixture.h"

#include "game/control/DailyProgress.h"
#include "game/control/Progress.h"

using pe::test::ControlTest;

namespace {

class DailyProgressTest : public ControlTest {
protected:
    void TearDown() override
    {
        DailyProgress::setToday(std::nullopt);
        ControlTest::TearDown();
    }
    static constexpr long kDay = 20822; // 2027-01-04
};

} // namespace

TEST_F(DailyProgressTest, AStreakGrowsDayByDayAndAMissedDayEndsIt)
{
    EXPECT_EQ(DailyProgress::currentStreak(kDay), 0);
    DailyProgress::recordSolved(kDay, kDay, 3);
    DailyProgress::recordSolved(kDay + 1, kDay + 1, 2);
    DailyProgress::recordSolved(kDay + 2, kDay + 2, 1);
    EXPECT_EQ(DailyProgress::currentStreak(kDay + 2), 3);
    // Still running the next day before it is solved.
    EXPECT_EQ(DailyProgress::currentStreak(kDay + 3), 3);
    // A whole day missed.
    EXPECT_EQ(DailyProgress::currentStreak(kDay + 4), 0);
    DailyProgress::recordSolved(kDay + 4, kDay + 4, 3);
    EXPECT_EQ(DailyProgress::currentStreak(kDay + 4), 1);
    EXPECT_EQ(DailyProgress::longestStreak(), 3);
    EXPECT_EQ(DailyProgress::solvedCount(), 4);
    EXPECT_EQ(DailyProgress::stars(kDay + 1), 2);
}

TEST_F(DailyProgressTest, ReplaysLateDaysAndClockChangesCountOnce)
{
    DailyProgress::recordSolved(kDay, kDay, 1);
    // A replay of the same day: better stars, no second count.
    DailyProgress::recordSolved(kDay, kDay, 3);
    EXPECT_EQ(DailyProgress::solvedCount(), 1);
    EXPECT_EQ(DailyProgress::stars(kDay), 3);
    EXPECT_EQ(DailyProgress::currentStreak(kDay), 1);

    // A day of the last week solved late earns its stars, not the streak.
    DailyProgress::recordSolved(kDay - 3, kDay, 2);
    EXPECT_EQ(DailyProgress::solvedCount(), 2);
    EXPECT_EQ(DailyProgress::currentStreak(kDay), 1);

    // The clock set back a day (another time zone): yesterday's puzzle is
    // "today" there, but it is older than the streak's newest day.
    DailyProgress::recordSolved(kDay - 1, kDay - 1, 3);
    EXPECT_EQ(DailyProgress::currentStreak(kDay), 1);
    EXPECT_EQ(DailyProgress::longestStreak(), 1);
    EXPECT_EQ(DailyProgress::solvedCount(), 3);

    // And back to today, solved once more: nothing changes.
    DailyProgress::recordSolved(kDay, kDay, 3);
    EXPECT_EQ(DailyProgress::solvedCount(), 3);
    EXPECT_EQ(DailyProgress::currentStreak(kDay), 1);

    // Bad star counts are ignored.
    DailyProgress::recordSolved(kDay + 1, kDay + 1, 0);
    EXPECT_EQ(DailyProgress::solvedCount(), 3);
    EXPECT_EQ(Progress::stars(1'000'000 + static_cast<int>(kDay) + 1), 0);
}

TEST_F(DailyProgressTest, TodayIsTheLocalDateUnlessFixed)
{
    const long clock = DailyProgress::today();
    EXPECT_GT(clock, 20000); // after 2024-10-04
    DailyProgress::setToday(kDay);
    EXPECT_EQ(DailyProgress::today(), kDay);
    DailyProgress::setToday(std::nullopt);
    EXPECT_EQ(DailyProgress::today(), clock);
}
