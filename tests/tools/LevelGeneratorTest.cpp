/*
 * Runs the level generator on small boards and checks each result against what was asked, using
 * the rules, solver and quality measurement as independent judges. A parameter set goes in with a
 * seed, the level comes back with hints and figures, and the tests rebuild the rules from the
 * level alone before solving, replaying or measuring it. The level set is checked in two ways: the
 * parameters for every pack are inspected without generating anything, and the first packs are
 * built from the shipped seed and compared with the level source text. Tests share only the
 * parameter helper, so they can run in any order.
 */
#include "game/model/rules/LevelGenerator.h"
#include "game/model/rules/LevelQuality.h"
#include "game/model/rules/LevelText.h"
#include "levels/LevelSet.h"

#include "game/model/rules/LevelSolver.h"
#include "game/model/rules/LevelSymmetry.h"
#include "game/model/rules/RulesBoard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using levels::GeneratorParams;
using levels::LevelGenerator;

namespace {

// Fills in the board and the number of ordinary coins; the seed and every limit keep the defaults
// of GeneratorParams. Force-turn coins are not part of coins and are asked for separately.
GeneratorParams params(std::uint32_t type, int columns, int rows, int coins)
{
    GeneratorParams p;
    p.boardType = type;
    p.columns = columns;
    p.rows = rows;
    p.coins = coins;
    return p;
}

} // namespace

TEST(LevelGenerator, SameSeedSameLevel)
{
    GeneratorParams p = params(0, 5, 5, 3);
    p.seed = 99;
    const auto first = LevelGenerator::generate(p, 1, nullptr);
    const auto again = LevelGenerator::generate(p, 1, nullptr);
    ASSERT_TRUE(first && again);
    // The line includes the hints, so the repeat has to find the same solution as well as the same
    // board and coins.
    EXPECT_EQ(levels::LevelText::line(first->level, first->hints), levels::LevelText::line(again->level, again->hints));
    p.seed = 100;
    const auto other = LevelGenerator::generate(p, 1, nullptr);
    ASSERT_TRUE(other);
    // The key is taken from the level without its hints, so two seeds that differ only in the
    // solution found would fail here.
    EXPECT_NE(levels::LevelText::puzzleKey(first->level), levels::LevelText::puzzleKey(other->level));
}

