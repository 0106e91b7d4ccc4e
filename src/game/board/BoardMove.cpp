#include "game/board/BoardMove.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Factory.h"
#include "engine/input/Touch.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/board/BoardTrace.h"
#include "game/control/GameController.h"
#include "game/pieces/Cell.h"
#include "game/pieces/ForceTurnCoin.h"
#include "game/pieces/PowerCoin.h"
#include "game/pieces/RealCoin.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/BackgroundMusic.h"
#include "game/services/ReducedMotion.h"
#include "game/services/ThemeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr float kExitShare = 0.8f * 0.5f; // of the animation time base
// A coin in the middle column of an odd-width board leaves to the right when a draw from 0 to 100
// is below 50: 50 draws go right, 51 left.
constexpr int kMiddleColumnOdds = 101;
constexpr int kMiddleColumnRight = 50;
// The drawn star when the theme has no "puzzle_star.png": five points.
constexpr float kStarOuterRadius = 14.0f;
constexpr float kStarInnerRadius = 6.0f;
const pe::Color4F kStarColor{1.0f, 0.85f, 0.2f, 1.0f};

// kEdgeOn serves both as a pose and as a turn, kFaceOn only as a turn: 90 degrees followed by -90
// ends at 0, facing the player.
const pe::Vec3 kEdgeOn{0.0f, 90.0f, 0.0f};
const pe::Vec3 kFaceOn{0.0f, -90.0f, 0.0f};

} // namespace

BoardMove* BoardMove::create()
{
    BoardMove* board = pe::makeAutoreleased(new BoardMove(), [](BoardMove& made) {
        if (!made.init())
            return false;
        made.setName(kNodeName);
        return true;
    });
    if (!board)
        return nullptr;
    if (BoardCursor* cursor = BoardCursor::create()) {
        board->m_cursor = cursor;
        board->addChild(cursor, BoardCursor::kZOrder);
        // The cell it marks and whether keys are in use change with any frame.
        cursor->schedule([cursor](float) { cursor->refresh(); }, 0.0f, kCursorTimerKey);
    }
    return board;
}

void BoardMove::setReadyToPlay(bool ready)
{
    if (ready) {
        repowerCoins();
        processHint();
        BackgroundMusic::play("Play");
    } else {
        ThemeManager::getInstance()->stopBGM();
    }
    Board_prototype::setReadyToPlay(ready);
    if (ready)
        BoardTrace::record(*this, "ready");
}

void BoardMove::setCoins()
{
    for (const _Coin_Data_& data : m_levelCoins) {
        Cell* cell = getCellFromGrid({static_cast<float>(data.gridX), static_cast<float>(data.gridY)});
        RealCoin* coin = RealCoin::create(data);
        if (!coin || !cell)
            continue;
        fitDirections(coin);
        cell->setPlacedCoin(coin);
        coin->setAttachedCell(cell);
        coin->setRotation3D(kEdgeOn);
        addChild(coin, kCoinZOrder, m_coinTagBase + static_cast<int>(m_coins.size()));
        m_coins.emplace_back(coin);
        coin->runAction(pe::RotateBy::create(kFlipSeconds, kFaceOn));
    }
    m_undoStack.clear();
    m_redoStack.clear();
    addUndo();
}

