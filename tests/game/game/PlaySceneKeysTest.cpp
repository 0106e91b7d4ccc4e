// The play scene with keys only: moves through the board's cursor, the
// shortcuts as taps on their buttons, the back key with a coin held, and the
// focus leaving the board for the buttons.
#include "PlaySceneTestFixture.h"

#include "game/board/BoardTrace.h"

using pe::test::PlaySceneTest;

namespace {

// Plays a level through key presses and checks that they lead to the same state as touches do.
// Moves are compared by the board's trace line with its time cut off, and shortcuts by the move
// count and the state of the redo button. The other tests follow who owns the keys: the board's
// cursor, a held coin, the buttons or an open dialog. Undo, redo and a returning coin take several
// frames, so the tests wait for the board to settle before they read it or press on.
class PlaySceneKeysTest : public PlaySceneTest {
protected:
    // Both conditions have to hold in the same frame. It returns at once if they already do, and
    // false after 3 s.
    bool settled()
    {
        return waitFor([this] { return board()->isReady() && !board()->isRestoring(); }, 3.0f);
    }
    // What is left begins with the comma before "event". A line without that text makes substr
    // throw, as find then gives npos.
    static std::string withoutTime(const std::string& line) { return line.substr(line.find(",\"event\"")); }
};

TEST_F(PlaySceneKeysTest, AKeyMoveIsTheTouchMoveAndTheShortcutsAreTheirButtons)
{
    // With at least two steps in the solution, a single move cannot finish the level and bring up
    // the result dialog.
    const int level = levelWithSteps(2);
    ASSERT_TRUE(startLevel(level));
    playHintStep(0);
    ASSERT_EQ(moves(), 1);
    const std::string byTouch = withoutTime(BoardTrace::line(*board(), "move"));

    // Starting the same level again gives the key move the same position the touch move began
    // from.
    ASSERT_TRUE(startLevel(level));
    playHintStepWithKeys(0);
    ASSERT_EQ(moves(), 1);
    EXPECT_EQ(withoutTime(BoardTrace::line(*board(), "move")), byTouch);
    EXPECT_TRUE(board()->getCursor()->isFocused());
    EXPECT_TRUE(button(Game_Base::kRedoButtonTag)->isDisabled()) << "nothing undone yet";

    // From here one move goes back and forth, the count running 0, 1, 0, 1, 0, 1, so each shortcut
    // relies on the one before it.
    key(pe::KeyCode::Z);
    ASSERT_TRUE(settled());
    EXPECT_EQ(moves(), 0) << "Z undoes";
    EXPECT_FALSE(button(Game_Base::kRedoButtonTag)->isDisabled()) << "redo offered once a move is undone";
    key(pe::KeyCode::Y);
    ASSERT_TRUE(settled());
    EXPECT_EQ(moves(), 1) << "Y redoes";
    // In the cut line ,"event":"move" the word move starts at index 10 and has 4 letters. Only the
    // event's name may differ after a redo.
    EXPECT_EQ(withoutTime(BoardTrace::line(*board(), "redo")), std::string(byTouch).replace(10, 4, "redo"));
    key(pe::KeyCode::Z, pe::kControlModifier);
    ASSERT_TRUE(settled());
    EXPECT_EQ(moves(), 0) << "Ctrl+Z undoes";
    key(pe::KeyCode::Z, pe::kControlModifier | pe::kShiftModifier);
    ASSERT_TRUE(settled());
    EXPECT_EQ(moves(), 1) << "Ctrl+Shift+Z redoes";
    key(pe::KeyCode::GamepadX);
    ASSERT_TRUE(settled());
    EXPECT_EQ(moves(), 0) << "pad X undoes";
    key(pe::KeyCode::GamepadY);
    ASSERT_TRUE(settled());
    EXPECT_EQ(moves(), 1) << "pad Y redoes";
    // The last redo used up the only undone move, so there is nothing left to redo.
    EXPECT_TRUE(button(Game_Base::kRedoButtonTag)->isDisabled());

    key(pe::KeyCode::R);
    EXPECT_NE(question(Game_Base::kCancelHintQuestionTag), nullptr) << "R asks to restart";
    backKey();
    EXPECT_TRUE(waitFor([this] { return !child(Game_Base::kCancelHintQuestionTag); }, 2.0f));
    EXPECT_EQ(moves(), 1) << "answered no";
    ASSERT_TRUE(settled());
    key(pe::KeyCode::H);
    EXPECT_NE(question(Game_Base::kUseHintQuestionTag), nullptr) << "H asks for a hint";
}

TEST_F(PlaySceneKeysTest, TheBackKeyGivesAHeldCoinBackAndOnlyThenOpensTheOptions)
{
    ASSERT_TRUE(startLevel(levelWithSteps(2)));
    const GridData_ move = board()->getHints().at(0);
    const auto* coin = dynamic_cast<const Coin*>(board()->getChildByTag(board()->getCoinTagBase() + move.value));
    // The first key only brings up the focus, which lands on the board; the cursor can be walked
    // after that.
    key(pe::KeyCode::Down);
    walkCursor(board()->getCursor()->getCell(), board()->getCellFromGrid(coin->getGridPos()));
    key(pe::KeyCode::Enter);
    ASSERT_TRUE(board()->isKeyHolding());
    backKey();
    EXPECT_FALSE(board()->isKeyHolding());
    EXPECT_EQ(child(Game_Base::kOptionDialogTag), nullptr) << "the back key took the coin back, nothing else";
    // The coin is no longer held but may still be on its way back, so the second back key waits
    // until it has arrived.
    ASSERT_TRUE(waitFor([this] { return board()->isReady() && !board()->getIsReturning(); }, 2.0f));
    EXPECT_EQ(moves(), 0);
    backKey();
    EXPECT_NE(child(Game_Base::kOptionDialogTag), nullptr);
}

TEST_F(PlaySceneKeysTest, PastTheBoardsEdgeTheFocusGoesToTheButtonsAndEnterPressesThem)
{
    ASSERT_TRUE(startLevel(levelWithSteps(2)));
    KeyFocus& focus = game()->getKeyFocus();
    key(pe::KeyCode::Down);
    ASSERT_EQ(focus.getFocused(), board());
    // Stops at the first press that leaves the board; the limit of 14 keeps a focus that never
    // leaves from looping forever.
    for (int i = 0; i < 14 && focus.getFocused() == board(); ++i)
        key(pe::KeyCode::Down);
    auto* landed = dynamic_cast<ButtonControl*>(focus.getFocused());
    ASSERT_NE(landed, nullptr) << "below the board's last row: a button of the bottom bar";
    EXPECT_FALSE(board()->getCursor()->isFocused());
    EXPECT_TRUE(focus.isRingShown());
    // Along the bar to its right end, the option button.
    for (int i = 0; i < 6; ++i)
        key(pe::KeyCode::Right);
    EXPECT_EQ(focus.getFocused(), child(Game_Base::kOptionButtonTag));
    key(pe::KeyCode::Enter);
    EXPECT_NE(child(Game_Base::kOptionDialogTag), nullptr) << "Enter taps the option button";
    EXPECT_FALSE(focus.isRingShown()) << "the dialog has the keys now";
    // The condition never holds, so this simply runs 0.7 s of frames, about 42, to let the dialog
    // finish opening before the back key.
    waitFor([] { return false; }, kDialogSettleSeconds);
    backKey();
    EXPECT_TRUE(waitFor([this] { return child(Game_Base::kOptionDialogTag) == nullptr; }, 2.0f));
    key(pe::KeyCode::Left);
    key(pe::KeyCode::Up);
    EXPECT_EQ(focus.getFocused(), board()) << "back up onto the board";
    // The cursor's focus follows the board's: it was lost when the focus went to the bar and
    // returns with it.
    EXPECT_TRUE(board()->getCursor()->isFocused());
}

} // namespace