TEST(LevelGenerator, LevelsKeepToTheirParameters)
{
    struct Case {
        const char* name;
        GeneratorParams params;
    };
    std::vector<Case> cases;
    cases.push_back({"small square", params(0, 3, 3, 2)});
    GeneratorParams holes = params(0, 6, 6, 4);
    holes.holes = 4;
    cases.push_back({"holes", holes});
    GeneratorParams hex = params(1, 6, 3, 3);
    cases.push_back({"hexagonal", hex});
    GeneratorParams forceTurn = params(0, 6, 6, 3);
    // Force-turn coins come on top of the ordinary ones: three coins and this one put four on the
    // board.
    forceTurn.forceTurnCoins = 1;
    cases.push_back({"force-turn coin", forceTurn});
    GeneratorParams extra = params(0, 5, 5, 3);
    extra.extraMove = true;
    cases.push_back({"one move more", extra});
    GeneratorParams chosen = params(0, 5, 5, 3);
    // The names are dereferenced directly, so each must be one arrowMaskFromName knows; for others
    // it returns an empty optional.
    chosen.masks = {*levels::arrowMaskFromName("RightDown"), *levels::arrowMaskFromName("Up")};
    cases.push_back({"chosen direction sets", chosen});

    // The cases are not const because each seed is written into the case's own parameters before
    // generating.
    for (Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            c.params.seed = seed;
            std::string error;
            const auto made = LevelGenerator::generate(c.params, 5, &error);
            ASSERT_TRUE(made) << c.name << ": " << error;
            const _Level_Data_& level = made->level;
            EXPECT_EQ(level.type, c.params.boardType) << c.name;
            // Columns and rows are small whole numbers, which a float holds exactly, so comparing
            // sizes for equality is sound.
            EXPECT_EQ(level.size, pe::Size(static_cast<float>(c.params.columns), static_cast<float>(c.params.rows)))
                << c.name;
            int forceTurn = 0;
            for (const _Coin_Data_& coin : level.coins) {
                // Type 2 is counted as a force-turn coin and the remainder as ordinary. With three
                // coins and one force-turn coin asked, the level has four, and 4 - 1 = 3 must
                // match the request.
                forceTurn += coin.type == 2 ? 1 : 0;
                EXPECT_TRUE(levels::isArrowSetUsable(level.type, coin.direction))
                    << c.name << " mask " << coin.direction;
                // An empty mask list places no restriction on the direction sets, so only the
                // usability check above applies to those cases.
                if (!c.params.masks.empty()) {
                    EXPECT_NE(std::find(c.params.masks.begin(), c.params.masks.end(), coin.direction),
                              c.params.masks.end())
                        << c.name;
                }
            }
            EXPECT_EQ(forceTurn, c.params.forceTurnCoins) << c.name;
            EXPECT_EQ(static_cast<int>(level.coins.size()) - forceTurn, c.params.coins) << c.name;
            // This is an upper bound, since the board may end up with fewer cells than the asked
            // holes leave. A 6 x 6 board with four holes may have at most 32 cells.
            EXPECT_LE(static_cast<int>(level.cells.size()), c.params.columns * c.params.rows - c.params.holes)
                << c.name;

            // Not solved at the start; the stored hints are a shortest solution.
            std::string why;
            const std::optional<RulesLevel> rules = RulesLevel::create(level, &why);
            ASSERT_TRUE(rules) << why;
            EXPECT_FALSE(RulesBoard(*rules).isSolved()) << c.name;
            SolveBudget budget;
            const SolveResult solved = LevelSolver(*rules).solve(budget);
            // The number of steps below means something only for a finished search, so any other
            // status stops the test here.
            ASSERT_EQ(solved.status, SolveStatus::Solved) << c.name;
            // The shortest solution takes one move per ordinary coin, plus one if an extra move is
            // asked; force-turn coins add none. Three coins with the extra move need 4 moves,
            // three coins and a force-turn coin need 3.
            EXPECT_EQ(solved.steps.size(), static_cast<std::size_t>(c.params.coins + (c.params.extraMove ? 1 : 0)))
                << c.name;
            // Only the lengths are compared, because a level can have several shortest solutions
            // and the solver may find another than the stored one.
            EXPECT_EQ(made->hints.size(), solved.steps.size()) << c.name;
            RulesBoard board(*rules);
            // The hints are replayed on a fresh board, and isSolved is asked only if every move
            // was accepted.
            EXPECT_TRUE(board.play(made->hints) && board.isSolved()) << c.name;
        }
    }
}

