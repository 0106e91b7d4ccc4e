#pragma once

// Random play on a board through injected touches, checking the drawn board
// against the rules model after every action: drags of random coins to
// random cells and to random points (many of them rejected), undo, restart.

#include "game/board/BoardTestFixture.h"
#include "game/control/GameEventDelegate.h"

#include <random>

namespace pe::test {

// Restarts the board on the controller's restart event, as the play scene does.
class RestartingScene : public GameEventDelegate {
public:
    void onEvent(_GAME_EVENTS_ event) override
    {
        if (event == GAME_EVENT_RESTART_LEVEL && board)
            board->restart();
    }
    BoardMove* board = nullptr;
};

class RandomPlayTest : public BoardTest {
protected:
    void TearDown() override
    {
        controller()->setGame(nullptr);
        BoardTest::TearDown();
    }

    // The level on the stage with its cells' entry cut short, ready to play.
    void start(const _Level_Data_& level)
    {
        startWithoutEntry(level, &m_restarting, m_restarting.board);
        settle();
    }

    bool settled() const
    {
        return m_board->isReady() && !m_board->getIsReturning() && m_board->getNumberOfRunningActions() == 0
               && !m_board->isScheduled(BoardMove::kWaitForPoweringKey);
    }
    bool allCellsCompleted() const
    {
        for (const CellBase* cell : m_board->getCells())
            if (!cell->isCompleted())
                return false;
        return true;
    }
    // Frames until the board takes the next action, or the level is complete.
    void settle()
    {
        for (int frame = 0; frame < 5 * 60 && !settled(); ++frame) {
            if (!m_board->isReadyToPlay() && allCellsCompleted() && m_board->getNumberOfRunningActions() == 0)
                return;
            frames(1);
        }
    }

    // Up to `actions` random actions, each checked; stops early when the
    // level gets solved. Returns how many were made.
    int playRandomly(std::mt19937& random, int actions)
    {
        for (int i = 0; i < actions; ++i) {
            act(random);
            settle();
            const std::string context = "level " + std::to_string(m_level.id) + ", action " + std::to_string(i);
            expectMatchesRules(context);
            const bool drawnSolved = allCellsCompleted();
            EXPECT_EQ(drawnSolved, rulesSolved()) << context;
            if (::testing::Test::HasFailure() || drawnSolved)
                return i + 1;
        }
        return actions;
    }

    void act(std::mt19937& random)
    {
        const unsigned roll = random() % 100;
        if (roll < 8) {
            m_board->undo();
            return;
        }
        if (roll < 10) {
            controller()->restartLevel();
            return;
        }
        std::vector<RealCoin*> movable;
        for (const pe::RefPtr<RealCoin>& coin : m_board->getCoins())
            if (coin->isMovable())
                movable.push_back(coin.get());
        if (movable.empty())
            return;
        RealCoin* coin = movable[random() % movable.size()];
        pe::Vec2 to;
        const std::vector<CellBase*>& cells = m_board->getCells();
        if (random() % 2 == 0) {
            to = {static_cast<float>(random() % 320), static_cast<float>(random() % 480)};
        } else {
            to = worldOf(dynamic_cast<Cell*>(cells[random() % cells.size()]));
        }
        const pe::Vec2 from = worldOf(coin);
        press(from);
        moveTo((from + to) * 0.5f);
        moveTo(to);
        moveTo(to);
        if (random() % 20 == 0)
            cancel(to);
        else
            release(to);
    }

    bool rulesSolved() const
    {
        std::string error;
        const std::optional<RulesLevel> rules = RulesLevel::create(m_level, &error);
        Occupancy occupancy;
        occupancy.fill(kNoCoin);
        for (const pe::RefPtr<RealCoin>& held : m_board->getCoins())
            occupancy[static_cast<std::size_t>(rules->cellAt(held->x, held->y))] =
                static_cast<std::int8_t>(held->getTag() - m_board->getCoinTagBase());
        return rules->filledCells(occupancy) == rules->allCells();
    }

    RestartingScene m_restarting;
};

} // namespace pe::test
