#include "game/drive/BoardAutoplay.h"

#include "engine/scene/Director.h"
#include "game/board/BoardMove.h"
#include "game/control/GameController.h"
#include "game/pieces/Cell.h"
#include "game/pieces/RealCoin.h"

#include <cstdlib>

namespace {

constexpr int kTouchId = 1;
// Random play, out of 100 actions.
constexpr long kUndoOdds = 10;
constexpr long kRestartOdds = 3;
constexpr long kOffCellOdds = 50; // of the drags: a random point rather than a cell

pe::Vec2 worldPosition(const pe::Node* node)
{
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

} // namespace

std::optional<BoardAutoplay::Mode> BoardAutoplay::modeFromName(const std::string& name)
{
    if (name == "hints")
        return Mode::Hints;
    if (name == "random")
        return Mode::Random;
    return std::nullopt;
}

BoardAutoplay::BoardAutoplay(Mode mode, int steps) : m_mode(mode), m_steps(steps)
{
}

void BoardAutoplay::setBoard(BoardMove* board)
{
    m_board = board;
    m_pending.clear();
    m_lastStep.reset();
    m_stepPlays = 0;
    m_givenUp = false;
    m_actions = 0;
}

bool BoardAutoplay::isFinished() const
{
    if (!m_board)
        return true;
    if (m_mode == Mode::Hints)
        return (m_givenUp || boardHintStep() >= m_board->getHints().size()) && m_pending.empty();
    return m_actions >= m_steps && m_pending.empty();
}

bool BoardAutoplay::isSettled() const
{
    // The completion check armed by the last drop may still wait: it runs
    // once whatever is dragged meanwhile.
    return m_board->isReady() && !m_board->getIsReturning() && m_board->getNumberOfRunningActions() == 0
           && !m_board->isScheduled(BoardMove::kWaitForPoweringKey);
}

void BoardAutoplay::update()
{
    if (!m_board || !m_board->getParent())
        return;
    if (m_pending.empty()) {
        if (isFinished() || !isSettled())
            return;
        if (m_mode == Mode::Hints)
            planHint();
        else
            planRandom();
        if (m_pending.empty())
            return;
    }
    const TouchEvent event = m_pending.front();
    m_pending.pop_front();
    pe::EventDispatcher& dispatcher = pe::Director::getInstance()->getEventDispatcher();
    switch (event.phase) {
    case TouchEvent::Phase::Began:
        dispatcher.dispatchTouchBegan(kTouchId, event.location);
        break;
    case TouchEvent::Phase::Moved:
        dispatcher.dispatchTouchMoved(kTouchId, event.location);
        break;
    case TouchEvent::Phase::Ended:
        dispatcher.dispatchTouchEnded(kTouchId, event.location);
        break;
    }
}

void BoardAutoplay::queueDrag(pe::Vec2 from, pe::Vec2 to)
{
    m_pending.push_back({TouchEvent::Phase::Began, from});
    for (int i = 1; i <= kMovesPerDrag; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(kMovesPerDrag);
        m_pending.push_back({TouchEvent::Phase::Moved, from + (to - from) * share});
    }
    m_pending.push_back({TouchEvent::Phase::Ended, to});
}

std::size_t BoardAutoplay::boardHintStep() const
{
    // The first snapshot is the level's start; each counted move adds one.
    const std::size_t snapshots = m_board->getUndoStack().size();
    return snapshots > 0 ? snapshots - 1 : 0;
}

void BoardAutoplay::planHint()
{
    const std::size_t index = boardHintStep();
    if (index >= m_board->getHints().size())
        return;
    m_stepPlays = (m_lastStep == index) ? m_stepPlays + 1 : 1;
    m_lastStep = index;
    if (m_stepPlays > kHintRetries) {
        m_givenUp = true;
        return;
    }
    const GridData_& step = m_board->getHints()[index];
    auto* coin = dynamic_cast<RealCoin*>(m_board->getChildByTag(m_board->getCoinTagBase() + step.value));
    Cell* cell = m_board->getCellFromGrid({static_cast<float>(step.x), static_cast<float>(step.y)});
    if (!coin || !cell)
        return;
    queueDrag(worldPosition(coin), worldPosition(cell));
}

void BoardAutoplay::planRandom()
{
    ++m_actions;
    const long roll = lrand48() % 100;
    if (roll < kUndoOdds && m_board->undoStepNums() > 1) {
        m_board->undo();
        return;
    }
    if (roll >= kUndoOdds && roll < kUndoOdds + kRestartOdds) {
        GameController::getInstance()->restartLevel();
        return;
    }
    std::vector<RealCoin*> movable;
    for (const pe::RefPtr<RealCoin>& coin : m_board->getCoins()) {
        if (coin->isMovable())
            movable.push_back(coin.get());
    }
    if (movable.empty())
        return;
    RealCoin* coin = movable[static_cast<std::size_t>(lrand48()) % movable.size()];
    pe::Vec2 target;
    const std::vector<CellBase*>& cells = m_board->getCells();
    if (lrand48() % 100 < kOffCellOdds || cells.empty()) {
        const pe::Size screen = pe::Director::getInstance()->getVisibleSize();
        const pe::Vec2 origin = pe::Director::getInstance()->getVisibleOrigin();
        target = {origin.x + static_cast<float>(drand48()) * screen.width,
                  origin.y + static_cast<float>(drand48()) * screen.height};
    } else {
        auto* cell = dynamic_cast<Cell*>(cells[static_cast<std::size_t>(lrand48()) % cells.size()]);
        target = worldPosition(cell);
    }
    queueDrag(worldPosition(coin), target);
}