void BoardMove::restart()
{
    GameController* controller = GameController::getInstance();
    AnalyticsManager::getInstance()->logEvent("Board", "Restart", "Level", controller->getLevelIndex());
    abandonPendingWork();
    m_hintIndex = 0;
    m_coins.clear();
    for (CellBase* base : getCells()) {
        auto* cell = dynamic_cast<Cell*>(base);
        if (!cell)
            continue;
        cell->runAction(pe::Sequence::create(
            {pe::RotateBy::create(kFlipSeconds, kEdgeOn), pe::RotateBy::create(kFlipSeconds, kFaceOn)}));
        if (auto* coin = dynamic_cast<Coin*>(cell->getPlacedCoin())) {
            coin->runAction(
                pe::Sequence::create({pe::RotateBy::create(kFlipSeconds, kEdgeOn),
                                      pe::CallFunc::createWithNode([](pe::Node* node) { node->removeFromParent(); })}));
            // The coin stays on the board while it turns away; it no longer
            // stands anywhere.
            coin->setTag(pe::Node::kInvalidTag);
        }
        cell->setPlacedCoin(static_cast<Coin*>(nullptr));
    }
    BoardTrace::record(*this, "restart");
    pe::Action* coinsIn =
        pe::Sequence::create({pe::DelayTime::create(kCoinsAppearDelay), pe::CallFunc::create([this] { setCoins(); })});
    coinsIn->setTag(kRestartActionTag);
    runAction(coinsIn);
    pe::Action* ready = pe::Sequence::create({pe::DelayTime::create(kReadyDelay), pe::CallFunc::create([this] {
                                                  setReadyToPlay(true);
                                                  GameController::getInstance()->gameRefresh();
                                              })});
    ready->setTag(kRestartActionTag);
    runAction(ready);
}

void BoardMove::abandonPendingWork()
{
    // An undo still waiting to power and count back would count a move
    // off the fresh start.
    stopAllActionsByTag(kUndoActionTag);
    unschedule(kWaitForPoweringKey);
    // An earlier restart still bringing its coins in would put a second set
    // on the board, or make a leaving board ready.
    stopAllActionsByTag(kRestartActionTag);
    // A coin flying home (rejected, or undone) is cancelled where it is: it
    // already stands on its cell, and its landing would report a board that
    // has moved on.
    for (const pe::RefPtr<RealCoin>& coin : m_coins)
        coin->stopActionByTag(kFlightActionTag);
    m_returning = false;
    // A coin held by a finger, or its preview, stands on no cell: nothing
    // below would take it away.
    setPreviewCoin(nullptr);
    if (m_draggedCoin) {
        m_draggedCoin->removeFromParent();
        m_draggedCoin = nullptr;
    }
    m_keyHolding = false;
    m_dragBackup.clear();
}

// Each pair holds a coin's tag and its cell's tag, or kInvalidTag for a coin on no cell. Taken
// after a move, the snapshot on top of the stack is the current position.
void BoardMove::addUndo()
{
    std::vector<_UNDO_INFO_> snapshot;
    snapshot.reserve(m_coins.size());
    for (const pe::RefPtr<RealCoin>& coin : m_coins) {
        const auto* cell = dynamic_cast<const Cell*>(coin->getAttachedCell());
        snapshot.push_back({coin->getTag(), cell ? cell->pe::Node::getTag() : pe::Node::kInvalidTag});
    }
    m_undoStack.push_back(std::move(snapshot));
}

// Notes by number the cells that are empty as the coin is lifted: with a width of 5, the cell at
// (2, 3) is 2 + 3 * 5 = 17. revert_cells uses the number as a child tag, so cell nodes must be
// tagged by the same formula.
void BoardMove::backup_cells()
{
    m_dragBackup.clear();
    for (const CellBase* cell : getCells()) {
        if (!cell->isCoinPlaced())
            m_dragBackup.push_back(cell->x + cell->y * getWidth());
    }
}

void BoardMove::revert_cells()
{
    for (std::int32_t tag : m_dragBackup) {
        auto* cell = dynamic_cast<Cell*>(getChildByTag(tag));
        if (!cell)
            continue;
        auto* powered = dynamic_cast<PowerCoin*>(cell->getPlacedCoin());
        if (!powered)
            continue;
        // That line grew into the coin's cells while it was lifted; whatever
        // it triggered beyond them loses its power too.
        if (RealCoin* master = powered->getMasterCoin()) {
            master->removePoweringCoin(powered);
            // Loops over a copy with its own references, so a change to m_coins during relative()
            // cannot upset the iteration or free a coin.
            const std::vector<pe::RefPtr<RealCoin>> coins = m_coins;
            for (const pe::RefPtr<RealCoin>& coin : coins)
                coin->relative(master);
        }
        powered->setAttachedCell(nullptr);
        cell->setPlacedCoin(static_cast<Coin*>(nullptr));
    }
    m_dragBackup.clear();
}

