/*
 * Judges a whole set of levels and turns the verdict into a list of text lines, each with a met
 * flag. The set's kind picks one of two rule lists, strict per-level rules for generated sets or
 * shares and progression rules for designed ones, and figures common to both are appended
 * afterwards. Purely informative lines carry a flag fixed to true, so they show up in the report
 * but can't fail a set. Both the summary and the list of misses are computed afresh from that same
 * list on each call. Level order matters: blocks, the finale and the naming of duplicates follow
 * the position in the set, while the "after level N" rules go by level id.
 */
#include "levels/SetQuality.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace levels {

namespace {

// The limits are also spelled out as words or numbers in the message texts below, so a changed
// value needs its message changed too.
constexpr double kSingleEndShare = 0.70;
constexpr int kMostEnds = 3;
constexpr long kFirstMovesAfter = 20;
// Compared inclusively: a share equal to this limit still passes, both per level in generated sets
// and in the designed set's tally.
constexpr double kOptimalFirstShare = 1.0 / 3.0;
constexpr double kTightFirstMovesShare = 0.90;
constexpr long kGreedyAfter = 30;
// Serves two measures, the rate of solved games and the rate of three-star games.
constexpr double kGreedyRate = 0.25;
constexpr int kHexEvery = 8;
// After the teaching levels a first guess earns three stars in at most a
// quarter of games.
constexpr long kGreedyStarsAfter = 5;
constexpr int kWallBackedEvery = 10; // at most one level in ten wall-backed

// The arguments are doubles, so a pattern may use only floating-point conversions: counts are
// printed with %.0f and a literal percent sign is written %%. Arguments the pattern doesn't use
// are ignored.
std::string format(const char* pattern, double a, double b = 0, double c = 0)
{
    char text[256];
    // Output longer than the buffer is cut at 255 characters, so lists of ids are joined on
    // outside this call.
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// Takes its values by copy because it sorts them. An even count averages the two middle values: 4,
// 1, 3, 2 sorts to 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5, while 5, 1, 9 gives 5.
double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

std::vector<SetQuality::Target> SetQuality::targets() const
{
    std::vector<Target> result = m_kind == Kind::Designed ? designedTargets() : generatedTargets();
    addFigures(result);
    return result;
}

// Pearson correlation in two passes, first the means, then the sums of products of deviations.
// State spaces 1, 2, 3 with difficulties 10, 100, 1000 compare 1, 2, 3 with 1, 2, 3 and give r =
// 1.
double SetQuality::difficultyStateSpaceCorrelation() const
{
    const auto n = static_cast<double>(m_levels.size());
    if (m_levels.size() < 2) {
        return 0;
    }
    double sumX = 0, sumY = 0;
    for (const Level& level : m_levels) {
        sumX += level.figures.stateSpace;
        // Difficulties below 1 count as 1, which keeps the logarithm finite at zero. The second
        // pass has to clamp the same way or the mean would not fit its deviations.
        sumY += std::log10(std::max(level.figures.difficulty, 1.0));
    }
    const double meanX = sumX / n;
    const double meanY = sumY / n;
    double xy = 0, xx = 0, yy = 0;
    for (const Level& level : m_levels) {
        const double dx = level.figures.stateSpace - meanX;
        const double dy = std::log10(std::max(level.figures.difficulty, 1.0)) - meanY;
        xy += dx * dy;
        xx += dx * dx;
        yy += dy * dy;
    }
    // If either quantity is the same for all levels the divisor would be zero, so 0 is reported
    // instead.
    return xx == 0 || yy == 0 ? 0 : xy / std::sqrt(xx * yy);
}

void SetQuality::addFigures(std::vector<Target>& result) const
{
    std::map<std::string, long> layouts;
    std::string sameLayout;
    int wallBacked = 0;
    std::string greedyStars;
    for (const Level& level : m_levels) {
        if (!level.layoutKey.empty()) {
            // emplace keeps the entry already there, so each repeat is paired with the first level
            // that had the key: levels 4, 9 and 12 alike give " 9=4 12=4". Levels with an empty
            // key are left out, as they would otherwise all match each other.
            const auto [at, added] = layouts.emplace(level.layoutKey, level.id);
            if (!added) {
                sameLayout += ' ' + std::to_string(level.id) + '=' + std::to_string(at->second);
            }
        }
        wallBacked += level.figures.wallBacked ? 1 : 0;
        if (level.figures.greedyThreeStarRate > kGreedyRate) {
            greedyStars += ' ' + std::to_string(level.id);
        }
    }
    const bool generated = m_kind == Kind::Generated;
    // One puzzle started from two places is a duplicate in either kind of set.
    result.push_back(
        {"the same board and solved layout under the board's symmetries:" + (sameLayout.empty() ? " none" : sameLayout),
         sameLayout.empty()});
    // "Back each coin against a wall" must not solve the designed set.
    const auto count = static_cast<double>(m_levels.size());
    // Multiplying instead of dividing avoids integer rounding: in a designed set of 40 levels, 4
    // wall-backed ones pass (40 <= 40) and 5 don't. Generated sets only report the number.
    result.push_back({format("wall-backed levels (every line of every coin has the edge or a hole behind it): %.0f of "
                             "%.0f",
                             wallBacked, count)
                          + (generated ? "" : " (at most one in ten)"),
                      generated || wallBacked * kWallBackedEvery <= count});
    // Covers all levels of either kind and is information only; the designed set has a separate
    // target that starts after its teaching levels.
    result.push_back({"greedy player earns three stars in over a quarter of its games:"
                          + (greedyStars.empty() ? " none" : greedyStars),
                      true});
    result.push_back(
        {format("difficulty against state space (log10 of each, Pearson): r = %.2f", difficultyStateSpaceCorrelation()),
         true});
}

// Unlike the designed set, there is no tolerated share here: a single offending level misses the
// target, and its id is listed. One level can appear in several lists.
std::vector<SetQuality::Target> SetQuality::generatedTargets() const
{
    std::vector<Target> result;
    const auto count = static_cast<double>(m_levels.size());
    std::string loose, firstMoves, greedy, inert;
    std::map<std::string, long> puzzles;
    std::string duplicates;
    for (const Level& level : m_levels) {
        const std::string id = ' ' + std::to_string(level.id);
        loose += level.figures.optimalEnds != 1 ? id : "";
        firstMoves += level.figures.optimalFirstShare() > kOptimalFirstShare ? id : "";
        greedy += level.figures.greedyRate > kGreedyRate ? id : "";
        inert += level.figures.neededForceTurnCoins < level.figures.forceTurnCoins ? id : "";
        const auto [at, added] = puzzles.emplace(level.puzzleKey, level.id);
        if (!added) {
            duplicates += id + '=' + std::to_string(at->second);
        }
    }
    const auto listed = [](const std::string& ids) { return ids.empty() ? std::string(" none") : ids; };
    // The other lists are empty for a set without levels and would pass, so this line is what
    // makes an empty generated set fail.
    result.push_back({format("generated levels: %.0f", count), count > 0});
    result.push_back({"levels without a single optimal end position:" + listed(loose), loose.empty()});
    result.push_back({"levels with over a third of first moves optimal:" + listed(firstMoves), firstMoves.empty()});
    result.push_back(
        {"levels the greedy player solves in over a quarter of its games:" + listed(greedy), greedy.empty()});
    result.push_back({"levels with a force-turn coin that is not needed:" + listed(inert), inert.empty()});
    result.push_back({"the same level under the board's symmetries:" + listed(duplicates), duplicates.empty()});
    return result;
}

std::vector<SetQuality::Target> SetQuality::designedTargets() const
{
    std::vector<Target> result;
    const auto count = static_cast<double>(m_levels.size());

    int single = 0;
    int mostEnds = 0;
    long loosest = 0;
    for (const Level& level : m_levels) {
        single += level.figures.optimalEnds == 1 ? 1 : 0;
        // The strict comparison names the earliest level when several tie for the most end
        // positions.
        if (level.figures.optimalEnds > mostEnds) {
            mostEnds = level.figures.optimalEnds;
            loosest = level.id;
        }
    }
    // With 50 levels the limit is 35, so 34 single-end levels miss the target and 35 meet it. An
    // empty set passes, since 0 >= 0.
    result.push_back({format("single optimal end position: %.0f of %.0f levels (at least 70 %%)", single, count),
                      single >= kSingleEndShare * count});
    result.push_back(
        {format("most optimal end positions: %.0f, level %.0f (at most 3)", mostEnds, static_cast<double>(loosest)),
         mostEnds <= kMostEnds});

    int late = 0;
    int tight = 0;
    for (const Level& level : m_levels) {
        if (level.id > kFirstMovesAfter) {
            ++late;
            tight += level.figures.optimalFirstShare() <= kOptimalFirstShare ? 1 : 0;
        }
    }
    // The share is taken of the late levels only, not of the whole set: 30 late levels need 27
    // tight ones. With no late levels the target is met.
    result.push_back(
        {format("after level 20, at most a third of first moves optimal: %.0f of %.0f levels (at least 90 %%)", tight,
                late),
         tight >= kTightFirstMovesShare * late});

    std::string greedy;
    for (const Level& level : m_levels) {
        if (level.id > kGreedyAfter && level.figures.greedyRate > kGreedyRate) {
            greedy += ' ' + std::to_string(level.id);
        }
    }
    result.push_back({"after level 30, solved by the greedy player in over a quarter of its games:"
                          + (greedy.empty() ? " none" : greedy),
                      greedy.empty()});
    std::string stars;
    for (const Level& level : m_levels) {
        if (level.id > kGreedyStarsAfter && level.figures.greedyThreeStarRate > kGreedyRate) {
            stars += ' ' + std::to_string(level.id);
        }
    }
    result.push_back({"after level 5, three stars for the greedy player in over a quarter of its games:"
                          + (stars.empty() ? " none" : stars),
                      stars.empty()});

    std::map<std::string, long> puzzles;
    std::map<std::string, long> boards;
    std::string duplicates;
    int sharedBoards = 0;
    for (const Level& level : m_levels) {
        const auto [at, added] = puzzles.emplace(level.puzzleKey, level.id);
        if (!added) {
            duplicates += ' ' + std::to_string(level.id) + '=' + std::to_string(at->second);
        }
        // Counts each level after the first on a board, so three levels sharing one board add 2.
        sharedBoards += boards.emplace(level.boardKey, level.id).second ? 0 : 1;
    }
    result.push_back({"the same level under the board's symmetries:" + (duplicates.empty() ? " none" : duplicates),
                      duplicates.empty()});
    // Shared boards are a figure, not a target: a board can carry two puzzles.
    result.push_back({format("levels sharing a board with an earlier level: %.0f", sharedBoards), true});

    std::string inert;
    for (const Level& level : m_levels) {
        if (level.figures.neededForceTurnCoins < level.figures.forceTurnCoins) {
            inert += ' ' + std::to_string(level.id);
        }
    }
    result.push_back(
        {"levels with a force-turn coin that is not needed:" + (inert.empty() ? " none" : inert), inert.empty()});

    std::string medians;
    bool rising = true;
    // Starts below zero so that a first block with median 0 still counts as rising.
    double previous = -1;
    for (std::size_t first = 0; first < m_levels.size(); first += kBlock) {
        std::vector<double> block;
        for (std::size_t i = first; i < std::min(m_levels.size(), first + kBlock); ++i) {
            block.push_back(m_levels[i].figures.difficulty);
        }
        const double m = median(block);
        medians += format(" %.1f", m);
        // Medians must rise strictly; two equal neighbours miss the target. The loop goes on after
        // a failure so that the message still lists all the medians.
        rising = rising && m > previous;
        previous = m;
    }
    result.push_back({"median difficulty by block of twenty (rising):" + medians, rising});
    // Each block (a pack) ends on its hardest level, and the last level of
    // the set is the hardest of all.
    std::string weakEnds;
    double hardestBefore = 0;
    for (std::size_t first = 0; first < m_levels.size(); first += kBlock) {
        // The final block may be short and is judged like the others: with blocks of twenty, 45
        // levels give last indexes 19, 39 and 44.
        const std::size_t last = std::min(m_levels.size(), first + kBlock) - 1;
        double hardest = 0;
        for (std::size_t i = first; i <= last; ++i) {
            hardest = std::max(hardest, m_levels[i].figures.difficulty);
        }
        // A tie is accepted here: the last level need only match the hardest of its block.
        if (m_levels[last].figures.difficulty < hardest) {
            weakEnds += ' ' + std::to_string(m_levels[last].id);
        }
    }
    result.push_back({"blocks of twenty not ending on their hardest level:" + (weakEnds.empty() ? " none" : weakEnds),
                      weakEnds.empty()});
    // Written as i + 1 < size because size() - 1 would wrap around for an empty set.
    for (std::size_t i = 0; i + 1 < m_levels.size(); ++i) {
        hardestBefore = std::max(hardestBefore, m_levels[i].figures.difficulty);
    }
    // Stricter than the block rule: the finale must exceed all earlier levels, so a tie misses. An
    // empty set passes.
    const bool finale = m_levels.empty() || m_levels.back().figures.difficulty > hardestBefore;
    result.push_back({format("the last level the hardest: %.1f against %.1f before it",
                             m_levels.empty() ? 0.0 : m_levels.back().figures.difficulty, hardestBefore),
                      finale});
    int capped = 0;
    for (const Level& level : m_levels) {
        capped += level.figures.difficultyCutOffs > 0 ? 1 : 0;
    }
    // A figure: past the cap the measure no longer tells levels apart.
    result.push_back(
        {format("levels whose difficulty search was cut off at its cap at least once: %.0f", capped), true});

    int hex = 0;
    std::string straight;
    for (const Level& level : m_levels) {
        if (level.hex) {
            ++hex;
            if (!level.figures.diagonal) {
                straight += ' ' + std::to_string(level.id);
            }
        }
    }
    // Five hexagonal levels are enough for 40 (5 * 8 >= 40), but 41 levels need six.
    result.push_back(
        {format("hexagonal levels: %.0f of %.0f (at least one in eight)", hex, count), hex * kHexEvery >= count});
    result.push_back(
        {"hexagonal levels without a diagonal coin:" + (straight.empty() ? " none" : straight), straight.empty()});

    bool exact = true;
    for (const Level& level : m_levels) {
        exact = exact && level.figures.exact;
    }
    result.push_back(
        {exact ? "every figure exact" : "some figures cut off by a search limit (counted the stricter way)", true});
    return result;
}

// Both labels are eight characters wide, so the target texts line up.
std::string SetQuality::summary() const
{
    std::string text;
    for (const Target& target : targets()) {
        text += (target.met ? "ok      " : "MISSED  ") + target.text + '\n';
    }
    return text;
}

// An empty result means that all targets are met. The texts are the same as in the summary,
// without the label.
std::vector<std::string> SetQuality::missedTargets() const
{
    std::vector<std::string> missed;
    for (const Target& target : targets()) {
        if (!target.met) {
            missed.push_back(target.text);
        }
    }
    return missed;
}

} // namespace levels
