#include "game/drive/GameAutoplay.h"

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardMove.h"
#include "game/control/GameController.h"
#include "game/game/Game.h"
#include "game/game/GameWinDialog_impl.h"
#include "game/game/Game_Base.h"
#include "game/ui/ButtonControl.h"

namespace {

// The one touch the autoplay uses.
constexpr int kTouchID = 1;

} // namespace

GameAutoplay::GameAutoplay(BoardAutoplay::Mode mode, int steps) : m_board(mode, steps)
{
}

GameAutoplay::~GameAutoplay() = default;

pe::Scene* GameAutoplay::createSceneFromOptions()
{
    const pe::Application* application = pe::Application::getInstance();
    if (!application)
        return nullptr;
    const pe::RunOptions& options = application->getOptions();
    if (!GameController::getInstance()->selectRequestedLevel(options.level))
        return nullptr;
    pe::Scene* scene = Game::createScene();
    if (!scene)
        return nullptr;
    if (const auto mode = BoardAutoplay::modeFromName(options.autoplay)) {
        if (GameAutoplay* autoplay = create(*mode, options.autoplaySteps))
            scene->addChild(autoplay);
    }
    return scene;
}

GameAutoplay* GameAutoplay::create(BoardAutoplay::Mode mode, int steps)
{
    return pe::makeAutoreleased(new GameAutoplay(mode, steps), &GameAutoplay::init);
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
    if (m_pressing) {
        events.dispatchTouchEnded(kTouchID, m_pressAt);
        m_pressing = false;
        return;
    }
    if (pe::Node* result = layer->getChildByTag(Game_Base::kResultDialogTag)) {
        answerResult(result);
        return;
    }
    // Another dialog (none is opened by the autoplay) waits for the player.
    if (layer->getChildByTag(Game_Base::kOptionDialogTag))
        return;

    auto* board = dynamic_cast<BoardMove*>(layer->getBoard());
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
    if (!m_board.isFinished() || !idle)
        return;
    GameController* controller = GameController::getInstance();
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
    if (!result || !result->isSettled())
        return;
    pe::Node* panel = result->getPanel();
    auto* next = panel ? dynamic_cast<ButtonControl*>(panel->getChildByName("NextButton")) : nullptr;
    if (!next || !next->isVisible()) {
        quit();
        return;
    }
    const pe::Size size = next->getContentSize();
    m_pressAt = next->convertToWorldSpace({size.width / 2, size.height / 2});
    pe::Director::getInstance()->getEventDispatcher().dispatchTouchBegan(kTouchID, m_pressAt);
    m_pressing = true;
}

void GameAutoplay::fail()
{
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
