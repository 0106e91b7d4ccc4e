/*
 * Checks the targets a set of levels is measured against, using made-up figures, so no level is
 * solved here. goodSet returns a set that meets them; each case then spoils one thing in a fresh
 * set, and missedTargets must come back with that one line alone. The index in the vector is the
 * id less one, so set[5] shows up in a message as level 6. The last test repeats this for the
 * Generated kind, which judges level by level.
 */
#include "levels/SetQuality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using levels::QualityFigures;
using levels::SetQuality;

namespace {

// A set of `count` levels that meets every target: one optimal end, one
// optimal first move in ten, never solved greedily, difficulty rising within
// and by block, one level in eight hexagonal with a diagonal coin.
std::vector<SetQuality::Level> goodSet(int count)
{
    std::vector<SetQuality::Level> set;
    for (int id = 1; id <= count; ++id) {
        SetQuality::Level level;
        level.id = id;
        // In a set of 60, ids 8 to 56 in steps of eight give seven and the last level makes eight;
        // with one fewer the target below is missed.
        level.hex = id % 8 == 0 || id == count;
        level.figures.optimalEnds = 1;
        level.figures.legalFirstMoves = 10;
        level.figures.optimalFirstMoves = 1;
        level.figures.diagonal = level.hex;
        // Each block steps up by 10 and each level within it by 0.1. With blocks of twenty, level
        // 60 gets 10 * (59 / 20 + 1) + 0.1 * 19 = 31.9, the hardest of the set. The first division
        // must stay an integer one, or the blocks would have no steps.
        level.figures.difficulty = 10.0 * ((id - 1) / SetQuality::kBlock + 1) + 0.1 * ((id - 1) % SetQuality::kBlock);
        level.puzzleKey = "puzzle " + std::to_string(id);
        level.boardKey = "board " + std::to_string(id);
        level.layoutKey = "layout " + std::to_string(id);
        level.figures.stateSpace = 1.0 + id % 7;
        set.push_back(level);
    }
    return set;
}

bool mentions(const std::vector<std::string>& missed, const std::string& part)
{
    return std::any_of(missed.begin(), missed.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

} // namespace

TEST(SetQuality, PassesAGoodSetAndNamesEachMissedTarget)
{
    EXPECT_TRUE(SetQuality(goodSet(60)).missedTargets().empty()) << SetQuality(goodSet(60)).summary();

    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below may not capture anything.
        void (*spoil)(std::vector<SetQuality::Level>&);
        const char* missed;
    };
    // Two cases depend on goodSet's difficulties. Level 40 drops from 21.9 to 20.5, below level 39
    // at 21.8, so its pack no longer ends on its hardest. Level 20 rises to 35, above the 31.9 of
    // level 60, but as the last of its own pack it leaves the pack rule intact.
    const Case cases[] = {
        {"four optimal ends", [](auto& set) { set[5].figures.optimalEnds = 4; },
         "most optimal end positions: 4, level 6"},
        {"too few single ends",
         [](auto& set) {
             // Takes twenty levels out of the single-end count: 60 - 20 = 40.
             for (int i = 0; i < 20; ++i)
                 set[static_cast<std::size_t>(i)].figures.optimalEnds = 2;
         },
         "single optimal end position: 40 of 60"},
        {"loose first moves",
         [](auto& set) {
             // Levels 21 to 26 go to 4 optimal moves out of 10, which takes six from the 40 levels
             // counted and leaves 34.
             for (int i = 20; i < 26; ++i)
                 set[static_cast<std::size_t>(i)].figures.optimalFirstMoves = 4;
         },
         "first moves optimal: 34 of 40"},
        {"greedy after level 30", [](auto& set) { set[40].figures.greedyRate = 0.5; }, "games: 41"},
        {"mirror duplicate", [](auto& set) { set[9].puzzleKey = set[2].puzzleKey; }, "symmetries: 10=3"},
        {"inert force-turn coin", [](auto& set) { set[11].figures.forceTurnCoins = 1; }, "not needed: 12"},
        {"flat difficulty",
         [](auto& set) {
             // One value for the whole block 21 to 40 pulls its median below the 10.95 of the
             // first block, yet its last level still ties for the hardest, so only the median
             // target is missed.
             for (int i = 20; i < 40; ++i)
                 set[static_cast<std::size_t>(i)].figures.difficulty = 5;
         },
         "median difficulty"},
        {"hexagonal without diagonal", [](auto& set) { set[15].figures.diagonal = false; },
         "without a diagonal coin: 16"},
        {"too few hexagonal", [](auto& set) { set[7].hex = false; }, "hexagonal levels: 7 of 60"},
        {"one puzzle started elsewhere", [](auto& set) { set[6].layoutKey = set[5].layoutKey; },
         "solved layout under the board's symmetries: 7=6"},
        {"a first guess earns three stars", [](auto& set) { set[41].figures.greedyThreeStarRate = 0.5; },
         "three stars for the greedy player in over a quarter of its games: 42"},
        {"backed against the walls",
         [](auto& set) {
             // Marks levels 1, 6, 11 and so on up to 31, seven of 60; the two of 60 in the next
             // test still pass.
             for (int i = 0; i < 7; ++i)
                 set[static_cast<std::size_t>(i * 5)].figures.wallBacked = true;
         },
         "wall-backed levels (every line of every coin has the edge or a hole behind it): 7 of 60"},
        {"a pack ending below its hardest", [](auto& set) { set[39].figures.difficulty = 20.5; },
         "not ending on their hardest level: 40"},
        {"a weak finale", [](auto& set) { set[19].figures.difficulty = 35; }, "the last level the hardest: 31.9"},
    };
    for (const Case& c : cases) {
        std::vector<SetQuality::Level> set = goodSet(60);
        c.spoil(set);
        const std::vector<std::string> missed = SetQuality(set).missedTargets();
        // Exactly one, so a change that breaks a second target along the way is noticed.
        EXPECT_EQ(missed.size(), 1U) << c.name << '\n' << SetQuality(set).summary();
        EXPECT_TRUE(mentions(missed, c.missed)) << c.name << '\n' << SetQuality(set).summary();
    }

    // Sharing a board is reported, not refused.
    std::vector<SetQuality::Level> shared = goodSet(60);
    shared[4].boardKey = shared[1].boardKey;
    EXPECT_TRUE(SetQuality(shared).missedTargets().empty());
    EXPECT_NE(SetQuality(shared).summary().find("sharing a board with an earlier level: 1"), std::string::npos);
}

TEST(SetQuality, ReportsLayoutsWallsGreedyStarsAndTheSizeCorrelation)
{
    std::vector<SetQuality::Level> set = goodSet(60);
    set[8].figures.wallBacked = true;
    set[9].figures.wallBacked = true;
    set[2].figures.greedyThreeStarRate = 0.5;
    // A teaching level a first guess solves, and few wall-backed levels, are
    // figures: nothing is missed.
    const SetQuality designed(set);
    EXPECT_TRUE(designed.missedTargets().empty()) << designed.summary();
    for (const char* part : {"wall-backed levels (every line of "
                             "every coin has the edge or a hole behind it): 2 of 60",
                             "greedy player earns three stars in over a quarter of its games: 3"}) {
        EXPECT_NE(designed.summary().find(part), std::string::npos) << part << '\n' << designed.summary();
    }

    // Difficulty that grows as a power of the state space correlates fully
    // on the log scales; a difficulty unrelated to it hardly.
    std::vector<SetQuality::Level> sized = goodSet(40);
    for (SetQuality::Level& level : sized) {
        // log10 of this is half the state space figure, a straight line: a figure of 3 gives
        // 10^1.5, whose log is 1.5. The correlation must therefore be 1.
        level.figures.difficulty = std::pow(10.0, 0.5 * level.figures.stateSpace);
    }
    EXPECT_NEAR(SetQuality(sized).difficultyStateSpaceCorrelation(), 1.0, 1e-9);
    for (std::size_t i = 0; i < sized.size(); ++i) {
        sized[i].figures.difficulty = i % 2 == 0 ? 10.0 : 100.0;
        // This changes every second level and the difficulty every level, so four levels in a row
        // hold each pairing once. 40 is a multiple of four, which brings the correlation to zero.
        sized[i].figures.stateSpace = static_cast<double>(i / 2 % 2);
    }
    EXPECT_NEAR(SetQuality(sized).difficultyStateSpaceCorrelation(), 0.0, 1e-9);
}

TEST(SetQuality, AGeneratedSetHoldsEveryLevelToTheTargets)
{
    // No packs and no ramp: goodSet's difficulty would not matter, but every
    // level must meet each target on its own.
    const auto generated = [](std::vector<SetQuality::Level> set) {
        return SetQuality(std::move(set), SetQuality::Kind::Generated);
    };
    EXPECT_TRUE(generated(goodSet(30)).missedTargets().empty()) << generated(goodSet(30)).summary();
    struct Case {
        const char* name;
        void (*spoil)(std::vector<SetQuality::Level>&);
        const char* missed;
    };
    // One level is enough to miss a target here, and the message names it by id; the default kind
    // reports single optimal ends as a count over the set.
    const Case cases[] = {
        {"two optimal ends", [](auto& set) { set[2].figures.optimalEnds = 2; }, "single optimal end position: 3"},
        {"loose first moves", [](auto& set) { set[3].figures.optimalFirstMoves = 4; }, "first moves optimal: 4"},
        {"greedy early", [](auto& set) { set[4].figures.greedyRate = 0.5; }, "quarter of its games: 5"},
        {"inert force-turn coin", [](auto& set) { set[5].figures.forceTurnCoins = 1; }, "not needed: 6"},
        {"same layout", [](auto& set) { set[7].layoutKey = set[1].layoutKey; },
         "solved layout under the board's "
         "symmetries: 8=2"},
        {"same puzzle", [](auto& set) { set[9].puzzleKey = set[1].puzzleKey; }, "symmetries: 10=2"},
    };
    for (const Case& c : cases) {
        std::vector<SetQuality::Level> set = goodSet(30);
        c.spoil(set);
        const std::vector<std::string> missed = generated(set).missedTargets();
        EXPECT_EQ(missed.size(), 1U) << c.name << '\n' << generated(set).summary();
        EXPECT_TRUE(mentions(missed, c.missed)) << c.name << '\n' << generated(set).summary();
    }
    // An empty set must not pass just because it has no level to fault.
    EXPECT_FALSE(generated({}).missedTargets().empty());
}
