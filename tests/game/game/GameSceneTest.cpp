// The play scene's build, its events and its controls (scene base and move scene).
#include "PlaySceneTestFixture.h"

#include "game/game/GameMove.h"
#include "game/ui/Letters.h"
#include "game/ui/ToggleButton.h"

using pe::test::PlaySceneTest;

namespace {

// Checks how the play scene is built, how it gets from the title to a ready board, and how it
// reacts to events, dialogs, level changes and being replaced. Some tests only create the scene
// and inspect it without running a frame, while others run it and step the time to catch a state
// between two stages. The level index lives in the shared GameController and is set before the
// scene is created, because the scene builds its board for that level.
class GameSceneTest : public PlaySceneTest {};

TEST_F(GameSceneTest, BuildsItsChildrenByTagAndStartsWithEverythingOff)
{
    GameController::getInstance()->setLevelIndex(1);
    // The scene is never handed to the director here, so the RefPtr is what keeps it alive, and
    // the controls are still as the build left them.
    pe::RefPtr<pe::Scene> scene = Game::createScene();
    ASSERT_TRUE(scene);
    auto* layer = dynamic_cast<GameMove*>(scene->getChildren().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(GameController::getInstance()->getGame(), layer) << "registered with the controller";

    struct Expected {
        int tag;
        int z;
    };
    // The order on screen: field and board at the bottom, the move counter above them, the buttons
    // on top.
    for (const Expected& e : {Expected{Game_Base::kPlayFieldTag, 0}, Expected{Game_Base::kBoardTag, 0},
                              Expected{Game_Base::kOptionButtonTag, 3}, Expected{Game_Base::kResetButtonTag, 3},
                              Expected{Game_Base::kHintButtonTag, 3}, Expected{Game_Base::kUndoButtonTag, 3},
                              Expected{Game_Base::kMoveCounterTag, 2}}) {
        pe::Node* node = layer->getChildByTag(e.tag);
        ASSERT_NE(node, nullptr) << "tag " << e.tag;
        EXPECT_EQ(node->getLocalZOrder(), e.z) << "tag " << e.tag;
    }
    for (int tag : {Game_Base::kOptionButtonTag, Game_Base::kResetButtonTag, Game_Base::kUndoButtonTag})
        EXPECT_TRUE(dynamic_cast<ButtonControl*>(layer->getChildByTag(tag))->isDisabled()) << "tag " << tag;
    // Unlike the three buttons above, which are visible but disabled, the hint toggle starts
    // hidden.
    EXPECT_FALSE(layer->getChildByTag(Game_Base::kHintButtonTag)->isVisible());
    EXPECT_EQ(layer->getBoard(), layer->getChildByTag(Game_Base::kBoardTag));

    // The play rectangle is the play field centred in the visible area.
    const pe::Size field = layer->getChildByTag(Game_Base::kPlayFieldTag)->getContentSize();
    const pe::Rect play = layer->getPlayRect();
    EXPECT_EQ(play.size, field);
    // The visible area is 320 x 480, so a field 300 wide would start at x = 10.
    EXPECT_FLOAT_EQ(play.origin.x, (320.0f - field.width) / 2);
    EXPECT_FLOAT_EQ(play.origin.y, (480.0f - field.height) / 2);
}

TEST_F(GameSceneTest, TheLargestBoardIsScaledIntoThePlayRectangleAndCentred)
{
    // The last shipped level is the largest (10 x 12).
    GameController::getInstance()->setLevelIndex(220);
    pe::RefPtr<pe::Scene> scene = Game::createScene();
    auto* layer = dynamic_cast<Game_Base*>(scene->getChildren().front());
    Board* big = layer->getBoard();
    ASSERT_NE(big, nullptr);
    const pe::Rect play = layer->getPlayRect();
    // The board keeps a margin of 10 in width and 20 in height in all; these numbers must agree
    // with the ones the layer uses.
    const pe::Size room{play.size.width - 10, play.size.height - 20};
    const pe::Size size = big->getContentSize();
    // The tighter direction decides, and 1 is the ceiling, so boards are shrunk but never
    // enlarged. With a room 300 wide, a board 600 wide would get at most 0.5.
    const float expected = std::min({1.0f, room.width / size.width, room.height / size.height});
    EXPECT_FLOAT_EQ(big->getScale(), expected);
    // The 0.01 allows for float rounding when the scaled size just fills the room.
    EXPECT_LE(size.width * big->getScale(), room.width + 0.01f);
    EXPECT_LE(size.height * big->getScale(), room.height + 0.01f);
    EXPECT_EQ(big->getPosition(),
              (pe::Vec2{play.origin.x + play.size.width / 2, play.origin.y + play.size.height / 2}));

    // A small board keeps its own size.
    Board* small = Board::create();
    // The size has to be set before setBoard(), which works out the scale from it.
    small->setContentSize({200, 200});
    layer->setBoard(small);
    EXPECT_FLOAT_EQ(small->getScale(), 1.0f);
    EXPECT_EQ(layer->getBoard(), small);
    EXPECT_EQ(layer->getChildByTag(Game_Base::kBoardTag), small) << "the old board is gone";
    // A null board changes nothing.
    layer->setBoard(nullptr);
    EXPECT_EQ(layer->getBoard(), small);
}

TEST_F(GameSceneTest, TheTitleFliesInShrinksToItsPlaceAndThenTheBoardGetsReady)
{
    GameController::getInstance()->setLevelIndex(1);
    // Run directly instead of through startLevel(), so that the stages before the board is ready
    // can be watched.
    director->runWithScene(Game::createScene());
    step(2.0f / kFramesPerSecond);
    auto* big = dynamic_cast<Letters*>(child(Game_Base::kLevelTitleTag));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getText(), "Level 1");
    EXPECT_FALSE(board()->isReady());

    step(1.7f);
    // The small title is found under the same tag as the big one.
    auto* small = dynamic_cast<Letters*>(child(Game_Base::kLevelTitleTag));
    ASSERT_NE(small, nullptr);
    // Only the addresses are compared; the big title may already be gone and must not be
    // dereferenced here.
    EXPECT_NE(small, big) << "the small title took the big one's place";
    const pe::Vec2 offset = ThemeManager::getInstance()->getVec2("Game:LevelLabel", "Offset");
    // The centre of the 320 x 480 area plus the theme's offset.
    EXPECT_EQ(small->getPosition(), (pe::Vec2{160.0f + offset.x, 240.0f + offset.y}));

    EXPECT_TRUE(waitFor([this] { return board()->isReady(); }, 1.6f));
    // Two frames for the ready board's refresh to reach the buttons.
    step(2.0f / kFramesPerSecond);
    // The ready board's refresh: hint shown and usable, option, reset and
    // undo as the move scene decides (undo only once a move can be undone).
    auto* hint = dynamic_cast<ToggleButton*>(child(Game_Base::kHintButtonTag));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(button(Game_Base::kOptionButtonTag)->isDisabled());
    EXPECT_FALSE(button(Game_Base::kResetButtonTag)->isDisabled());
    EXPECT_TRUE(button(Game_Base::kUndoButtonTag)->isDisabled());
}

TEST_F(GameSceneTest, TheBackKeyOpensTheOptionFanOnlyWhileTheBoardIsReady)
{
    startLevel(levelWithSteps(2));
    // A finger holding a coin: the board is not ready for the fan.
    const GridData_ first = board()->getHints().front();
    // The final false leaves the finger down at the end of the drag; the touch is ended by hand
    // further on.
    drag(coinPosition(static_cast<int>(first.value)), cellPosition(gridOf(first)), false);
    backKey();
    EXPECT_EQ(child(Game_Base::kOptionDialogTag), nullptr);
    director->getEventDispatcher().dispatchTouchEnded(1, cellPosition(gridOf(first)));
    // Ready alone is not enough: a coin may still be on its way back, so both have to be over
    // before the key is pressed again.
    waitFor([this] { return board()->isReady() && !board()->getIsReturning(); }, 2.0f);

    backKey();
    EXPECT_NE(child(Game_Base::kOptionDialogTag), nullptr);
}

TEST_F(GameSceneTest, ADialogPausesTheSceneAndTheBoardUntilTheLastOneCloses)
{
    Game_Base* layer = startLevel(1);
    tap(button(Game_Base::kResetButtonTag));
    ASSERT_NE(question(Game_Base::kCancelHintQuestionTag), nullptr);
    // The scene and its board each have a paused state, so both are checked while the dialog is up
    // and again after it closes.
    EXPECT_TRUE(layer->isPaused());
    EXPECT_TRUE(board()->isPaused());
    answer(Game_Base::kCancelHintQuestionTag, false);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_FALSE(board()->isPaused());
}

TEST_F(GameSceneTest, EventsReachTheirHandlersAndUnknownOnesDoNothing)
{
    Game_Base* layer = startLevel(levelWithSteps(2));
    // Refresh: the counter shows the model's count.
    GameController::getInstance()->getModel().setMoveCount(7);
    layer->onEvent(GAME_EVENT_REFRESH);
    step(0.5f);
    pe::Node* counter = child(Game_Base::kMoveCounterTag);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(static_cast<pe::Label*>(counter->getChildByName("MoveLabel"))->getString(), "7");

    // Restart: undo is disabled and the board puts its coins back.
    playHintStep(0);
    // The starting state counts as one step and the move as another, so one move gives 2 and a
    // restarted board is back at 1.
    ASSERT_EQ(board()->undoStepNums(), 2);
    layer->onEvent(GAME_EVENT_RESTART_LEVEL);
    EXPECT_TRUE(button(Game_Base::kUndoButtonTag)->isDisabled());
    EXPECT_TRUE(waitFor([this] { return board()->isReady() && board()->undoStepNums() == 1; }, 2.0f));

    const std::size_t children = layer->getChildrenCount();
    // An event number without a handler. The unchanged child count shows that it opened or added
    // nothing.
    layer->onEvent(static_cast<_GAME_EVENTS_>(9));
    step(0.5f);
    EXPECT_EQ(layer->getChildrenCount(), children);
}

TEST_F(GameSceneTest, TheLevelChangeSlidesTheTitleAwayAndBuildsTheNextBoardHalfwayThroughTheExit)
{
    startLevel(1);
    Board* old = board();
    pe::Node* oldTitle = child(Game_Base::kLevelTitleTag);
    ASSERT_NE(oldTitle, nullptr);
    const float titleX = oldTitle->getPositionX();
    GameController::getInstance()->nextLevel(true);
    // Early in the exit: the title is already moving while the old board is still in place.
    step(0.15f);
    EXPECT_LT(oldTitle->getPositionX(), titleX) << "the old title slides left";
    EXPECT_EQ(board(), old) << "the old board plays its exit first";
    // About 0.8 seconds after the change the new board is in. From here the old pointer is only
    // compared, as its board may have been released.
    step(0.65f);
    ASSERT_NE(board(), nullptr);
    EXPECT_NE(board(), old);
    EXPECT_EQ(board()->getLevelId(), 2u);
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(Progress::kLastPlayedLevelKey), 2);
    EXPECT_TRUE(waitFor([this] { return board()->isReady(); }, 4.0f)) << "the title ran again and the board started";
}

TEST_F(GameSceneTest, LeavingTheSceneClearsTheControllersRegistration)
{
    startLevel(1);
    // Without this the null check at the end would also pass if nothing had ever been registered.
    ASSERT_NE(GameController::getInstance()->getGame(), nullptr);
    director->replaceScene(pe::Scene::create());
    // Gives the director a few frames to make the switch.
    step(3.0f / kFramesPerSecond);
    // Releases references still waiting in the pool, which could otherwise keep the old layer, and
    // with it the registration, alive.
    pe::AutoreleasePool::instance().drain();
    EXPECT_EQ(GameController::getInstance()->getGame(), nullptr);
    GameController::getInstance()->gameRefresh(); // reaches nobody
}

} // namespace
