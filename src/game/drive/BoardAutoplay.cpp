/*
 * Turns a plan, a stored hint or a random action, into input events and sends them to the
 * dispatcher one per update(). A new plan is made only once the queue in m_pending has run dry and
 * the board has settled, so a drag that has begun is delivered to its end. Progress through hints
 * is read from the board's undo stack, while random play counts its own actions. setBoard() has to
 * come before play and resets the queue and the counters for each board.
 */
#include "game/drive/BoardAutoplay.h"

#include "engine/scene/Director.h"
#include "game/board/BoardMove.h"
#include "game/control/GameController.h"
#include "game/pieces/Cell.h"
#include "game/pieces/RealCoin.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kTouchId = 1;
// Random play, out of 100 actions.
constexpr long kUndoOdds = 10;
// Takes the rolls just after the undo band: of 0..99, 0 to 9 undo and 10 to 12 restart.
constexpr long kRestartOdds = 3;
constexpr long kOffCellOdds = 50; // of the drags: a random point rather than a cell

// A node's position is given in its parent's space, so the parent does the conversion. The node
// must be attached to one.
pe::Vec2 worldPosition(const pe::Node* node)
{
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

} // namespace

// Exact, case-sensitive match. Any other name, the empty one included, gives nullopt, which
// BoardScene::create takes as no autoplay.
std::optional<BoardAutoplay::Mode> BoardAutoplay::modeFromName(const std::string& name)
{
    if (name == "hints")
        return Mode::Hints;
    if (name == "random")
        return Mode::Random;
    return std::nullopt;
}

std::optional<BoardAutoplay::Input> BoardAutoplay::inputFromName(const std::string& name)
{
    if (name == "touch")
        return Input::Touch;
    if (name == "keys")
        return Input::Keys;
    if (name == "gamepad")
        return Input::Gamepad;
    return std::nullopt;
}

BoardAutoplay::BoardAutoplay(Mode mode, int steps, Input input) : m_mode(mode), m_steps(steps), m_input(input)
{
}

pe::KeyCode BoardAutoplay::keyFor(pe::KeyNavigation navigation) const
{
    const bool pad = m_input == Input::Gamepad;
    switch (navigation) {
    case pe::KeyNavigation::Up:
        return pad ? pe::KeyCode::GamepadUp : pe::KeyCode::Up;
    case pe::KeyNavigation::Down:
        return pad ? pe::KeyCode::GamepadDown : pe::KeyCode::Down;
    case pe::KeyNavigation::Left:
        return pad ? pe::KeyCode::GamepadLeft : pe::KeyCode::Left;
    case pe::KeyNavigation::Right:
        return pad ? pe::KeyCode::GamepadRight : pe::KeyCode::Right;
    case pe::KeyNavigation::Press:
        return pad ? pe::KeyCode::GamepadA : pe::KeyCode::Enter;
    case pe::KeyNavigation::Back:
        return pad ? pe::KeyCode::GamepadB : pe::KeyCode::Back;
    default:
        return pe::KeyCode::None;
    }
}

std::vector<pe::KeyNavigation> BoardAutoplay::cursorWalk(const BoardMove& board, const Cell* from, const Cell* to)
{
    // Breadth first over the cursor's own steps, so the walk is one the
    // cursor really makes, holes and hexagonal rows included.
    constexpr pe::KeyNavigation kArrows[] = {pe::KeyNavigation::Up, pe::KeyNavigation::Down, pe::KeyNavigation::Left,
                                             pe::KeyNavigation::Right};
    // `seen` is both the visited set and the search queue. cameBy runs parallel to it: entry i
    // holds the index of the cell that led to seen[i] and the arrow pressed there, so both must
    // grow together.
    std::vector<const Cell*> seen{from};
    std::vector<std::pair<std::size_t, pe::KeyNavigation>> cameBy{{0, pe::KeyNavigation::None}};
    // A null end keeps the loop from running at all, and the walk comes back empty.
    for (std::size_t next = 0; next < seen.size() && from && to; ++next) {
        if (seen[next] == to) {
            std::vector<pe::KeyNavigation> walk;
            // Follows the links back to index 0, the start, inserting in front to restore the
            // order. With cameBy[3] = {1, Right} and cameBy[1] = {0, Up} the walk is Up, Right.
            for (std::size_t at = next; at != 0; at = cameBy[at].first)
                walk.insert(walk.begin(), cameBy[at].second);
            return walk;
        }
        for (pe::KeyNavigation arrow : kArrows) {
            const Cell* cell = BoardCursor::neighbour(board, seen[next], arrow);
            if (cell && std::find(seen.begin(), seen.end(), cell) == seen.end()) {
                seen.push_back(cell);
                cameBy.emplace_back(next, arrow);
            }
        }
    }
    return {};
}

