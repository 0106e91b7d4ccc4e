// The hint toggle, the reset button and the option fan's main-menu choice:
// every question they ask, answered yes and no by touch.
#include "PlaySceneTestFixture.h"

#include "engine/nodes/TransitionScene.h"
#include "game/menus/MainMenu.h"
#include "game/ui/ToggleButton.h"

using pe::test::PlaySceneTest;

namespace {

// Taps the play scene's controls and checks what yes and no do to the toggle, the hint count, the
// move count and the controller's hint flag. A test sets the hint allowance where the count
// matters, starts a level, taps, identifies the open question by its tag and texts, and then
// answers it. The scene and the GameController are shared by every step, so the order of taps and
// answers is part of each case. MainMenuChoiceTest, derived from this fixture, adds the way
// through the option fan to the main menu.
class GameQuestionsTest : public PlaySceneTest {
protected:
    // Looked up afresh on each call; null if the tag is absent or belongs to another type, which
    // tapHint() asserts against.
    ToggleButton* hintToggle() { return dynamic_cast<ToggleButton*>(child(Game_Base::kHintButtonTag)); }

    // Taps the toggle's shown item (which advances it and calls back).
    void tapHint()
    {
        ToggleButton* toggle = hintToggle();
        ASSERT_NE(toggle, nullptr);
        tap(toggle);
    }

    // Plays the first hint's move so that the level is no longer untouched. A failed ASSERT in a
    // helper like this returns from the helper only, and the calling test goes on.
    void makeOneMove()
    {
        playHintStep(0);
        ASSERT_EQ(moves(), 1);
    }

    // Needs a board to be up, since board() is dereferenced unchecked. The tests poll this through
    // waitFor() because the guide may appear or go some frames after the answer.
    bool hintGuideShown() { return board()->getChildByTag(board()->getHintGuideTag()) != nullptr; }

    // The toggle shows its selected item, enabled, and no other item over it.
    void expectToggleShows(int index)
    {
        ToggleButton* toggle = hintToggle();
        ASSERT_EQ(toggle->getSelectedIndex(), index);
        for (int k : {Game_Base::kHintOff, Game_Base::kHintOn}) {
            // An item's child tag is the base plus its index, so index 1 is the child tagged 4097.
            auto* item = dynamic_cast<ButtonControl*>(toggle->getChildByTag(kFirstToggleItemTag + k));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->isVisible(), k == index) << "item " << k;
            // Only the shown item has to be enabled; the hidden one's state is left open.
            if (k == index)
                EXPECT_FALSE(item->isDisabled()) << "item " << k;
        }
    }

    // Has to match the numbering ToggleButton gives its items, otherwise the lookup above finds
    // nothing and the check fails.
    static constexpr int kFirstToggleItemTag = 4096;

    // The question `tag` is up and shows the texts of these keys.
    void expectQuestion(int tag, const std::string& titleKey, const std::string& messageKey)
    {
        // The tag alone does not tell the questions apart: cancelling a hint, resetting and
        // leaving for the main menu all use kCancelHintQuestionTag, and only the title and message
        // differ.
        ModalLayer* dialog = question(tag);
        ASSERT_NE(dialog, nullptr) << "question " << tag;
        EXPECT_NE(findText(dialog, text(titleKey)), nullptr) << titleKey;
        EXPECT_NE(findText(dialog, text(messageKey)), nullptr) << messageKey;
    }
};

TEST_F(GameQuestionsTest, HintOnWithHintsAndNoMovesYesShowsTheGuideAndTakesOne)
{
    GameController::getInstance()->setMaxHint(2);
    startLevel(levelWithSteps(2));
    tapHint();
    // The toggle moves to on as soon as it is tapped, before the question is answered; a no has to
    // move it back.
    EXPECT_EQ(hintToggle()->getSelectedIndex(), Game_Base::kHintOn);
    expectQuestion(Game_Base::kUseHintQuestionTag, "ASK_USE_HINT", "USE_HINT_MSG");
    answer(Game_Base::kUseHintQuestionTag, true);
    // The yes takes one of the two hints, leaving 1.
    EXPECT_EQ(hints(), 1);
    EXPECT_TRUE(GameController::getInstance()->getHintActivated());
    EXPECT_TRUE(waitFor([this] { return hintGuideShown(); }, 1.0f)) << "the first hint guide";
    expectToggleShows(Game_Base::kHintOn);
    // A refresh (a move, the count) keeps it so.
    GameController::getInstance()->gameRefresh();
    expectToggleShows(Game_Base::kHintOn);
}

TEST_F(GameQuestionsTest, HintOnAnsweredNoPutsTheToggleBackAndKeepsTheCount)
{
    GameController::getInstance()->setMaxHint(2);
    startLevel(levelWithSteps(2));
    tapHint();
    answer(Game_Base::kUseHintQuestionTag, false);
    EXPECT_EQ(hintToggle()->getSelectedIndex(), Game_Base::kHintOff);
    EXPECT_EQ(hints(), 2);
    EXPECT_FALSE(GameController::getInstance()->getHintActivated());
}