bool BoardMove::onTouchBegan(pe::Touch* touch)
{
    if (m_returning)
        return false;
    return pickUp(getTouchedCoin(touch), getTouchedCell(touch));
}

bool BoardMove::pickUp(RealCoin* coin, Cell* under)
{
    if (m_returning || m_draggedCoin)
        return false;
    if (!coin) {
        m_draggedCoin = nullptr;
        return false;
    }
    if (m_hintCoin && m_hintCoin != coin) {
        m_draggedCoin = nullptr;
        return false;
    }
    if (m_hintCoin)
        removeChildByTag(m_hintGuideTag);
    // A coin still flying back from an undo lands where the finger is.
    coin->stopActionByTag(kFlightActionTag);
    coin->setAttachedCell(nullptr);
    backup_cells();
    detachedCoin(coin);
    if (under && !under->isCoinPlaced())
        showPreview(m_draggedCoin.get(), under);
    return m_draggedCoin != nullptr;
}

void BoardMove::onTouchMoved(pe::Touch* touch)
{
    dragOver(touchPosition(touch), getTouchedCell(touch));
}

void BoardMove::dragOver(pe::Vec2 position, Cell* cell)
{
    if (!m_draggedCoin)
        return;
    if (m_draggedCoin->getOpacity() != 255)
        m_draggedCoin->runAction(pe::FadeTo::create(0.1f, 255));
    m_draggedCoin->setPosition(position);
    if (cell && isFreeForPreview(cell) && (!m_hintCell || m_hintCell == cell)) {
        showPreview(m_draggedCoin.get(), cell);
        ThemeManager::getInstance()->playSFX("GUIDE_DRAG_SNAP");
        return;
    }
    if (cell && m_previewCoin && m_previewCoin->getGridPos() == cell->getGridPos())
        return;
    setPreviewCoin(nullptr);
    m_draggedCoin->addGuideLine();
}

void BoardMove::onTouchEnded(pe::Touch*)
{
    drop();
}

void BoardMove::drop()
{
    if (!m_draggedCoin) {
        ThemeManager::getInstance()->playSFX("TOUCH_RELEASE");
        return;
    }
    // Once, a second after the drop; arming it again while it waits keeps
    // the earlier wait.
    if (!isScheduled(kCheckCompletedKey)) {
        schedule(
            [this](float) {
                unschedule(kCheckCompletedKey);
                checkLevelSolved();
            },
            kCompletionDelay, kCheckCompletedKey);
    }
    if (!m_previewCoin) {
        rejectDrop();
        return;
    }
    auto* target = dynamic_cast<Cell*>(m_previewCoin->getAttachedCell());
    const pe::Vec2 from = m_draggedCoin->getGridPos();
    if (m_hintCell) {
        removeChildByTag(m_hintTargetTag);
        removeChildByTag(m_hintLinkTag);
    }
    setPreviewCoin(nullptr);
    if (!target) {
        rejectDrop();
        return;
    }
    attachDragCoin(target);
    if (target->getGridPos() == from)
        return;
    addUndo();
    // A new move: what was undone before it can no longer be replayed.
    m_redoStack.clear();
    GameController::getInstance()->getModel().incementMoveCount(true);
    BoardTrace::record(*this, "move");
    nextHint(true);
}

void BoardMove::onTouchCancelled(pe::Touch*)
{
    cancelDrag();
}

void BoardMove::cancelDrag()
{
    if (!m_draggedCoin)
        return;
    setPreviewCoin(nullptr);
    rejectDrop();
}

