#include "game/model/rules/DailyPuzzle.h"

#include <algorithm>
#include <cstdio>

namespace levels {

namespace {

// Rounds tried before a day gives up, each with the generator's own
// attempts and a seed of its own. Rounds past the first kRoundsPerStep
// loosen the plan a step at a time (paramsFor), so that a day whose
// plan is tight still gets a level; every step keeps every criterion.
constexpr int kRounds = 48;
constexpr int kRoundsPerStep = 8;
constexpr std::uint64_t kDailySalt = 0xda11e5eedULL;

// What each weekday asks, Monday first: the boards grow, and the later days
// bring force-turn coins, hexagonal boards and diagonal lines.
struct DayPlan {
    std::uint32_t boardType;
    int columns;
    int rows;
    int coins;
    int forceTurnCoins;
    int holes;
    bool extraMove;
    bool diagonal;
    const char* directions; // comma-separated set names
};
constexpr DayPlan kWeek[7] = {
    {0, 5, 5, 4, 0, 1, false, false, "Right,Left,Up,Down,RightUp,RightDown,LeftDown,LeftUp,Horz,Vert"},
    {0, 6, 5, 4, 0, 2, true, false, "Right,Left,Up,Down,RightUp,RightDown,LeftDown,LeftUp,Horz,Vert"},
    {0, 6, 6, 4, 1, 1, false, false, "Right,Left,Up,Down,RightUp,RightDown,LeftDown,LeftUp"},
    {1, 6, 6, 5, 0, 0, false, true, "Right,Left,UR,DR,DL,UL,R+UR,L+DL,R+DR,L+UL"},
    {0, 6, 7, 5, 0, 2, true, true, "Right,Left,Up,Down,RightUp,LeftDown,UR,DR,DL,UL,R+DR,D+DL,U+UR,L+UL"},
    {1, 7, 7, 6, 1, 0, false, true, "Right,Left,UR,DR,DL,UL,UR+DL,UL+DR,R+UL+DL,L+UR+DR"},
    {0, 7, 8, 6, 1, 3, true, true, "Right,Left,Up,Down,RightUp,RightDown,LeftUp,UR,DL,R+DR,L+UL,Slash,Backslash"},
};

} // namespace

// Days from 1970-01-01 to a civil date, by whole eras of 400 years, so
// every step is integer arithmetic and the answer the same everywhere.
long DailyPuzzle::dayNumber(const CivilDate& date)
{
    const long year = date.year - (date.month <= 2 ? 1 : 0);
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate DailyPuzzle::dateOf(long day)
{
    const long z = day + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long dayOfEra = z - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

std::optional<long> DailyPuzzle::parseDay(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    }
    const CivilDate date{parts[0], parts[1], parts[2]};
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
        return std::nullopt;
    }
    const long day = dayNumber(date);
    // A day past the month's end (02-30) comes back as another date.
    const CivilDate back = dateOf(day);
    if (back.year != date.year || back.month != date.month || back.day != date.day || day < 0 || day > kLastDay) {
        return std::nullopt;
    }
    return day;
}

std::string DailyPuzzle::dateText(long day)
{
    const CivilDate date = dateOf(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

int DailyPuzzle::weekday(long day)
{
    // 1970-01-01 was a Thursday (3 counting from Monday).
    return static_cast<int>(((day + 3) % 7 + 7) % 7);
}

GeneratorParams DailyPuzzle::paramsFor(long day, int round)
{
    const DayPlan& plan = kWeek[weekday(day)];
    GeneratorParams params;
    params.boardType = plan.boardType;
    params.columns = plan.columns;
    params.rows = plan.rows;
    // Steps: the plan; a coin fewer; a row and a column more; no extra move;
    // then the last two together.
    const int step = round / kRoundsPerStep;
    params.coins = step == 1 ? std::max(2, plan.coins - 1) : plan.coins;
    const int grow = step == 2 || step >= 4 ? 1 : 0;
    params.columns = plan.columns + grow;
    params.rows = plan.rows + grow;
    params.forceTurnCoins = plan.forceTurnCoins;
    params.holes = plan.holes;
    params.extraMove = plan.extraMove && step < 3;
    params.diagonal = plan.diagonal;
    params.masks = LevelGenerator::masksFromNames(plan.directions);
    LevelGenerator::holdToSetCriteria(params, static_cast<std::uint64_t>(day), kDailySalt, round);
    return params;
}

std::optional<GeneratedLevel> DailyPuzzle::generate(long day, const std::atomic<bool>* stop)
{
    return LevelGenerator::generateFirst(
        [day, stop](int round) {
            GeneratorParams params = paramsFor(day, round);
            params.stop = stop;
            return params;
        },
        kRounds, levelId(day));
}

} // namespace levels