TEST_F(GameQuestionsTest, HintOnAfterMovesAsksToRestartFirst)
{
    GameController::getInstance()->setMaxHint(2);
    startLevel(levelWithSteps(2));
    makeOneMove();
    tapHint();
    // With a move already made, this yes does not start the hint yet. It leads to a second
    // question, and only a yes there takes the hint (2 to 1) and clears the moves (1 to 0).
    answer(Game_Base::kUseHintQuestionTag, true);
    expectQuestion(Game_Base::kResetPlayQuestionTag, "RESET_PLAY", "RESET_PLAY_MSG");
    answer(Game_Base::kResetPlayQuestionTag, true);
    EXPECT_EQ(hints(), 1);
    EXPECT_EQ(moves(), 0) << "the level restarted";
    EXPECT_TRUE(GameController::getInstance()->getHintActivated());
    // The restart also has to bring the board back to ready, hence the longer limit than for a
    // hint on an untouched level.
    EXPECT_TRUE(waitFor([this] { return board()->isReady() && hintGuideShown(); }, 3.0f));
}

TEST_F(GameQuestionsTest, RestartForAHintAnsweredNoChangesNothing)
{
    GameController::getInstance()->setMaxHint(2);
    startLevel(levelWithSteps(2));
    makeOneMove();
    tapHint();
    answer(Game_Base::kUseHintQuestionTag, true);
    // Refusing the second question also undoes the first yes: the toggle goes back to off, both
    // hints remain and the move stays counted.
    answer(Game_Base::kResetPlayQuestionTag, false);
    EXPECT_EQ(hintToggle()->getSelectedIndex(), Game_Base::kHintOff);
    EXPECT_EQ(hints(), 2);
    EXPECT_EQ(moves(), 1);
    EXPECT_FALSE(GameController::getInstance()->getHintActivated());
}

TEST_F(GameQuestionsTest, HintOnWithNoHintsLeftAsksToRefillAndLeavesTheToggleOff)
{
    GameController::getInstance()->setMaxHint(0);
    startLevel(levelWithSteps(2));
    tapHint();
    EXPECT_EQ(hintToggle()->getSelectedIndex(), Game_Base::kHintOff) << "put back at once";
    expectQuestion(Game_Base::kHintRanOutQuestionTag, "HINT_RANOUT", "PURCHASE_HINT_MSG");
    // The refill question comes instead of the usual one, not on top of it.
    EXPECT_EQ(child(Game_Base::kUseHintQuestionTag), nullptr);
    answer(Game_Base::kHintRanOutQuestionTag, false);
    EXPECT_EQ(hints(), 0);

    // The no left the count at 0, so the same tap asks the same question again. Yes refills to 3
    // but does not start a hint: the player has to tap the toggle once more.
    tapHint();
    answer(Game_Base::kHintRanOutQuestionTag, true);
    EXPECT_EQ(hints(), 3);
    EXPECT_EQ(hintToggle()->getSelectedIndex(), Game_Base::kHintOff);
    EXPECT_FALSE(GameController::getInstance()->getHintActivated());
}

TEST_F(GameQuestionsTest, HintOffAsksToCancelNoKeepsItOnYesEndsIt)
{
    startLevel(levelWithSteps(2));
    tapHint();
    answer(Game_Base::kUseHintQuestionTag, true);
    // The guide must be seen first, otherwise the later wait for its absence could pass without it
    // ever having been there.
    ASSERT_TRUE(waitFor([this] { return hintGuideShown(); }, 1.0f));

    tapHint(); // switched off
    expectQuestion(Game_Base::kCancelHintQuestionTag, "CANCEL_HINT", "CANCEL_HINT_MSG");
    answer(Game_Base::kCancelHintQuestionTag, false);
    EXPECT_EQ(hintToggle()->getSelectedIndex(), Game_Base::kHintOn);
    EXPECT_TRUE(GameController::getInstance()->getHintActivated());

    tapHint();
    answer(Game_Base::kCancelHintQuestionTag, true);
    expectToggleShows(Game_Base::kHintOff);
    EXPECT_FALSE(GameController::getInstance()->getHintActivated());
    EXPECT_TRUE(waitFor([this] { return !hintGuideShown(); }, 1.0f)) << "the guide is cleared";
    // No allowance is set in this test, so 2 is the starting 3 less the one taken by the first
    // yes.
    EXPECT_EQ(hints(), 2) << "a cancelled hint is not given back";
}