bool BoardMove::cursorKey(pe::KeyNavigation key)
{
    if (!m_cursor)
        return false;
    switch (key) {
    case pe::KeyNavigation::None:
        return false;
    case pe::KeyNavigation::Back:
        if (!m_keyHolding)
            return false;
        m_keyHolding = false;
        m_touching = false;
        cancelDrag();
        return true;
    case pe::KeyNavigation::Press: {
        if (m_keyHolding) {
            m_keyHolding = false;
            m_touching = false;
            drop();
            return true;
        }
        // As a finger: nothing is picked up while the board is not ready
        // or a rejected coin flies back.
        if (!isReadyToPlay() || m_returning || m_draggedCoin)
            return true;
        Cell* cell = m_cursor->getCell();
        auto* coin = cell ? dynamic_cast<RealCoin*>(cell->getPlacedCoin()) : nullptr;
        // Only what a touch could pick up: a movable coin of the coins list.
        const bool listed = std::any_of(m_coins.begin(), m_coins.end(),
                                        [coin](const pe::RefPtr<RealCoin>& held) { return held.get() == coin; });
        if (!coin || !listed || !coin->isMovable())
            return true;
        if (pickUp(coin, cell)) {
            m_keyHolding = true;
            // A claimed touch in all but name: the board is not ready for
            // another, and the back key cannot open the options meanwhile.
            m_touching = true;
        }
        return true;
    }
    default:
        break;
    }
    if (!m_cursor->step(key))
        return false;
    if (m_keyHolding && m_draggedCoin) {
        Cell* cell = m_cursor->getCell();
        dragOver(cell->getPosition(), cell);
        // As a finger resting on the cell: a preview withdrawn from it can
        // free it, and the next look over it offers it.
        if (!m_previewCoin && isFreeForPreview(cell) && (!m_hintCell || m_hintCell == cell))
            dragOver(cell->getPosition(), cell);
    }
    return true;
}

void BoardMove::rejectDrop()
{
    pe::RefPtr<RealCoin> coin = m_draggedCoin;
    // Moving the finger sets the coin's screen position, not its grid position, which still names
    // the cell it was lifted from.
    Cell* home = getCellFromGrid(coin->getGridPos());
    revert_cells();
    if (!home) {
        m_draggedCoin = nullptr;
        return;
    }
    // The coin goes back to its cell first, which gives the destination, and is then put where the
    // finger left it so that the flight can be seen.
    const pe::Vec2 flightStart = coin->getPosition();
    attachDragCoin(home);
    // Lines the lift had let grow are gone again; what they had triggered
    // was released with them, and the coins on the board power again.
    repowerCoins();
    const pe::Vec2 destination = coin->getPosition();
    coin->setPosition(flightStart);
    // Until the flight ends, no coin can be lifted and undo does nothing. A hint guide taken away
    // when the coin was lifted is shown again at the end.
    m_returning = true;
    ThemeManager::getInstance()->playSFX("COIN_REJECTIION");
    pe::Action* flight = pe::Sequence::create(
        {pe::ActionEase::createBounceOut(pe::MoveTo::create(kReturnSeconds, destination)), pe::CallFunc::create([this] {
             if (m_hintCell && m_hintCoin)
                 showHintGuide(m_hintCell, m_hintCoin);
             m_returning = false;
             BoardTrace::record(*this, "reject");
         })});
    flight->setTag(kFlightActionTag);
    coin->runAction(flight);
}

// The starting snapshot is counted, so two moves give 3. A board that is not ready answers 1,
// which undo() and the autoplay read as nothing to take back.
int BoardMove::undoStepNums()
{
    return isReadyToPlay() ? static_cast<int>(m_undoStack.size()) : 1;
}

int BoardMove::redoStepNums()
{
    if (!isReadyToPlay() || m_redoStack.empty() || !hintAllowsRedo())
        return 0;
    return static_cast<int>(m_redoStack.size());
}

bool BoardMove::hintAllowsRedo() const
{
    if (!m_hintCoin && !m_hintCell)
        return true;
    const std::vector<_UNDO_INFO_>& next = m_redoStack.back();
    const std::vector<_UNDO_INFO_>& now = m_undoStack.back();
    for (const _UNDO_INFO_& entry : next) {
        const auto standing =
            std::find_if(now.begin(), now.end(), [&](const _UNDO_INFO_& at) { return at.coinTag == entry.coinTag; });
        if (standing != now.end() && standing->cellTag == entry.cellTag)
            continue;
        // The coin this move carried.
        if (m_hintCoin && m_hintCoin->getTag() != entry.coinTag)
            return false;
        if (m_hintCell && m_hintCell->pe::Node::getTag() != entry.cellTag)
            return false;
    }
    return true;
}

