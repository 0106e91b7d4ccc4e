/*
 * Checks the goal search against brute force on small random boards. Each board becomes a
 * RulesLevel, GoalEnumerator lists its solved positions, and a separate trial of every coin
 * placement builds the expected set. Both sides are brought to the same form, cells per group of
 * interchangeable coins, so that swapping two like coins does not count as a new position. A
 * second test pins the goal limit at its exact border.
 */
#include "game/model/rules/GoalEnumerator.h"

#include "game/model/rules/RulesTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using pe::test::CoinPlacement;
using pe::test::drawLevel;
using pe::test::randomBoard;

namespace {

// A solved position as sorted cells per group.
using Position = std::vector<std::vector<int>>;

// Every placement of the movable coins on distinct free cells, tried one by one.
std::set<Position> solvedPositionsByTrial(const RulesLevel& level)
{
    std::vector<int> movable;
    // Force-turn coins stay on their start cells, so they are in the occupancy from the beginning
    // and no movable coin is tried there.
    Occupancy base;
    base.fill(kNoCoin);
    for (int i = 0; i < level.coinCount(); ++i) {
        if (level.coin(i).kind == RulesLevel::CoinKind::ForceTurn) {
            base[static_cast<std::size_t>(level.coin(i).startCell)] = static_cast<std::int8_t>(i);
        } else {
            movable.push_back(i);
        }
    }
    std::set<Position> found;
    std::vector<int> cells(movable.size(), 0);
    // Depth-first trial: the coin at index next takes each free cell in turn, the call recurses
    // for the following coin, then the coin is lifted again. The lambda gets itself as an argument
    // because it has no name for itself. With no movable coins the first call already judges the
    // fixed position.
    const auto visit = [&](auto&& self, std::size_t next, Occupancy& occupancy) -> void {
        if (next == movable.size()) {
            if (level.filledCells(occupancy) != level.allCells()) {
                return;
            }
            Position position(level.groups().size());
            for (std::size_t g = 0; g < level.groups().size(); ++g) {
                for (int coin : level.groups()[g].coins) {
                    position[g].push_back(cells[static_cast<std::size_t>(std::find(movable.begin(), movable.end(), coin)
                                                                         - movable.begin())]);
                }
                // Sorting turns both {5, 2} and {2, 5} into {2, 5}, so the set keeps one copy of
                // placements that differ only by a swap within a group.
                std::sort(position[g].begin(), position[g].end());
            }
            found.insert(position);
            return;
        }
        for (int cell = 0; cell < level.cellCount(); ++cell) {
            if (occupancy[static_cast<std::size_t>(cell)] != kNoCoin) {
                continue;
            }
            occupancy[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(movable[next]);
            cells[next] = cell;
            self(self, next + 1, occupancy);
            occupancy[static_cast<std::size_t>(cell)] = kNoCoin;
        }
    };
    visit(visit, 0, base);
    return found;
}

std::vector<Position> enumerated(const RulesLevel& level, const GoalEnumerator& goals)
{
    std::vector<Position> positions;
    for (std::size_t goal = 0; goal < goals.goalCount(); ++goal) {
        Position position(level.groups().size());
        for (std::size_t g = 0; g < level.groups().size(); ++g) {
            // Nothing is sorted here, so the comparison with the trial relies on forEach visiting
            // the cells in ascending order.
            goals.goalCells(goal, g).forEach([&](int cell) { position[g].push_back(cell); });
        }
        positions.push_back(position);
    }
    return positions;
}

} // namespace

TEST(GoalEnumerator, FindsEverySolvedPositionExactlyOnce)
{
    const std::uint32_t masks[] = {0x04, 0x05, 0x55, 0x44, 0x11, 0x40, 0x10, 0x01, 0x14, 0x50, 0x41, 0x22, 0x88, 0xFF};
    std::mt19937 random(77);
    std::size_t withGoals = 0;
    for (int round = 0; round < 200; ++round) {
        const std::uint32_t type = random() % 3 == 0 ? 1 : 0;
        const int columns = 2 + static_cast<int>(random() % 3);
        const int rows = 2 + static_cast<int>(random() % 3);
        auto [picture, cells] = randomBoard(random, columns, rows, 5);
        std::vector<CoinPlacement> coins;
        const std::size_t coinCount = std::min<std::size_t>(1 + random() % 4, cells.size());
        for (std::size_t i = 0; i < coinCount; ++i) {
            // Repeated masks make groups of interchangeable coins.
            coins.push_back({cells[i].first, cells[i].second, masks[random() % (i == 0 ? 14 : 4)], random() % 6 == 0});
        }
        std::string error;
        const std::optional<RulesLevel> level = RulesLevel::create(drawLevel(type, picture, coins), &error);
        if (!level) {
            continue;
        }
        GoalEnumerator goals(*level);
        SolveBudget budget;
        // At most 4 coins on 4 x 4 cells give 16 * 15 * 14 * 13 = 43680 placements, so the limit
        // of 100000 cannot end the run early.
        ASSERT_EQ(goals.run(budget, 100000), GoalEnumerator::Outcome::Complete);
        const std::vector<Position> listed = enumerated(*level, goals);
        const std::set<Position> distinct(listed.begin(), listed.end());
        EXPECT_EQ(distinct.size(), listed.size()) << "round " << round << " lists a position twice";
        EXPECT_EQ(distinct, solvedPositionsByTrial(*level)) << "round " << round;
        withGoals += listed.empty() ? 0 : 1;
    }
    // Boards without a goal pass by comparing two empty lists; this floor makes sure enough of the
    // 200 rounds compare real positions.
    EXPECT_GT(withGoals, 40u);
}

TEST(GoalEnumerator, StopsPastTheGoalLimit)
{
    // Any of the three cells takes the all-round coin: three solved positions.
    std::string error;
    const std::optional<RulesLevel> level = RulesLevel::create(drawLevel(0, {"..."}, {{0, 0, 0x44}}), &error);
    ASSERT_TRUE(level.has_value());
    GoalEnumerator goals(*level);
    SolveBudget budget;
    // The limit is inclusive: three goals exceed 2 but fit 3. The second run reuses the object and
    // must count afresh, or goalCount() would not be 3.
    EXPECT_EQ(goals.run(budget, 2), GoalEnumerator::Outcome::TooManyGoals);
    EXPECT_EQ(goals.run(budget, 3), GoalEnumerator::Outcome::Complete);
    EXPECT_EQ(goals.goalCount(), 3u);
}