void BoardAutoplay::queueKey(pe::KeyNavigation navigation)
{
    const pe::KeyCode key = keyFor(navigation);
    m_pending.push_back({TouchEvent::Phase::KeyPressed, {}, key});
    m_pending.push_back({TouchEvent::Phase::KeyReleased, {}, key});
}

// Both walks are worked out now, before any key is sent; the second assumes the cursor will then
// stand on the coin's cell. Two arrows to the coin and three to the target make 2 + 1 + 3 + 1
// keys, so 14 events and as many updates. Without a cursor nothing is queued.
void BoardAutoplay::queueKeyDrag(const Cell* coin, const Cell* target, bool giveBack)
{
    BoardCursor* cursor = m_board->getCursor();
    if (!cursor)
        return;
    const Cell* at = cursor->getCell();
    for (pe::KeyNavigation arrow : cursorWalk(*m_board, at, coin))
        queueKey(arrow);
    queueKey(pe::KeyNavigation::Press);
    for (pe::KeyNavigation arrow : cursorWalk(*m_board, coin, target))
        queueKey(arrow);
    queueKey(giveBack ? pe::KeyNavigation::Back : pe::KeyNavigation::Press);
}

void BoardAutoplay::setBoard(BoardMove* board)
{
    m_board = board;
    // Events still waiting were aimed at the previous board's positions.
    m_pending.clear();
    m_lastStep.reset();
    m_stepPlays = 0;
    m_givenUp = false;
    m_actions = 0;
}

// The queue must be empty too, or the last planned drag would be cut off before its release.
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
    // The settled test guards only the start of an action. Once events are queued they go out on
    // every update, whatever the board is doing.
    if (m_pending.empty()) {
        if (isFinished() || !isSettled())
            return;
        if (m_mode == Mode::Hints)
            planHint();
        else
            planRandom();
        // Undo, restart and giving up act without queueing anything, so there may be no event to
        // send.
        if (m_pending.empty())
            return;
    }
    // Copied and removed before dispatch, because a handler that ends in setBoard() clears the
    // queue.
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
    case TouchEvent::Phase::KeyPressed:
        dispatcher.dispatchKeyPressed(event.key);
        break;
    case TouchEvent::Phase::KeyReleased:
        dispatcher.dispatchKeyReleased(event.key);
        break;
    }
}

void BoardAutoplay::queueDrag(pe::Vec2 from, pe::Vec2 to)
{
    m_pending.push_back({TouchEvent::Phase::Began, from});
    // Starts at 1 since the press already covers the start. From (0, 0) to (100, 40) the moves are
    // (25, 10), (50, 20), (75, 30) and (100, 40), so the finger is over the target before it lets
    // go.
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
    // The size is unsigned: subtracting from an empty stack would wrap to a huge step and end hint
    // play at once.
    return snapshots > 0 ? snapshots - 1 : 0;
}

void BoardAutoplay::planHint()
{
    const std::size_t index = boardHintStep();
    if (index >= m_board->getHints().size())
        return;
    // Counts plays of the same step in a row; a different step starts again at 1. With
    // kHintRetries at 3, plays 1 to 3 are made and the fourth plan gives up. A play whose coin or
    // cell is not found counts as well, so that case ends too.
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
    if (m_input != Input::Touch) {
        queueKeyDrag(m_board->getCellFromGrid(coin->getGridPos()), cell);
        return;
    }
    queueDrag(worldPosition(coin), worldPosition(cell));
}

void BoardAutoplay::planRandom()
{
    // Counted before the choice is made, so undos, restarts and turns with nothing to move also
    // bring the end nearer.
    ++m_actions;
    const long roll = lrand48() % 100;
    // An undo roll with too few steps falls through to a drag, since the restart band begins above
    // it.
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
    if (m_input != Input::Touch && !cells.empty()) {
        // Keys end a drag on a cell; the ones that would have let go off the
        // board give the coin back with the back key.
        const bool giveBack = lrand48() % 100 < kOffCellOdds;
        auto* cell = dynamic_cast<Cell*>(cells[static_cast<std::size_t>(lrand48()) % cells.size()]);
        queueKeyDrag(m_board->getCellFromGrid(coin->getGridPos()), cell, giveBack);
        return;
    }
    // The empty test also keeps the modulo in the other branch from dividing by zero.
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