TEST(LevelGenerator, LevelsMeetTheAskedFigures)
{
    struct Case {
        const char* name;
        GeneratorParams params;
    };
    std::vector<Case> cases;
    GeneratorParams tight = params(0, 6, 6, 4);
    // The floating-point division matters, as 1 / 3 in integers would be 0. With 12 legal first
    // moves, at most 4 may begin a shortest solution.
    tight.maxOptimalFirstShare = 1.0 / 3.0;
    tight.maxGreedyRate = 0.25;
    cases.push_back({"few optimal first moves, greedy misled", tight});
    GeneratorParams hexDiagonal = params(1, 6, 6, 4);
    // U and D are left out because they have no step on a hexagonal board, and a set containing
    // one of them is unusable there.
    hexDiagonal.masks = {DIRECTION_R, DIRECTION_L, DIRECTION_UR, DIRECTION_DL, DIRECTION_UL | DIRECTION_DR};
    hexDiagonal.diagonal = true;
    cases.push_back({"hexagonal with a diagonal coin", hexDiagonal});
    GeneratorParams blocked = params(0, 6, 6, 4);
    blocked.blockedLine = true;
    blocked.maxSolvedPositions = 3; // a coin in another's way seldom leaves one solved position
    cases.push_back({"blocked line", blocked});
    GeneratorParams forceTurn = params(0, 6, 6, 3);
    forceTurn.forceTurnCoins = 2;
    cases.push_back({"two force-turn coins", forceTurn});
    GeneratorParams offWall = params(0, 5, 5, 4);
    offWall.noBlockedLine = true;
    offWall.avoidWallBacked = true;
    offWall.unanchoredCoins = 1;
    offWall.maxGreedyThreeStarRate = 0.25;
    cases.push_back({"no blocked line, off the wall, no three stars for a first guess", offWall});
    GeneratorParams crowdedBoard = params(0, 5, 5, 5);
    crowdedBoard.holes = 1;
    crowdedBoard.masks = {DIRECTION_R, DIRECTION_D | DIRECTION_L, DIRECTION_UR, DIRECTION_DR,
                          DIRECTION_U | DIRECTION_UR};
    // Five coins at 28 percent allow at most 17 cells: 500 >= 28 * 17 = 476 holds, but 18 cells
    // would need 504. The single hole asked for leaves 24 cells, so the generator has to leave out
    // more.
    crowdedBoard.minCoinPercent = 28;
    crowdedBoard.withDifficulty = false;
    cases.push_back({"crowded, difficulty not measured", crowdedBoard});

    for (Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 2; ++seed) {
            c.params.seed = seed;
            std::string error;
            const auto made = LevelGenerator::generate(c.params, 5, &error);
            ASSERT_TRUE(made) << c.name << ": " << error;
            // The figures the generator kept it on are the level's own.
            const std::optional<RulesLevel> rules = RulesLevel::create(made->level, &error);
            ASSERT_TRUE(rules) << error;
            const auto figures = levels::LevelQuality::measure(
                made->level, *rules, static_cast<int>(made->hints.size()), made->hints, &error);
            ASSERT_TRUE(figures) << error;
            // A copy, because the difficulty fields may be overwritten below before the
            // comparison.
            levels::QualityFigures kept = made->figures;
            // With difficulty switched off the generator leaves it at 0, while measure above still
            // works it out. Copying the measured values over lets the descriptions be compared on
            // all the other figures.
            if (!c.params.withDifficulty) {
                EXPECT_EQ(kept.difficulty, 0.0) << c.name;
                kept.difficulty = figures->difficulty;
                kept.difficultyCutOffs = figures->difficultyCutOffs;
            }
            EXPECT_EQ(levels::LevelQuality::describe(*figures), levels::LevelQuality::describe(kept)) << c.name;
            EXPECT_GE(figures->optimalEnds, 1) << c.name;
            EXPECT_LE(figures->optimalEnds, c.params.maxSolvedPositions) << c.name;
            EXPECT_LE(figures->optimalFirstShare(), c.params.maxOptimalFirstShare) << c.name;
            EXPECT_LE(figures->greedyRate, c.params.maxGreedyRate) << c.name;
            // Every force-turn coin must be needed for the solution; one that merely stands on the
            // board makes the two counts differ.
            EXPECT_EQ(figures->neededForceTurnCoins, figures->forceTurnCoins) << c.name;
            // Read these as "if asked, then present": a level may have a diagonal or a blocked
            // line that nobody asked for, and that is no failure.
            EXPECT_TRUE(!c.params.diagonal || figures->diagonal) << c.name;
            EXPECT_TRUE(!c.params.blockedLine || figures->blockedLine) << c.name;
            EXPECT_TRUE(!c.params.noBlockedLine || !figures->blockedLine) << c.name;
            EXPECT_TRUE(!c.params.avoidWallBacked || !figures->wallBacked) << c.name;
            EXPECT_LE(figures->greedyThreeStarRate, c.params.maxGreedyThreeStarRate) << c.name;
            EXPECT_GE(made->level.coins.size() * 100, c.params.minCoinPercent * made->level.cells.size()) << c.name;
            for (const _Coin_Data_& coin : made->level.coins) {
                EXPECT_TRUE(levels::isArrowSetUsable(made->level.type, coin.direction)) << c.name;
            }
        }
    }
}

