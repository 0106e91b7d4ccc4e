/*
 * Plays levels unattended by taking at most one kind of step per frame. A touch or key begun in
 * one frame is released in the next, before anything else is considered; then an open result
 * dialog is answered, and otherwise the board's own autoplay moves on. The play scene's layer and
 * its board are looked up afresh each frame, so a change of level is noticed by comparing boards.
 * The run ends through the application, with success or failure.
 */
#include "game/drive/GameAutoplay.h"

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardMove.h"
#include "game/control/GameController.h"
#include "game/drive/LevelCodeLaunch.h"
#include "game/game/Game.h"
#include "game/game/GameWinDialog_impl.h"
#include "game/game/Game_Base.h"
#include "game/ui/ButtonControl.h"

namespace {

// The one touch the autoplay uses.
constexpr int kTouchID = 1;

} // namespace

GameAutoplay::GameAutoplay(BoardAutoplay::Mode mode, int steps, BoardAutoplay::Input input)
    : m_board(mode, steps, input)
{
}

GameAutoplay::~GameAutoplay() = default;

pe::Scene* GameAutoplay::createSceneFromOptions()
{
    const pe::Application* application = pe::Application::getInstance();
    if (!application)
        return nullptr;
    const pe::RunOptions& options = application->getOptions();
    // A level code takes precedence over a level number. Either way the level must be selected
    // before Game::createScene, which is not told the level.
    const bool selected = options.levelCode.empty() ? GameController::getInstance()->selectRequestedLevel(options.level)
                                                    : LevelCodeLaunch::select(options.levelCode);
    if (!selected)
        return nullptr;
    pe::Scene* scene = Game::createScene();
    if (!scene)
        return nullptr;
    // Without a known autoplay mode the scene is returned for a person to play; an unknown input
    // name falls back to touch.
    if (const auto mode = BoardAutoplay::modeFromName(options.autoplay)) {
        const BoardAutoplay::Input input =
            BoardAutoplay::inputFromName(options.autoplayWith).value_or(BoardAutoplay::Input::Touch);
        // Added to the scene itself, since game() searches the children of this node's parent for
        // the layer.
        if (GameAutoplay* autoplay = create(*mode, options.autoplaySteps, input))
            scene->addChild(autoplay);
    }
    return scene;
}

GameAutoplay* GameAutoplay::create(BoardAutoplay::Mode mode, int steps, BoardAutoplay::Input input)
{
    return pe::makeAutoreleased(new GameAutoplay(mode, steps, input), &GameAutoplay::init);
}

void GameAutoplay::onEnter()
{
    pe::Node::onEnter();
    scheduleUpdate();
}

void GameAutoplay::onExit()
{
    unscheduleUpdate();
    pe::Node::onExit();
}

Game_Base* GameAutoplay::game() const
{
    pe::Node* scene = getParent();
    if (!scene)
        return nullptr;
    for (pe::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<Game_Base*>(child))
            return layer;
    return nullptr;
}

void GameAutoplay::update(float)
{
    Game_Base* layer = game();
    if (!layer)
        return;
    pe::EventDispatcher& events = pe::Director::getInstance()->getEventDispatcher();
    // Returning after the release keeps press and release in separate frames, and stops
    // answerResult from pressing again in the same one.
    if (m_pressing) {
        events.dispatchTouchEnded(kTouchID, m_pressAt);
        m_pressing = false;
        return;
    }
    if (m_keyDown != pe::KeyCode::None) {
        events.dispatchKeyReleased(m_keyDown);
        m_keyDown = pe::KeyCode::None;
        return;
    }
    if (pe::Node* result = layer->getChildByTag(Game_Base::kResultDialogTag)) {
        answerResult(result);
        return;
    }
    // Another dialog (none is opened by the autoplay) waits for the player.
    if (layer->getChildByTag(Game_Base::kOptionDialogTag))
        return;

    // Reached only when no dialog is open, so the next result dialog starts with its full
    // allowance of keys.
    m_resultKeys = 0;
    auto* board = dynamic_cast<BoardMove*>(layer->getBoard());
    // m_playing holds a reference to the old board, so its memory cannot be reused for a new board
    // at the same address, and comparing pointers is enough to tell them apart.
    if (board != m_playing.get()) {
        m_playing = board;
        m_changing = false;
        if (board)
            m_board.setBoard(board);
    }
    if (!board || m_changing)
        return;
    m_board.update();
    // Random play goes on after its actions; hint play waits for the solved
    // event, unless its steps ran out without solving the level.
    const bool idle = board->isReady() && board->getNumberOfRunningActions() == 0
                      && !board->isScheduled(BoardMove::kCheckCompletedKey)
                      && !board->isScheduled(BoardMove::kWaitForPoweringKey);
    // Being finished only means the autoplay has no more moves. Animations or a pending completion
    // check may still bring the result dialog, so the level is not judged until the board is idle.
    if (!m_board.isFinished() || !idle)
        return;
    GameController* controller = GameController::getInstance();
    // Stays set until a different board appears, so later frames do not ask for the level change
    // again.
    m_changing = true;
    // Hints that leave their level unsolved are a failed run, whatever
    // follows.
    if (m_board.getMode() == BoardAutoplay::Mode::Hints) {
        pe::notice("the hints of level %d did not solve it", controller->getLevelIndex());
        fail();
        return;
    }
    if (controller->isLastLevel())
        quit();
    else
        controller->nextLevel(true);
}

void GameAutoplay::answerResult(pe::Node* dialog)
{
    auto* result = dynamic_cast<GameWinDialog_impl*>(dialog);
    // An unsettled dialog is simply tried again next frame.
    if (!result || !result->isSettled())
        return;
    pe::Node* panel = result->getPanel();
    auto* next = panel ? dynamic_cast<ButtonControl*>(panel->getChildByName("NextButton")) : nullptr;
    if (!next || !next->isVisible()) {
        quit();
        return;
    }
    if (m_board.getInput() != BoardAutoplay::Input::Touch) {
        // As a player at the keys: the focus goes right until it is on the
        // next button, which is then pressed.
        constexpr int kMostKeys = 8;
        const bool onNext = result->getKeyFocus().getFocused() == next;
        // Only keys sent while the focus is elsewhere count. Eight moves to the right are sent; if
        // the focus is still not there when a ninth is due, the run ends instead of looping
        // forever.
        if (!onNext && ++m_resultKeys > kMostKeys) {
            pe::log("Error: the keys did not reach the result dialog's next button");
            quit();
            return;
        }
        // Remembering the key makes the next update release it before the focus is looked at
        // again, so each move takes two frames.
        m_keyDown = m_board.keyFor(onNext ? pe::KeyNavigation::Press : pe::KeyNavigation::Right);
        pe::Director::getInstance()->getEventDispatcher().dispatchKeyPressed(m_keyDown);
        return;
    }
    const pe::Size size = next->getContentSize();
    // The button's centre in world coordinates, kept so that the release lands on the same point
    // as the press.
    m_pressAt = next->convertToWorldSpace({size.width / 2, size.height / 2});
    pe::Director::getInstance()->getEventDispatcher().dispatchTouchBegan(kTouchID, m_pressAt);
    m_pressing = true;
}

void GameAutoplay::fail()
{
    // Stops the stepping first, so that no further update acts while the application is ending.
    unscheduleUpdate();
    if (pe::Application* application = pe::Application::getInstance())
        application->quitWithFailure();
}

void GameAutoplay::quit()
{
    unscheduleUpdate();
    if (pe::Application* application = pe::Application::getInstance())
        application->quit();
}
