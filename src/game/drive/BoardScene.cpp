/*
 * Shows the controller's current level as a board fitted to the screen and, when asked, lets
 * autoplay work through the levels. showLevel() builds each board and hands it to autoplay,
 * update() feeds the input, and the controller's events bring restarts, solved levels and level
 * changes back through onEvent(). m_changingLevel is raised when a level ends and lowered once the
 * next board stands; in between, autoplay sends nothing and no second change can start.
 */
#include "game/drive/BoardScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/nodes/TransitionFlipX.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "game/board/BoardMove.h"
#include "game/control/GameController.h"
#include "game/menus/MainMenu.h"
#include "game/ui/KeyboardLayer.h"

#include <algorithm>

namespace {

// The board scene's back key: to the main menu, as on every screen. (The
// keys of autoplay reach only the play scene, never this one.)
class MenuOnBack : public KeyboardLayer {
public:
    static MenuOnBack* create() { return pe::makeAutoreleased(new MenuOnBack(), &MenuOnBack::init); }

    void onKeyBackClicked() override
    {
        // A second back press during the turn would otherwise build another menu and replace the
        // scene again.
        if (m_leaving)
            return;
        m_leaving = true;
        if (pe::Scene* menu = MainMenu::createScene(false))
            pe::Director::getInstance()->replaceScene(pe::TransitionFlipX::create(BoardScene::kLeaveSeconds, menu));
    }

private:
    bool m_leaving = false;
};

} // namespace

BoardScene* BoardScene::create(std::optional<BoardAutoplay::Mode> autoplay, int autoplaySteps)
{
    auto* scene = pe::makeAutoreleased(new BoardScene(), &BoardScene::init);
    if (!scene)
        return nullptr;
    scene->setName(kSceneName);
    if (MenuOnBack* back = MenuOnBack::create())
        scene->addChild(back);
    // Must exist before showLevel(), which gives it the board to play.
    if (autoplay)
        scene->m_autoplay = std::make_unique<BoardAutoplay>(*autoplay, autoplaySteps);
    if (!scene->showLevel())
        return nullptr;
    return scene;
}

pe::Scene* BoardScene::createFromOptions()
{
    const pe::Application* application = pe::Application::getInstance();
    if (!application)
        return nullptr;
    const pe::RunOptions& options = application->getOptions();
    // The level is selected first because create() builds whatever level the controller holds.
    if (!GameController::getInstance()->selectRequestedLevel(options.level))
        return nullptr;
    return create(BoardAutoplay::modeFromName(options.autoplay), options.autoplaySteps);
}

BoardScene::~BoardScene()
{
    GameController* controller = GameController::getInstance();
    // Another scene may have registered itself since; its registration must stay.
    if (controller->getGame() == this)
        controller->setGame(nullptr);
}

bool BoardScene::showLevel()
{
    GameController* controller = GameController::getInstance();
    // The cast gives null both when no board was made and when it is of another kind. The old
    // board is removed only after this test, so a failure leaves it in place.
    pe::RefPtr<BoardMove> board = dynamic_cast<BoardMove*>(Board::createBoard(*controller));
    if (!board) {
        pe::log("Error: level %d cannot be laid out as a board", controller->getLevelIndex());
        return false;
    }
    if (m_board)
        m_board->removeFromParent();
    m_board = board;
    const pe::Size win = pe::Director::getInstance()->getVisibleSize();
    const pe::Size size = board->getContentSize();
    // The tighter of width and height wins. A 400 x 400 board in a 320 x 480 view gets min(0.8,
    // 1.08) = 0.8. The floor of 1 avoids dividing by a zero size.
    const float scale =
        std::min(win.width / std::max(size.width, 1.0f), win.height * kHeightShare / std::max(size.height, 1.0f));
    board->setScale(scale);
    board->setAnchorPoint({0.5f, 0.5f});
    const pe::Vec2 origin = pe::Director::getInstance()->getVisibleOrigin();
    board->setPosition(origin.x + win.width / 2.0f, origin.y + win.height / 2.0f);
    addChild(board.get());
    // The board alone restarts once its cells are in.
    const float popIn = Board_prototype::cellsInPlaceAfter(board->getCells().size());
    // Run on the board itself, so it counts among the board's running actions and autoplay holds
    // back until the restart has happened.
    board->runAction(pe::Sequence::create(
        {pe::DelayTime::create(popIn),
         pe::CallFunc::createWithNode([](pe::Node* node) { static_cast<BoardMove*>(node)->restart(); })}));
    if (m_autoplay)
        m_autoplay->setBoard(board.get());
    return true;
}

void BoardScene::onEnter()
{
    pe::Scene::onEnter();
    GameController::getInstance()->setGame(this);
    if (m_autoplay)
        scheduleUpdate();
}

void BoardScene::onExit()
{
    unscheduleUpdate();
    pe::Scene::onExit();
}

void BoardScene::update(float)
{
    if (!m_autoplay || m_changingLevel)
        return;
    m_autoplay->update();
    // Random play goes on after its actions; hint play waits for the solved
    // event, unless its steps ran out without solving.
    if (m_autoplay->isFinished() && m_board && m_board->isReady() && m_board->getNumberOfRunningActions() == 0
        && !m_board->isScheduled(BoardMove::kCheckCompletedKey)
        && !m_board->isScheduled(BoardMove::kWaitForPoweringKey)) {
        if (m_autoplay->getMode() == BoardAutoplay::Mode::Hints) {
            pe::notice("the hints of level %d did not solve it", GameController::getInstance()->getLevelIndex());
            // Makes later updates return early, so the notice and the quit happen once.
            m_changingLevel = true;
            if (pe::Application* application = pe::Application::getInstance())
                application->quitWithFailure();
            return;
        }
        goToNextLevel();
    }
}

void BoardScene::goToNextLevel()
{
    // Both the solved event and the end of random play lead here, possibly for the same level.
    if (m_changingLevel)
        return;
    GameController* controller = GameController::getInstance();
    if (controller->isLastLevel()) {
        m_changingLevel = true;
        if (pe::Application* application = pe::Application::getInstance())
            application->quit();
        return;
    }
    m_changingLevel = true;
    controller->nextLevel(true);
}

void BoardScene::onEvent(_GAME_EVENTS_ event)
{
    switch (event) {
    case GAME_EVENT_RESTART_LEVEL:
        if (m_board)
            m_board->restart();
        break;
    case GAME_EVENT_LEVEL_SOLVED:
        if (m_autoplay)
            runAction(pe::Sequence::create(
                {pe::DelayTime::create(kResultDelay), pe::CallFunc::create([this] { goToNextLevel(); })}));
        break;
    case GAME_EVENT_LEVEL_CHANGED:
        if (m_board) {
            // The old board is taken down first, and the new one is built after half its animation
            // time base: a base of 1 s gives a wait of 0.5 s.
            m_board->destroy();
            const float wait = m_board->getAnimationTimeBase() / 2.0f;
            runAction(pe::Sequence::create({pe::DelayTime::create(wait), pe::CallFunc::create([this] {
                                                GameController::getInstance()->setLevelIndex(
                                                    GameController::getInstance()->getLevelIndex());
                                                if (!showLevel() && pe::Application::getInstance())
                                                    pe::Application::getInstance()->quit();
                                                // Lowered only after showLevel() has reset autoplay.
                                                // Earlier, update() would still see the finished
                                                // board and skip a level.
                                                m_changingLevel = false;
                                            })}));
        }
        break;
    case GAME_EVENT_REFRESH:
        break;
    }
}