TEST(LevelGenerator, RefusesParametersItCannotHonour)
{
    GeneratorParams hexVertical = params(1, 4, 4, 2);
    hexVertical.masks = {*levels::arrowMaskFromName("Vert")};
    GeneratorParams noDiagonal = params(1, 4, 4, 2);
    // Horz is only R and L, so no coin drawn from this list could supply the diagonal demanded
    // below.
    noDiagonal.masks = {*levels::arrowMaskFromName("Horz")};
    noDiagonal.diagonal = true;
    GeneratorParams empty = params(0, 4, 4, 2);
    // A list holding one set without directions is different from an empty list, which means no
    // restriction.
    empty.masks = {0};
    // Four cells less one hole leave three, all taken by the three coins, so no coin would have a
    // free cell to move to.
    GeneratorParams crowded = params(0, 2, 2, 3);
    crowded.holes = 1;
    GeneratorParams overfilled = params(0, 4, 4, 2);
    overfilled.minFillPercent = 101;
    GeneratorParams overcrowded = params(0, 4, 4, 2);
    overcrowded.minCoinPercent = 101;
    GeneratorParams blockedAndNot = params(0, 4, 4, 2);
    blockedAndNot.blockedLine = true;
    blockedAndNot.noBlockedLine = true;
    // The first four entries each change one value of an otherwise ordinary 4 x 4 board with two
    // coins: the board type, 11 columns, 13 rows, or no coins at all.
    const GeneratorParams cases[] = {params(2, 4, 4, 2),
                                     params(0, 11, 4, 2),
                                     params(0, 4, 13, 2),
                                     params(0, 4, 4, 0),
                                     hexVertical,
                                     noDiagonal,
                                     empty,
                                     crowded,
                                     overfilled,
                                     overcrowded,
                                     blockedAndNot};
    for (const GeneratorParams& p : cases) {
        std::string error;
        EXPECT_FALSE(LevelGenerator::generate(p, 1, &error).has_value());
        // The message is declared inside the loop, so one left by an earlier case cannot satisfy
        // this check.
        EXPECT_FALSE(error.empty());
    }
}

TEST(LevelGenerator, DirectionSetsByNameOrByDirections)
{
    EXPECT_EQ(levels::arrowMaskFromName("Horz"), std::optional<std::uint32_t>(DIRECTION_R | DIRECTION_L));
    // Parts joined by a plus sign are combined into one mask; a plus with nothing after it is
    // refused, and so are lower-case names.
    EXPECT_EQ(levels::arrowMaskFromName("UR+DL"), std::optional<std::uint32_t>(DIRECTION_UR | DIRECTION_DL));
    EXPECT_EQ(levels::arrowMaskFromName("R"), std::optional<std::uint32_t>(DIRECTION_R));
    EXPECT_FALSE(levels::arrowMaskFromName("UR+"));
    EXPECT_FALSE(levels::arrowMaskFromName("ur"));
    EXPECT_FALSE(levels::arrowMaskFromName(""));
    EXPECT_TRUE(levels::isArrowSetUsable(0, DIRECTION_UR | DIRECTION_D));
    // One direction without a step spoils the whole set: UR is fine on a hexagonal board, D is
    // not.
    EXPECT_FALSE(levels::isArrowSetUsable(1, DIRECTION_UR | DIRECTION_D));
    EXPECT_TRUE(levels::hasDiagonal(DIRECTION_DL));
    EXPECT_FALSE(levels::hasDiagonal(DIRECTION_R | DIRECTION_U));
}

