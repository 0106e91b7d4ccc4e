/*
 * Adds undo, redo and a move counter to the base play scene. A press on undo or redo goes to the
 * board and disables the buttons; refresh enables them again, brings the counter up to date and
 * greys undo or redo when the board has no step for it. The two buttons are looked up by tag at
 * each use, so a missing one is skipped.
 */
#include "game/game/GameMove.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/nodes/Label.h"
#include "game/board/Board.h"
#include "game/control/GameController.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/ComponentBuilders.h"
#include "game/ui/NodeDescriptions.h"

namespace {

constexpr int kCounterZ = 2;
constexpr int kUndoZ = 3;
constexpr int kRedoZ = 3;

// The counter's turn about the horizontal axis, seconds.
constexpr float kTurnOutTime = 0.2f;
constexpr float kTurnInTime = 0.1f;
// Wait before the counter is looked at again while its label still turns.
constexpr float kPollInterval = 0.3f;
const char* const kMoveCountTimerKey = "WaitForAnotherMoveCountAction";

// Undo is offered once a move can be taken back (the start is one snapshot).
constexpr int kMinUndoSteps = 2;

} // namespace

GameMove* GameMove::create()
{
    return pe::makeAutoreleased(new GameMove(), &GameMove::init);
}

void GameMove::onEnter()
{
    // The keyboard layer's entry runs beginning (the level title).
    Game_Base::onEnter();
    AnalyticsManager::getInstance()->logScreen("Game Main");
}

void GameMove::setupButtons()
{
    Game_Base::setupButtons();
    auto* undo = dynamic_cast<ButtonControl*>(
        StageUtils::createButtonFromDict(ThemeManager::getInstance()->getDict("Game:Buttons", "Undo"), nullptr));
    if (!undo)
        return;
    undo->setCallback([this](pe::Node*) {
        ThemeManager::getInstance()->playSFX("BTN_TOUCH");
        if (Board* board = getBoard())
            board->undo();
        // Until the board reports the undo counted back through a refresh.
        enableButtons(false);
    });
    // Stays off until a refresh finds a move to take back.
    undo->setDisabled(true);
    addChild(undo, kUndoZ, kUndoButtonTag);

    auto* redo = dynamic_cast<ButtonControl*>(
        StageUtils::createButtonFromDict(ThemeManager::getInstance()->getDict("Game:Buttons", "Redo"), nullptr));
    if (!redo)
        return;
    redo->setCallback([this](pe::Node*) {
        ThemeManager::getInstance()->playSFX("BTN_TOUCH");
        if (Board* board = getBoard())
            board->redo();
        // Until the board reports the move counted again through a refresh.
        enableButtons(false);
    });
    redo->setDisabled(true);
    addChild(redo, kRedoZ, kRedoButtonTag);
}

void GameMove::setupLabels()
{
    pe::Node* counter =
        StageUtils::createNodeFromDict(ThemeManager::getInstance()->getDict("Game", "MoveCount"), nullptr);
    if (!counter)
        return;
    addChild(counter, kCounterZ, kMoveCounterTag);
    // Null when the theme's counter has no such label; movecountUpdate then does nothing.
    m_moveCountLabel = dynamic_cast<pe::Label*>(counter->getChildByName("MoveLabel"));
    // The count shows from the start; later changes turn in.
    if (m_moveCountLabel)
        m_moveCountLabel->setString(GameController::getInstance()->getModel().getMoveCountText());
}

// Enabling turns on undo and redo whatever the board's history holds, so refresh has to narrow
// them down afterwards.
void GameMove::enableButtons(bool enabled)
{
    Game_Base::enableButtons(enabled);
    for (int tag : {kUndoButtonTag, kRedoButtonTag})
        if (auto* button = dynamic_cast<ButtonControl*>(getChildByTag(tag)))
            button->setDisabled(!enabled);
}

void GameMove::refresh()
{
    Game_Base::refresh();
    movecountUpdate();
    enableButtons(true);
    if (auto* undo = dynamic_cast<ButtonControl*>(getChildByTag(kUndoButtonTag))) {
        Board* board = getBoard();
        // With 1 snapshot only the start exists and undo is off; after the first move there are 2
        // and it is on.
        undo->setDisabled(!board || board->undoStepNums() < kMinUndoSteps);
    }
    // Greyed while nothing undone can be replayed.
    if (auto* redo = dynamic_cast<ButtonControl*>(getChildByTag(kRedoButtonTag))) {
        Board* board = getBoard();
        redo->setDisabled(!board || board->redoStepNums() == 0);
    }
}

void GameMove::movecountUpdate()
{
    if (!m_moveCountLabel)
        return;
    // Mid-turn the label may still show the old text, so comparing now could start a second turn
    // on top of the first. The later call reads the count afresh, so several quick moves can end
    // in a single turn.
    if (m_moveCountLabel->getNumberOfRunningActions() > 0) {
        schedule([this](float) { movecountUpdate(); }, kPollInterval, kMoveCountTimerKey);
        return;
    }
    const std::string text = GameController::getInstance()->getModel().getMoveCountText();
    // A refresh that leaves the count unchanged starts no turn.
    if (text == m_moveCountLabel->getString())
        return;
    // The text changes at 90 degrees, when the label is edge-on and the swap is not seen; the
    // second turn brings it back to its first angle. The lambda holds its own copy of the text
    // because it runs after this function has returned.
    m_moveCountLabel->runAction(pe::Sequence::create({
        pe::RotateBy::create(kTurnOutTime, pe::Vec3{90.0f, 0.0f, 0.0f}),
        pe::CallFunc::createWithNode([text](pe::Node* node) { static_cast<pe::Label*>(node)->setString(text); }),
        pe::RotateBy::create(kTurnInTime, pe::Vec3{-90.0f, 0.0f, 0.0f}),
    }));
}