TEST_F(GameQuestionsTest, ResetAsksToRestartAndYesStartsTheLevelAgain)
{
    startLevel(levelWithSteps(2));
    makeOneMove();
    tap(button(Game_Base::kResetButtonTag));
    // Without a hint the reset button still asks under kCancelHintQuestionTag, but with the
    // restart texts.
    expectQuestion(Game_Base::kCancelHintQuestionTag, "RESTART", "RESET_CONFIRM");
    answer(Game_Base::kCancelHintQuestionTag, false);
    EXPECT_EQ(moves(), 1);

    tap(button(Game_Base::kResetButtonTag));
    answer(Game_Base::kCancelHintQuestionTag, true);
    EXPECT_EQ(moves(), 0);
    EXPECT_TRUE(button(Game_Base::kUndoButtonTag)->isDisabled());
    // A fresh board counts 1 undo step, not 0, so 1 means that there is nothing to take back.
    EXPECT_TRUE(waitFor([this] { return board()->isReady() && board()->undoStepNums() == 1; }, 3.0f));
}

TEST_F(GameQuestionsTest, ResetDuringAHintAsksToEndItAndYesEndsIt)
{
    startLevel(levelWithSteps(2));
    tapHint();
    answer(Game_Base::kUseHintQuestionTag, true);
    tap(button(Game_Base::kResetButtonTag));
    // The same button as in the test above, but an active hint changes the texts, and yes now ends
    // the hint.
    expectQuestion(Game_Base::kCancelHintQuestionTag, "CANCEL_HINT", "RESET_CANCEL_HINT_MSG");
    answer(Game_Base::kCancelHintQuestionTag, true);
    EXPECT_FALSE(GameController::getInstance()->getHintActivated());
    EXPECT_EQ(hintToggle()->getSelectedIndex(), Game_Base::kHintOff);
}

TEST_F(GameQuestionsTest, TheSameQuestionOpensOnce)
{
    Game_Base* layer = startLevel(levelWithSteps(2));
    // Calls the handler directly, twice with no frame between, so the second request arrives
    // before the first question has had a step to run.
    layer->resetDidPressed();
    layer->resetDidPressed();
    step(0.1f);
    int questions = 0;
    // Counts all children with the tag, as a lookup by tag gives a single node and would not
    // reveal a duplicate.
    for (pe::Node* c : layer->getChildren())
        questions += c->getTag() == Game_Base::kCancelHintQuestionTag;
    EXPECT_EQ(questions, 1);
}

// Adds the main-menu route to the toggle and question helpers it inherits.
class MainMenuChoiceTest : public GameQuestionsTest {
protected:
    // Opens the fan with the back key and touches its main-menu item.
    void chooseMainMenu()
    {
        backKey();
        step(0.2f);
        pe::Node* fan = child(Game_Base::kOptionDialogTag);
        ASSERT_NE(fan, nullptr);
        ButtonControl* item = findButton(fan, Game_Base::kOptionMainMenuItem);
        ASSERT_NE(item, nullptr);
        tap(item);
        // Lets the fan go before the caller looks for a question or a new scene.
        waitFor([this] { return child(Game_Base::kOptionDialogTag) == nullptr; }, 1.0f);
    }

    bool mainMenuRuns()
    {
        // The main menu shows the version, which makes the application
        // manager; the fixture shuts it down at the end.
        m_madeManager = true;
        return waitFor(
            [this] {
                pe::Scene* scene = director->getRunningScene();
                // While scenes are being swapped the running scene can be a TransitionScene, so
                // that does not count. The child count is tested before front(), which must not be
                // called on an empty list.
                return scene && !dynamic_cast<pe::TransitionScene*>(scene) && scene->getChildrenCount() == 1
                       && dynamic_cast<MainMenu*>(scene->getChildren().front());
            },
            2.0f);
    }
};

TEST_F(MainMenuChoiceTest, WithoutAHintTheMainMenuReplacesTheSceneAtOnce)
{
    startLevel(levelWithSteps(2));
    makeOneMove();
    chooseMainMenu();
    EXPECT_EQ(child(Game_Base::kCancelHintQuestionTag), nullptr);
    EXPECT_TRUE(mainMenuRuns());
    EXPECT_EQ(moves(), 1) << "the move count is left alone";
}

TEST_F(MainMenuChoiceTest, DuringAHintItAsksFirst)
{
    startLevel(levelWithSteps(2));
    tapHint();
    answer(Game_Base::kUseHintQuestionTag, true);
    chooseMainMenu();
    // The third use of this tag, told apart by its message.
    expectQuestion(Game_Base::kCancelHintQuestionTag, "CANCEL_HINT", "MAIMMENU_CANCEL_HINT_MSG");
    answer(Game_Base::kCancelHintQuestionTag, false);
    EXPECT_TRUE(GameController::getInstance()->getHintActivated());
    EXPECT_NE(game(), nullptr) << "the game goes on";

    // The first choice closed the fan, so it has to be opened again for the yes.
    chooseMainMenu();
    answer(Game_Base::kCancelHintQuestionTag, true);
    EXPECT_FALSE(GameController::getInstance()->getHintActivated());
    EXPECT_EQ(moves(), 0);
    EXPECT_TRUE(mainMenuRuns());
}

} // namespace
