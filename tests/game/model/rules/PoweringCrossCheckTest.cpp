/*
 * Compares two models of the powering rules on random boards. GridChain replays the chain reaction
 * on BoardBase, cell by cell with real coin objects, while RulesLevel computes the filled cells
 * from its occupancy. Both start from the same record, and their results are compared as sets of
 * (x, y). The boards span the full range of sizes a level may have, and the coins take any
 * direction mask.
 */
#include "game/model/rules/RulesLevel.h"

#include "game/model/BoardBase.h"
#include "game/model/CellBase.h"
#include "game/model/CoinBase.h"

#include "game/model/rules/RulesTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

using pe::test::CoinPlacement;
using pe::test::drawLevel;
using pe::test::randomBoard;

namespace {

// The chain reaction walked cell by cell on the grid model, the way the
// board's coins do it: a powered coin on every free cell, lines passing
// powered coins, a force-turn coin powering once when a line reaches it.
class GridChain {
public:
    explicit GridChain(const _Level_Data_& level)
    {
        m_board.setBoardSize(static_cast<std::int32_t>(level.size.width), static_cast<std::int32_t>(level.size.height));
        m_board.setBoardType(static_cast<std::int32_t>(level.type));
        m_board.setGridsData(level.cells);
        // All coins are placed before any line runs. Otherwise a line could put a powered coin on
        // a cell that a later coin of the record still has to take.
        for (const _Coin_Data_& data : level.coins) {
            m_coins.push_back(CoinBase::create(data));
            m_coins.back()->x = static_cast<std::int32_t>(data.gridX);
            m_coins.back()->y = static_cast<std::int32_t>(data.gridY);
            // The cell gets a raw pointer while m_coins owns the coin. Growing the vector moves
            // the unique_ptrs, not the coins, so the pointer stays valid.
            m_board.getCell(m_coins.back()->x, m_coins.back()->y)->setPlacedCoin(m_coins.back().get());
        }
        for (std::size_t i = 0; i < level.coins.size(); ++i) {
            // Only ordinary coins start lines. A force-turn coin waits until a line reaches it in
            // step().
            if (level.coins[i].type == CoinBase::COIN_ORDINARY) {
                power(*m_coins[i]);
            }
        }
    }

    // Counts a cell as filled whatever kind of coin lies on it, so a force-turn coin that was
    // never reached still fills its own cell.
    std::set<std::pair<int, int>> filled() const
    {
        std::set<std::pair<int, int>> cells;
        for (const CellBase* cell : m_board.getCells()) {
            if (cell->isCoinPlaced()) {
                cells.insert({cell->x, cell->y});
            }
        }
        return cells;
    }

private:
    // Starts the lines of a coin in all its directions. Each result names the next cell and the
    // direction in which step() goes on from there.
    void power(const CoinBase& coin)
    {
        for (const _Powering_Direction_Data_& next :
             m_board.getPoweringDirection({coin.x, coin.y, 0}, coin.direction)) {
            step(next);
        }
    }

    // Handles one cell of a line and calls itself for the next, until the board gives no further
    // cell. It returns void because the ASSERT macros need that; a failed one leaves only this
    // call, not the whole test.
    void step(const _Powering_Direction_Data_& at)
    {
        CellBase* cell = m_board.getCell(at.x, at.y);
        ASSERT_NE(cell, nullptr);
        CoinBase* occupant = cell->getPlacedCoin();
        if (occupant == nullptr) {
            _Coin_Data_ powered;
            powered.type = CoinBase::COIN_POWERED;
            powered.direction = at.direction;
            m_powered.push_back(CoinBase::create(powered));
            m_powered.back()->x = at.x;
            m_powered.back()->y = at.y;
            cell->setPlacedCoin(m_powered.back().get());
        } else if (occupant->type == CoinBase::COIN_FORCE_TURN) {
            // insert reports true only the first time, so each force-turn coin powers once.
            // Without this, two such coins facing each other would call each other without end.
            if (m_triggered.insert(occupant).second) {
                power(*occupant);
            }
            // The incoming line ends here; what follows comes from the coin's own directions.
            return;
        }
        for (const _Powering_Direction_Data_& next : m_board.getPoweringDirection({at.x, at.y, 0}, at.direction)) {
            step(next);
        }
    }

    BoardBase m_board;
    std::vector<std::unique_ptr<CoinBase>> m_coins;
    std::vector<std::unique_ptr<CoinBase>> m_powered;
    std::set<const CoinBase*> m_triggered;
};

} // namespace

TEST(PoweringCrossCheck, RulesModelFillsTheSameCellsAsTheGridModel)
{
    std::mt19937 random(4242);
    for (int round = 0; round < 400; ++round) {
        const std::uint32_t type = random() % 3 == 0 ? 1 : 0;
        // 1 to 10 columns and 1 to 12 rows, right up to the largest board that RulesLevel::create
        // accepts.
        const int columns = 1 + static_cast<int>(random() % 10);
        const int rows = 1 + static_cast<int>(random() % 12);
        auto [picture, cells] = randomBoard(random, columns, rows, 6);
        // A board of holes only is refused by create, which is asserted to succeed below.
        if (cells.empty()) {
            continue;
        }
        std::vector<CoinPlacement> coins;
        const std::size_t coinCount = std::min<std::size_t>(1 + random() % 8, cells.size());
        for (std::size_t i = 0; i < coinCount; ++i) {
            // Any mask, force-turn coins often, so that they meet each other.
            coins.push_back(
                {cells[i].first, cells[i].second, static_cast<std::uint32_t>(random() % 256), random() % 3 == 0});
        }
        const _Level_Data_ data = drawLevel(type, picture, coins);
        std::string error;
        const std::optional<RulesLevel> level = RulesLevel::create(data, &error);
        ASSERT_TRUE(level.has_value()) << error;
        std::set<std::pair<int, int>> expected = GridChain(data).filled();
        std::set<std::pair<int, int>> actual;
        // Cell indices belong to RulesLevel alone, so they are turned into positions before the
        // comparison.
        level->filledCells(level->startOccupancy()).forEach([&](int cell) {
            actual.insert({level->cellPosition(cell).x, level->cellPosition(cell).y});
        });
        ASSERT_EQ(actual, expected) << "round " << round;
    }
}
