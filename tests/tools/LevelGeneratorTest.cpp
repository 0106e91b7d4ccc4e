#include "levels/LevelGenerator.h"
#include "levels/LevelSet.h"
#include "levels/LevelText.h"

#include "game/board/rules/LevelSolver.h"
#include "game/board/rules/RulesBoard.h"

#include <gtest/gtest.h>

using levels::GeneratorParams;
using levels::LevelGenerator;

namespace {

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
    EXPECT_EQ(levels::LevelText::line(first->level, first->hints), levels::LevelText::line(again->level, again->hints));
    p.seed = 100;
    const auto other = LevelGenerator::generate(p, 1, nullptr);
    ASSERT_TRUE(other);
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
    forceTurn.forceTurnCoins = 1;
    cases.push_back({"force-turn coin", forceTurn});
    GeneratorParams extra = params(0, 5, 5, 3);
    extra.extraMove = true;
    cases.push_back({"one move more", extra});
    GeneratorParams chosen = params(0, 5, 5, 3);
    chosen.masks = {*levels::arrowMaskFromName("RightDown"), *levels::arrowMaskFromName("Up")};
    cases.push_back({"chosen direction sets", chosen});

    for (Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            c.params.seed = seed;
            std::string error;
            const auto made = LevelGenerator::generate(c.params, 5, &error);
            ASSERT_TRUE(made) << c.name << ": " << error;
            const _Level_Data_& level = made->level;
            EXPECT_EQ(level.type, c.params.boardType) << c.name;
            EXPECT_EQ(level.size, pe::Size(static_cast<float>(c.params.columns), static_cast<float>(c.params.rows))) << c.name;
            int forceTurn = 0;
            for (const _Coin_Data_& coin : level.coins) {
                forceTurn += coin.type == 2 ? 1 : 0;
                EXPECT_TRUE(levels::isArrowSetUsable(level.type, coin.direction)) << c.name << " mask " << coin.direction;
                if (!c.params.masks.empty()) {
                    EXPECT_NE(std::find(c.params.masks.begin(), c.params.masks.end(), coin.direction), c.params.masks.end()) << c.name;
                }
            }
            EXPECT_EQ(forceTurn, c.params.forceTurnCoins) << c.name;
            EXPECT_EQ(static_cast<int>(level.coins.size()) - forceTurn, c.params.coins) << c.name;
            EXPECT_LE(static_cast<int>(level.cells.size()), c.params.columns * c.params.rows - c.params.holes) << c.name;

            // Not solved at the start; the stored hints are a shortest solution.
            std::string why;
            const std::optional<RulesLevel> rules = RulesLevel::create(level, &why);
            ASSERT_TRUE(rules) << why;
            EXPECT_FALSE(RulesBoard(*rules).isSolved()) << c.name;
            SolveBudget budget;
            const SolveResult solved = LevelSolver(*rules).solve(budget);
            ASSERT_EQ(solved.status, SolveStatus::Solved) << c.name;
            EXPECT_EQ(solved.steps.size(), static_cast<std::size_t>(c.params.coins + (c.params.extraMove ? 1 : 0))) << c.name;
            EXPECT_EQ(made->hints.size(), solved.steps.size()) << c.name;
            RulesBoard board(*rules);
            EXPECT_TRUE(board.play(made->hints) && board.isSolved()) << c.name;
        }
    }
}

TEST(LevelGenerator, RefusesParametersItCannotHonour)
{
    GeneratorParams hexVertical = params(1, 4, 4, 2);
    hexVertical.masks = {*levels::arrowMaskFromName("Vert")};
    GeneratorParams diagonal = params(0, 4, 4, 2);
    diagonal.masks = {DIRECTION_UR};
    GeneratorParams crowded = params(0, 2, 2, 3);
    crowded.holes = 1;
    const GeneratorParams cases[] = {params(2, 4, 4, 2), params(0, 11, 4, 2), params(0, 4, 13, 2), params(0, 4, 4, 0),
                                     hexVertical, diagonal, crowded};
    for (const GeneratorParams& p : cases) {
        std::string error;
        EXPECT_FALSE(LevelGenerator::generate(p, 1, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(LevelSet, PlanRisesFromTutorialToFullBoards)
{
    using levels::LevelSet;
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(LevelSet::paramsFor(id, 0).coins, 1) << id;
    }
    int hex = 0;
    int forceTurn = 0;
    for (int id = 1; id <= LevelSet::kShippedLevels; ++id) {
        const GeneratorParams p = LevelSet::paramsFor(id, 0);
        hex += p.boardType == 1 ? 1 : 0;
        forceTurn += p.forceTurnCoins > 0 ? 1 : 0;
        EXPECT_LE(p.coins + p.forceTurnCoins, 10) << id;
        // A first attempt whose lines all run one way with fewer coins than
        // lines across is refused up front (no board could span); the set
        // builder then tries the level's next attempt.
        std::string why;
        EXPECT_TRUE(LevelGenerator::checkParams(p, &why) || why.find("needs at least as many coins as") != std::string::npos)
            << id << ": " << why;
        if (id < 12) {
            EXPECT_EQ(p.holes, 0) << id;
        }
        if (id < 25) {
            EXPECT_EQ(p.forceTurnCoins, 0) << id;
        }
    }
    // About one level in seven is hexagonal.
    EXPECT_GE(hex, 28);
    EXPECT_LE(hex, 32);
    EXPECT_GT(forceTurn, 40);
    const GeneratorParams last = LevelSet::paramsFor(LevelSet::kShippedLevels, 0);
    EXPECT_EQ(last.columns, 10);
    EXPECT_EQ(last.rows, 12);
    EXPECT_EQ(last.coins + last.forceTurnCoins, 10);
}
