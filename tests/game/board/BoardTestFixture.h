#pragma once

// A stage for one board: the scene manager at the 320 x 480 design size, a
// fresh game controller over a private writable directory, a board built
// from a level record and put on a running scene, touches injected through
// the real event dispatcher, and the clock stepped one 1/60 s frame at a time.

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardMove.h"
#include "game/control/GameController.h"
#include "game/control/GameEventDelegate.h"
#include "game/data/DataLevel.h"
#include "game/data/LevelTestFixture.h"
#include "game/model/rules/RulesBoard.h"
#include "game/model/rules/RulesLevel.h"
#include "game/pieces/Cell.h"
#include "game/pieces/ForceTurnCoin.h"
#include "game/pieces/PowerCoin.h"
#include "game/pieces/RealCoin.h"
#include "support/LogCapture.h"
#include "support/SceneTestSupport.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pe::test {

// kFrame, one 1/60 s step, is the scene tests' own (SceneTestSupport.h).
using GridSet = std::set<std::pair<int, int>>;

// The shipped levels, read once through the level database.
inline const std::vector<_Level_Data_>& shippedLevels()
{
    static const std::vector<_Level_Data_> levels = [] {
        std::vector<_Level_Data_> read;
        pe::test::LevelFiles files;
        files.ship(pe::test::shippedLevelDB());
        DataLevel database;
        for (long id = 1;; ++id) {
            _Level_Data_ level;
            if (!database.getLevelDataFromDB(id, level))
                break;
            read.push_back(level);
        }
        return read;
    }();
    return levels;
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pe::FileUtils::getInstance().setWritablePath(m_dir.slashed());
        pe::KeyValueStore::getInstance().reload();
        GameController::destroyInstance();
        reset();
        director()->setFrameSize({320.0f, 480.0f});
        director()->setDesignResolutionSize(320.0f, 480.0f, pe::ResolutionPolicy::FixedWidth);
        m_scene = pe::Scene::create();
        director()->runWithScene(m_scene.get());
        director()->mainLoop(0.0f);
    }

    void TearDown() override
    {
        m_board = nullptr;
        m_scene = nullptr;
        reset();
        GameController::destroyInstance();
        pe::FileUtils::getInstance().setWritablePath("");
        pe::KeyValueStore::getInstance().reload();
    }

    static pe::Director* director() { return pe::Director::getInstance(); }
    static GameController* controller() { return GameController::getInstance(); }
    static int moves() { return controller()->getModel().getMoveCount(); }

    static void reset() { pe::test::resetDirector(); }

    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            director()->mainLoop(kFrame);
    }
    static void seconds(float time) { frames(static_cast<int>(time * 60.0f + 0.5f)); }

    // The board on the stage, cells popped in, restarted and ready to play.
    BoardMove* play(const _Level_Data_& level)
    {
        m_level = level;
        m_board = dynamic_cast<BoardMove*>(Board::create(level));
        EXPECT_NE(m_board.get(), nullptr);
        if (!m_board)
            return nullptr;
        m_scene->addChild(m_board.get());
        seconds(Board_prototype::cellsInPlaceAfter(level.cells.size()) + 0.1f);
        m_board->restart();
        seconds(BoardMove::kReadyDelay + 0.1f);
        EXPECT_TRUE(m_board->isReadyToPlay());
        return m_board.get();
    }

    // The board on an unseen stage with its cells' entry cut short (once it
    // has ended it changes nothing that a touch finds), scaled to the design
    // width as the board scene shows it, its events going to `scene` (told
    // the board in `sceneBoard` first), and restarted. For many levels in
    // one test: no seconds of entry wait.
    void startWithoutEntry(const _Level_Data_& level, GameEventDelegate* scene, BoardMove*& sceneBoard)
    {
        m_level = level;
        m_board = dynamic_cast<BoardMove*>(Board::create(level));
        ASSERT_NE(m_board.get(), nullptr);
        m_scene->addChild(m_board.get());
        // Nothing is looked at: an unseen scene is not drawn each frame,
        // and touches find the board as before.
        m_scene->setVisible(false);
        m_board->setScale(std::min(1.0f, 320.0f / m_board->getContentSize().width));
        for (CellBase* cell : m_board->getCells()) {
            auto* node = dynamic_cast<Cell*>(cell);
            node->stopAllActions();
            node->setScale(1.0f);
        }
        controller()->getModel().setMoveCount(0);
        sceneBoard = m_board.get();
        controller()->setGame(scene);
        m_board->restart();
    }

    BoardMove* board() const { return m_board.get(); }

    Cell* cellAt(int x, int y) const
    {
        return m_board->getCellFromGrid({static_cast<float>(x), static_cast<float>(y)});
    }
    RealCoin* coin(int index) const
    {
        return dynamic_cast<RealCoin*>(m_board->getChildByTag(m_board->getCoinTagBase() + index));
    }
    pe::Vec2 worldOf(const pe::Node* node) const { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    pe::Vec2 cellPoint(int x, int y) const { return worldOf(cellAt(x, y)); }

    void press(pe::Vec2 at)
    {
        director()->getEventDispatcher().dispatchTouchBegan(kTouchId, at);
        frames(1);
    }
    void moveTo(pe::Vec2 at)
    {
        director()->getEventDispatcher().dispatchTouchMoved(kTouchId, at);
        frames(1);
    }
    void release(pe::Vec2 at)
    {
        director()->getEventDispatcher().dispatchTouchEnded(kTouchId, at);
        frames(1);
    }
    void cancel(pe::Vec2 at)
    {
        director()->getEventDispatcher().dispatchTouchCancelled(kTouchId, at);
        frames(1);
    }

    // The whole drag of the coin on (fromX, fromY) to `to`, then the board's
    // animations run out.
    void drag(int fromX, int fromY, pe::Vec2 to, float settle = 1.6f)
    {
        const pe::Vec2 from = cellPoint(fromX, fromY);
        press(from);
        moveTo((from + to) * 0.5f);
        moveTo(to);
        release(to);
        seconds(settle);
    }
    void drag(int fromX, int fromY, int toX, int toY, float settle = 1.6f)
    {
        drag(fromX, fromY, cellPoint(toX, toY), settle);
    }

    // Cells holding a powered coin that is not a preview.
    GridSet poweredCells() const
    {
        GridSet cells;
        for (const CellBase* cell : m_board->getCells()) {
            const auto* placed = dynamic_cast<const Coin*>(cell->getPlacedCoin());
            if (placed && placed->isPoweringCoin() && !placed->isPreview())
                cells.insert({cell->x, cell->y});
        }
        return cells;
    }

    // What the rules model says of the real coins where they stand now:
    // the powered cells and whether the level is solved. Also checks the
    // links between coins and cells; failures name `context`.
    void expectMatchesRules(const std::string& context) const
    {
        std::string error;
        const std::optional<RulesLevel> rules = RulesLevel::create(m_level, &error);
        ASSERT_TRUE(rules.has_value()) << error;
        Occupancy occupancy;
        occupancy.fill(kNoCoin);
        std::set<int> coinCells;
        for (const pe::RefPtr<RealCoin>& held : m_board->getCoins()) {
            const int index = held->getTag() - m_board->getCoinTagBase();
            const int cell = rules->cellAt(held->x, held->y);
            ASSERT_GE(cell, 0) << context;
            ASSERT_EQ(held->getAttachedCell(), cellAt(held->x, held->y)) << context << ": coin " << index;
            ASSERT_EQ(cellAt(held->x, held->y)->getPlacedCoin(), held.get()) << context << ": coin " << index;
            occupancy[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(index);
            coinCells.insert(cell);
        }
        const CellSet filled = rules->filledCells(occupancy);
        GridSet expected;
        for (int cell = 0; cell < rules->cellCount(); ++cell) {
            if (filled.contains(cell) && !coinCells.count(cell))
                expected.insert({rules->cellPosition(cell).x, rules->cellPosition(cell).y});
        }
        EXPECT_EQ(poweredCells(), expected) << context;
        for (const CellBase* cell : m_board->getCells()) {
            const auto* powered = dynamic_cast<const PowerCoin*>(cell->getPlacedCoin());
            if (!powered)
                continue;
            const RealCoin* master = powered->getMasterCoin();
            bool onBoard = false;
            for (const pe::RefPtr<RealCoin>& held : m_board->getCoins())
                onBoard = onBoard || held.get() == master;
            EXPECT_TRUE(onBoard || master == m_board->getPreviewCoin())
                << context << ": powered coin at " << cell->x << "," << cell->y << " without a master on the board";
            EXPECT_EQ(powered->getAttachedCell(), cell) << context;
        }
    }

    static constexpr int kTouchId = 1;

    pe::test::TempDirectory m_dir;
    pe::test::LogCapture m_log;
    pe::RefPtr<pe::Scene> m_scene;
    pe::RefPtr<BoardMove> m_board;
    _Level_Data_ m_level;
};

} // namespace pe::test