bool BoardMove::isRestoring() const
{
    return getActionByTag(kUndoActionTag) != nullptr || isScheduled(kWaitForPoweringKey);
}

void BoardMove::undo()
{
    // While a coin is held or flies back it stands on no cell of any
    // snapshot; while an earlier undo or redo still counts, a second one
    // would be counted with it.
    if (undoStepNums() == 1 || m_draggedCoin || m_returning || isRestoring())
        return;
    m_redoStack.push_back(std::move(m_undoStack.back()));
    m_undoStack.pop_back();
    restoreSnapshot(m_undoStack.back());
    powerAfterRestore([this] {
        undoProcessing();
        nextHint(false);
    });
}

void BoardMove::redo()
{
    if (redoStepNums() == 0 || m_draggedCoin || m_returning || isRestoring())
        return;
    m_undoStack.push_back(std::move(m_redoStack.back()));
    m_redoStack.pop_back();
    restoreSnapshot(m_undoStack.back());
    powerAfterRestore([this] {
        redoProcessing();
        nextHint(true);
    });
}

void BoardMove::restoreSnapshot(const std::vector<_UNDO_INFO_>& snapshot)
{
    m_coins.clear();
    std::vector<std::pair<pe::RefPtr<RealCoin>, Cell*>> placed;
    for (const _UNDO_INFO_& entry : snapshot) {
        auto* coin = dynamic_cast<RealCoin*>(getChildByTag(entry.coinTag));
        auto* cell = dynamic_cast<Cell*>(getChildByTag(entry.cellTag));
        if (!coin || !cell)
            continue;
        // Every force-turn coin is re-triggered from the restored position,
        // so none keeps power from the move it leaves.
        if (auto* forceTurn = dynamic_cast<ForceTurnCoin*>(coin))
            forceTurn->release();
        coin->setAttachedCell(nullptr);
        placed.emplace_back(coin, cell);
    }
    // All coins leave first, then all land: a coin moving into a cell that
    // another coin is leaving must find it free. Each stands on its cell at
    // once and flies there on screen, so a touch never finds a coin between
    // cells.
    for (const auto& [coin, cell] : placed) {
        const pe::Vec2 flightStart = coin->getPosition();
        cell->setPlacedCoin(coin.get());
        const pe::Vec2 landing = coin->getPosition();
        coin->setPosition(flightStart);
        pe::Action* flight = pe::MoveTo::create(kUndoMoveSeconds, landing);
        flight->setTag(kFlightActionTag);
        coin->runAction(flight);
        m_coins.push_back(coin);
    }
}

void BoardMove::powerAfterRestore(std::function<void()> settle)
{
    pe::Action* powering =
        pe::Sequence::create({pe::DelayTime::create(kUndoPowerDelay), pe::CallFunc::create([this, settle] {
                                  repowerCoins();
                                  settle();
                              })});
    powering->setTag(kUndoActionTag);
    runAction(powering);
}

void BoardMove::undoProcessing()
{
    settleRestore(false);
}

void BoardMove::redoProcessing()
{
    settleRestore(true);
}

void BoardMove::settleRestore(bool forward)
{
    for (const pe::RefPtr<RealCoin>& coin : m_coins) {
        if (!coin->isPoweringCompeleted()) {
            if (!isScheduled(kWaitForPoweringKey))
                schedule([this, forward](float) { settleRestore(forward); }, kUndoPollInterval, kWaitForPoweringKey);
            return;
        }
    }
    if (isScheduled(kWaitForPoweringKey))
        unschedule(kWaitForPoweringKey);
    GameController::getInstance()->getModel().incementMoveCount(forward);
    BoardTrace::record(*this, forward ? "redo" : "undo");
}

