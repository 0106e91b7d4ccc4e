#pragma once

#include "game/model/rules/LevelGenerator.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace levels {

// A calendar date (proleptic Gregorian): month 1..12, day 1..31.
struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};

// The puzzle of each calendar day. A day is numbered from 1970-01-01 (day
// 0); its number alone seeds the generator, so every player, on every
// platform, gets the same level that day. Difficulty follows the weekday:
// Monday the easiest, Sunday the hardest. Every daily meets the designed
// set's criteria: one solved position (so one optimal end), at most a third
// of first moves optimal, a greedy player that neither solves it in its
// fewest moves nor earns three stars, every force-turn coin needed, and not
// solved by backing every coin against a wall.
class DailyPuzzle {
public:
    // Level ids of dailies: kFirstId + the day number.
    static constexpr std::uint32_t kFirstId = 1'000'000;
    // Days up to the year 9999 (2'932'896 is 9999-12-31).
    static constexpr long kLastDay = 2'932'896;
    // Today and the six days before it can be played.
    static constexpr int kPlayableDays = 7;

    static long dayNumber(const CivilDate& date);
    static CivilDate dateOf(long day);
    // "YYYY-MM-DD" with a real date in it, or nothing.
    static std::optional<long> parseDay(const std::string& text);
    static std::string dateText(long day);
    // 0 Monday .. 6 Sunday.
    static int weekday(long day);

    static std::uint32_t levelId(long day) { return kFirstId + static_cast<std::uint32_t>(day); }
    static bool isDailyId(std::uint32_t id) { return id >= kFirstId && id <= kFirstId + kLastDay; }
    static long dayOfId(std::uint32_t id) { return static_cast<long>(id - kFirstId); }

    // The generator parameters of a day for round `round` (each round a new
    // seed; later rounds ease the board so that some round always succeeds).
    static GeneratorParams paramsFor(long day, int round);

    // The day's level with its hints (a shortest solution). Nothing only
    // when `stop` was set meanwhile, or (never seen) every round failed.
    static std::optional<GeneratedLevel> generate(long day, const std::atomic<bool>* stop = nullptr);
};

} // namespace levels
