// The move scene's counter and undo button.
#include "PlaySceneTestFixture.h"

#include "game/game/GameMove.h"

using pe::test::PlaySceneTest;

namespace {

class GameMoveTest : public PlaySceneTest {
protected:
    // Looks the label up again on each call, so it follows a change of scene. The node with the
    // tag must already exist, as it is used without a null check.
    pe::Label* counter()
    {
        return static_cast<pe::Label*>(child(Game_Base::kMoveCounterTag)->getChildByName("MoveLabel"));
    }
    pe::Label* hintCounter()
    {
        return static_cast<pe::Label*>(child(Game_Base::kHintButtonTag)->getChildByName("HintCountLabel"));
    }
};

TEST_F(GameMoveTest, UndoIsOfferedOnceAMoveCanBeTakenBack)
{
    // Two steps are needed, so that playing the first does not finish the level and the move can
    // still be undone.
    startLevel(levelWithSteps(2));
    EXPECT_TRUE(button(Game_Base::kUndoButtonTag)->isDisabled()) << "only the start snapshot";
    EXPECT_EQ(counter()->getString(), "0");

    playHintStep(0);
    step(0.5f);
    EXPECT_FALSE(button(Game_Base::kUndoButtonTag)->isDisabled());
    EXPECT_EQ(counter()->getString(), "1");

    tap(button(Game_Base::kUndoButtonTag));
    // Checked straight after the tap, while the undo is still under way.
    for (int tag : {Game_Base::kOptionButtonTag, Game_Base::kResetButtonTag, Game_Base::kUndoButtonTag})
        EXPECT_TRUE(button(tag)->isDisabled()) << "tag " << tag << " until the undo is counted back";
    EXPECT_TRUE(waitFor([this] { return moves() == 0; }, 2.0f));
    // The model's count is back at 0 already; this gives the label time to finish turning to it.
    step(0.5f);
    EXPECT_EQ(counter()->getString(), "0");
    EXPECT_TRUE(button(Game_Base::kUndoButtonTag)->isDisabled());
    EXPECT_FALSE(button(Game_Base::kOptionButtonTag)->isDisabled());
}

// The counter reads 0 from the scene's first frame, through the title and
// the board's readiness, without a turn.
TEST_F(GameMoveTest, TheCounterShowsZeroFromTheStart)
{
    // The scene is put up by hand instead of through startLevel(), so that the label can be read
    // after a single frame.
    GameController::getInstance()->setLevelIndex(levelWithSteps(2));
    pe::Scene* scene = Game::createScene();
    ASSERT_NE(scene, nullptr);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    step(1.0f / kFramesPerSecond);
    ASSERT_NE(child(Game_Base::kMoveCounterTag), nullptr);
    EXPECT_EQ(counter()->getString(), "0");
    EXPECT_TRUE(waitFor([this] { return board() && board()->isReady(); }, 5.0f));
    EXPECT_EQ(counter()->getString(), "0");
    EXPECT_EQ(counter()->getNumberOfRunningActions(), 0u) << "nothing to turn to";
}

TEST_F(GameMoveTest, ACountChangedTwiceWhileTurningShowsOnceWithTheLatestValue)
{
    auto* layer = dynamic_cast<GameMove*>(startLevel(1));
    step(0.4f);
    ASSERT_EQ(counter()->getString(), "0");
    MoveGameModel& model = GameController::getInstance()->getModel();
    // The change to 4 starts a turn. The changes to 5 and 6 arrive during it and have to wait, and
    // the waiting update reads the count only when its turn comes.
    model.setMoveCount(4);
    layer->movecountUpdate();
    step(0.05f);
    EXPECT_GT(counter()->getNumberOfRunningActions(), 0u);
    model.setMoveCount(5);
    layer->movecountUpdate();
    model.setMoveCount(6);
    layer->movecountUpdate();
    EXPECT_TRUE(layer->isScheduled("WaitForAnotherMoveCountAction"));
    std::vector<std::string> shown{"0"};
    for (int frame = 0; frame < 60; ++frame) {
        step(1.0f / kFramesPerSecond);
        // Notes a text only when it differs from the last one, so the list holds the sequence of
        // values and not one entry per frame.
        if (shown.empty() || shown.back() != counter()->getString())
            shown.push_back(counter()->getString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "4", "6"})) << "5 is never shown";
}

TEST_F(GameMoveTest, TheHintCounterTurnsOnlyWhenItsTextChanges)
{
    Game_Base* layer = startLevel(1);
    ASSERT_NE(hintCounter(), nullptr);
    EXPECT_EQ(hintCounter()->getString(), "3");
    layer->hintUpdate();
    EXPECT_EQ(hintCounter()->getNumberOfRunningActions(), 0u) << "same text: no turn";

    GameController::getInstance()->setMaxHint(2); // refreshes the scene
    EXPECT_GT(hintCounter()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hintCounter()->getString(), "3") << "the new text comes at the half turn";
    // This step goes past the half turn, where the text is swapped, and the next one past the end
    // of the turn.
    step(0.25f);
    EXPECT_EQ(hintCounter()->getString(), "2");
    step(0.2f);
    EXPECT_EQ(hintCounter()->getNumberOfRunningActions(), 0u);
    // Compared exactly with 0: a small angle left over would add up or keep the label slightly
    // skewed.
    EXPECT_EQ(hintCounter()->getRotation3D().y, 0.0f) << "turned back face-on";
}

} // namespace