TEST(LevelSet, PacksBringInOneThingEach)
{
    using levels::LevelSet;
    const std::uint64_t seed = LevelSet::kShippedSeed;
    int hex = 0;
    for (int pack = 0; pack < LevelSet::kPacks; ++pack) {
        for (int index = 0; index < LevelSet::kPackSize; ++index) {
            const GeneratorParams p = LevelSet::paramsFor(pack, index, 0, seed);
            const std::string where = "pack " + std::to_string(pack + 1) + " level " + std::to_string(index + 1);
            // Only the parameters are checked and no level is generated, which keeps a pass over
            // every pack cheap.
            EXPECT_TRUE(LevelGenerator::checkParams(p, nullptr)) << where;
            EXPECT_LE(p.coins + p.forceTurnCoins, 10) << where;
            hex += p.boardType == 1 ? 1 : 0;
            if (p.boardType == 1) {
                EXPECT_TRUE(p.diagonal) << where;
            }
            // Nothing before the pack that brings it in: the teaching levels
            // are whole boards, the rest of the first pack places no holes.
            if (pack < 1) {
                EXPECT_EQ(p.holes, 0) << where;
                EXPECT_EQ(p.noOtherHoles, index < 5) << where;
            }
            if (pack < 2) {
                EXPECT_FALSE(p.extraMove) << where;
            }
            if (pack < 3) {
                EXPECT_EQ(p.forceTurnCoins, 0) << where;
            }
            if (pack < 4) {
                EXPECT_LE(p.forceTurnCoins, 1) << where;
            }
            if (pack < 5) {
                EXPECT_EQ(p.boardType, 0U) << where;
            }
            if (pack < 6) {
                for (std::uint32_t mask : p.masks) {
                    // Hexagonal boards are exempt because they must have a diagonal coin, and they
                    // may appear one pack before diagonals reach square boards.
                    EXPECT_TRUE(p.boardType == 1 || !levels::hasDiagonal(mask)) << where;
                }
            }
            // Blocked lines are refused before the pack that brings them in,
            // which asks for them in every level.
            EXPECT_EQ(p.noBlockedLine, pack < 8) << where;
            if (pack <= 8) {
                EXPECT_EQ(p.blockedLine, pack == 8) << where;
            }
            // After the teaching levels a first guess earns three stars in at
            // most a quarter of games, and only openers may be wall-backed.
            const bool taught = pack * LevelSet::kPackSize + index >= 5;
            // A rate cannot exceed 1.0, so a limit of 1.0 restricts nothing and anything lower
            // counts as a target being set. The same reading applies to the two limits at the end
            // of this loop.
            EXPECT_EQ(p.maxGreedyThreeStarRate < 1.0, taught) << where;
            EXPECT_EQ(p.avoidWallBacked, taught && index > 0) << where;
            // Crowded boards: a share of coins, one solved position on every try.
            if (pack == 9) {
                EXPECT_GE(p.minCoinPercent, 28) << where;
                // Elsewhere a late try such as 39 may loosen this limit to as much as three; here
                // it has to stay at one.
                EXPECT_EQ(LevelSet::paramsFor(pack, index, 39, seed).maxSolvedPositions, 1) << where;
            }
            // Packs are reordered once made: a target from level 21 or 31
            // on holds for the pack that level is in.
            EXPECT_EQ(p.maxOptimalFirstShare < 1.0, pack >= 1) << where;
            EXPECT_EQ(p.maxGreedyRate < 1.0, pack >= 1) << where;
        }
    }
    // Each pack's first level shows its new thing.
    EXPECT_TRUE(LevelSet::paramsFor(1, 0, 0, seed).holes > 0);
    EXPECT_TRUE(LevelSet::paramsFor(2, 0, 0, seed).extraMove);
    EXPECT_EQ(LevelSet::paramsFor(3, 0, 0, seed).forceTurnCoins, 1);
    EXPECT_EQ(LevelSet::paramsFor(4, 0, 0, seed).forceTurnCoins, 2);
    EXPECT_EQ(LevelSet::paramsFor(5, 0, 0, seed).boardType, 1U);
    EXPECT_TRUE(LevelSet::paramsFor(6, 0, 0, seed).diagonal);
    EXPECT_TRUE(LevelSet::paramsFor(8, 0, 0, seed).blockedLine);
    // At least one level in eight is hexagonal. Multiplying avoids the rounding of a division: 220
    // levels would need 28, since 27 * 8 = 216 falls short.
    EXPECT_GE(hex * 8, LevelSet::kShippedLevels);
    // Later tries may allow up to three solved positions, never more.
    EXPECT_EQ(LevelSet::paramsFor(3, 4, 0, seed).maxSolvedPositions, 1);
    EXPECT_LE(LevelSet::paramsFor(3, 4, 39, seed).maxSolvedPositions, 3);
    // A pack made again asks more coins, but never more than the board holds.
    EXPECT_EQ(LevelSet::paramsFor(3, 4, 0, seed, 2).coins, LevelSet::paramsFor(3, 4, 0, seed).coins + 2);
    // A pack's opening level keeps its coin count however often the pack is made again.
    EXPECT_EQ(LevelSet::paramsFor(3, 0, 0, seed, 2).coins, LevelSet::paramsFor(3, 0, 0, seed).coins);
    for (int index = 0; index < LevelSet::kPackSize; ++index) {
        EXPECT_TRUE(LevelGenerator::checkParams(LevelSet::paramsFor(0, index, 0, seed, 3), nullptr)) << index;
    }
}

