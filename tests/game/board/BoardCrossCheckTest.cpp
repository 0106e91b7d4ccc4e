/*
 * Plays random moves on the real board and relies on RandomPlayTest to compare it with the rules
 * model. One test takes every third shipped level, the other builds small random levels and skips
 * those that RulesLevel refuses. The generators have fixed seeds, so a failing game comes back on
 * the next run.
 */
#include "game/board/BoardRandomPlay.h"

#include "game/model/rules/RulesTestFixture.h"

namespace {

using pe::test::shippedLevels;

using pe::test::RandomPlayTest;

// A random level: holes, movable coins and force-turn coins with random
// masks, so force-turn coins often reach each other.
_Level_Data_ randomLevel(std::mt19937& random, std::uint32_t type)
{
    const int columns = 3 + static_cast<int>(random() % 5);
    const int rows = 3 + static_cast<int>(random() % 6);
    pe::test::RandomBoard board = pe::test::randomBoard(random, columns, rows, 6);
    const std::uint32_t squareBits[] = {DIRECTION_U, DIRECTION_UR, DIRECTION_R, DIRECTION_DR,
                                        DIRECTION_D, DIRECTION_DL, DIRECTION_L, DIRECTION_UL};
    const std::uint32_t hexBits[] = {DIRECTION_UR, DIRECTION_R, DIRECTION_DR, DIRECTION_DL, DIRECTION_L, DIRECTION_UL};
    std::vector<pe::test::CoinPlacement> coins;
    // At most a third of the listed cells get a coin: 9 cells allow 3, even if the draw of 2 to 6
    // asks for more. This also keeps the index below within the cells.
    const std::size_t count = std::min<std::size_t>(board.cells.size() / 3, 2 + random() % 5);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t mask = 0;
        // The limit is drawn anew on each pass. The first pass always runs, so no mask is empty,
        // and a fourth never does; repeated bits merge.
        for (int b = 0; b < 1 + static_cast<int>(random() % 3); ++b)
            mask |= type == 1 ? hexBits[random() % 6] : squareBits[random() % 8];
        // The first coin is never a force-turn coin, so each level has at least one movable coin.
        const bool forceTurn = i > 0 && random() % 3 == 0;
        coins.push_back({board.cells[i].first, board.cells[i].second, mask, forceTurn});
    }
    _Level_Data_ level = pe::test::drawLevel(type, board.picture, coins);
    level.id = 1000;
    return level;
}

class BoardCrossCheckTest : public RandomPlayTest {};

// Every shipped level, a short random game each.
TEST_F(BoardCrossCheckTest, RandomPlayOnShippedLevelsMatchesTheRules)
{
    std::mt19937 random(20261224);
    const std::vector<_Level_Data_>& levels = shippedLevels();
    ASSERT_FALSE(levels.empty());
    for (std::size_t i = 0; i < levels.size(); i += 3) {
        start(levels[i]);
        playRandomly(random, 8);
        m_board->removeFromParent();
        if (HasFailure())
            return;
    }
}

// Random boards, square and hexagonal, with force-turn coins that reach each other.
TEST_F(BoardCrossCheckTest, RandomPlayOnRandomLevelsMatchesTheRules)
{
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        const _Level_Data_ level = randomLevel(random, static_cast<std::uint32_t>(round % 2));
        std::string error;
        if (!RulesLevel::create(level, &error))
            continue;
        start(level);
        playRandomly(random, 25);
        m_board->removeFromParent();
        if (HasFailure())
            return;
    }
}

} // namespace