pe::Node* BoardMove::createStar() const
{
    if (pe::SpriteFrameCache::getInstance().hasSpriteFrame(kStarFrame)) {
        if (pe::Sprite* star = pe::Sprite::createWithSpriteFrameName(kStarFrame))
            return star;
    }
    std::vector<pe::Vec2> points;
    // Ten corners 36 degrees apart, outer and inner in turn, starting at the top. Corner 0 is at
    // (14, 28): the centre sits at (14, 14), so the star fits its 28 x 28 box and spins about its
    // middle.
    for (int i = 0; i < 10; ++i) {
        const float radius = (i % 2 == 0) ? kStarOuterRadius : kStarInnerRadius;
        const float angle = std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        points.push_back({kStarOuterRadius + radius * std::cos(angle), kStarOuterRadius + radius * std::sin(angle)});
    }
    pe::DrawNode* star = pe::DrawNode::create(2.0f);
    star->drawSolidPoly(points.data(), points.size(), kStarColor);
    star->setContentSize({kStarOuterRadius * 2.0f, kStarOuterRadius * 2.0f});
    star->setAnchorPoint({0.5f, 0.5f});
    return star;
}

void BoardMove::completed()
{
    ThemeManager::getInstance()->playSFX("FII_ALL_HOLE");
    for (CellBase* cell : getCells()) {
        auto* coin = dynamic_cast<Coin*>(cell->getPlacedCoin());
        if (!coin)
            continue;
        coin->removeArrow();
        pe::Node* star = createStar();
        const pe::Size size = coin->getContentSize();
        star->setPosition(size.width / 2.0f, size.height / 2.0f);
        coin->addChild(star);
        star->runAction(pe::RotateBy::create(kStarSpinSeconds, pe::Vec3{0.0f, 360.0f, 0.0f}));
    }
    // The stars stay for kSolvedDelay before the controller is told. checkLevelSolved clears the
    // ready state right after this method returns, so a further check in the meantime stops at
    // once.
    runAction(pe::Sequence::create({pe::DelayTime::create(kSolvedDelay), pe::CallFunc::create([this] {
                                        BoardTrace::record(*this, "solved");
                                        GameController::getInstance()->levelSolved();
                                    })}));
}

void BoardMove::destroy()
{
    removeCells();
}

void BoardMove::removeCells()
{
    abandonPendingWork();
    // The board is on its way out: no cursor is left on it.
    if (m_cursor) {
        m_cursor->removeFromParent();
        m_cursor = nullptr;
    }
    std::vector<CellBase*>& cells = getCells();
    if (cells.empty())
        return;
    const float total = m_animationTimeBase * kExitShare;
    const float step = total / static_cast<float>(cells.size());
    const float width = pe::Director::getInstance()->getVisibleSize().width;
    const int columns = getWidth();
    const int middle = (columns + 1) / 2 - 1;
    while (!cells.empty()) {
        auto* cell = dynamic_cast<Cell*>(cells.back());
        cells.pop_back();
        if (!cell)
            continue;
        if (auto* coin = dynamic_cast<Coin*>(cell->getPlacedCoin())) {
            bool right = cell->x * 2 >= columns;
            if (columns % 2 == 1 && cell->x == middle)
                right = (lrand48() % kMiddleColumnOdds) < kMiddleColumnRight;
            coin->runAction(
                pe::Sequence::create({pe::MoveBy::create(ReducedMotion::cap(total), {right ? width : -width, 0.0f}),
                                      pe::CallFunc::createWithNode([](pe::Node* node) { node->removeFromParent(); })}));
            coin->runAction(
                pe::RepeatForever::create(pe::RotateBy::create(kExitSpinSeconds, pe::Vec3{0.0f, 360.0f, 0.0f})));
            coin->setTag(pe::Node::kInvalidTag);
        }
        cell->runAction(
            pe::Sequence::create({pe::DelayTime::create(0.0f), pe::ScaleTo::create(step, 0.0f),
                                  pe::CallFunc::createWithNode([](pe::Node* node) { node->removeFromParent(); })}));
    }
    m_coins.clear();
}