TEST(LevelSet, SeedReproducesTheShippedPacks)
{
    // The whole set takes the generator minutes even in an optimised build
    // (docs/levels.md gives the command that remakes and compares it); the first
    // packs are remade here, in the test build, and must match line for line.
    using levels::LevelSet;
    constexpr int kPacksRemade = 3;
    std::ifstream source(std::string(PELMORA_SOURCE_DIR) + "/assets/level/levels.txt");
    ASSERT_TRUE(source.good());
    std::vector<std::string> shipped;
    for (std::string line; std::getline(source, line);) {
        // Blank and comment lines are dropped, so position i in the list is level i + 1 and can be
        // matched with the built levels by index.
        if (!line.empty() && line[0] != '#') {
            shipped.push_back(line);
        }
    }
    // Checked before anything is indexed, as the comparison below reads shipped at every position
    // of the built packs.
    ASSERT_EQ(shipped.size(), static_cast<std::size_t>(LevelSet::kShippedLevels));
    std::string error;
    const auto made = LevelSet::build(kPacksRemade, LevelSet::kShippedSeed, nullptr, &error);
    ASSERT_TRUE(made) << error;
    ASSERT_EQ(made->size(), static_cast<std::size_t>(kPacksRemade * LevelSet::kPackSize));
    for (std::size_t i = 0; i < made->size(); ++i) {
        // The built levels are already in their final order within each pack, so a change in
        // ordering fails here just as a changed level does.
        EXPECT_EQ(levels::LevelText::line((*made)[i].level, (*made)[i].hints), shipped[i]) << "level " << i + 1;
    }
    // The order within a pack: after the opener (the first pack's five
    // teaching levels) the difficulty climbs to the hardest level, last, and
    // every fifth level is a rest, no harder than the one before it.
    for (int pack = 0; pack < kPacksRemade; ++pack) {
        const auto difficulty = [&](int index) {
            return (*made)[static_cast<std::size_t>(pack * LevelSet::kPackSize + index)].figures.difficulty;
        };
        // Levels before this index are left out of the climb, and the level at it is compared only
        // with the pack's last one.
        const int fixed = pack == 0 ? 5 : 1;
        for (int index = fixed; index < LevelSet::kPackSize; ++index) {
            const std::string where = "pack " + std::to_string(pack + 1) + " level " + std::to_string(index + 1);
            EXPECT_LE(difficulty(index), difficulty(LevelSet::kPackSize - 1)) << where;
            // The index counts from zero, so rests fall on indexes 5, 10 and so on, the 6th and
            // 11th levels. In the first pack index 5 is where the climb starts, so its first rest
            // is index 10.
            if (index % 5 == 0 && index > fixed) {
                EXPECT_LE(difficulty(index), difficulty(index - 1)) << where;
            } else if (index > fixed) {
                // The level after a rest is compared with the rest itself, so it may be easier
                // than the level before the rest.
                EXPECT_GE(difficulty(index), difficulty(index - 1)) << where;
            }
        }
    }
    // No two levels are one puzzle started elsewhere.
    std::set<std::string> layouts;
    for (const levels::GeneratedLevel& level : *made) {
        // The insert reports false for a key already in the set. Given the solution, the key
        // describes the board and its solved layout, not the start, so mirrored or differently
        // started copies collide, across packs too.
        EXPECT_TRUE(layouts.insert(levels::LevelSymmetry::layoutKey(level.level, level.hints)).second)
            << "level " << level.level.id;
    }
}
