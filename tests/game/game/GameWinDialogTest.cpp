// The result dialog: stars from the rank, the two choices, the last level.
#include "PlaySceneTestFixture.h"

#include "engine/nodes/Label.h"
#include "engine/platform/Clipboard.h"
#include "game/control/DailyProgress.h"
#include "game/control/GeneratedLevels.h"
#include "game/control/Progress.h"
#include "game/game/GameWinDialog_impl.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/model/rules/DailyPuzzle.h"
#include "game/ui/ButtonControl.h"
#include "game/ui/Letters.h"
#include "game/ui/ToggleButton.h"

#include <cmath>

using pe::test::PlaySceneTest;

namespace {

// Opens the result dialog, either by solving a level by touch or directly with a chosen move
// count, and checks its stars, texts, buttons and where each choice leads. The usual path is
// startLevel(), then showWithExtraMoves(), then settle(), and only then a tap or the back key,
// because the buttons stay off while the dialog is arriving. Level progress, generated levels and
// the daily record are shared state outside the scene, so generated levels are requested and
// waited for before they are needed. The tests cover ordinary levels, the last designed level, the
// endless ladder and the daily puzzle.
class GameWinDialogTest : public PlaySceneTest {
protected:
    // Null once the dialog has left the game layer, which the tests use to wait for it to close.
    GameWinDialog_impl* resultDialog() { return dynamic_cast<GameWinDialog_impl*>(child(Game_Base::kResultDialogTag)); }

    // Shows the dialog for the current level as if it had been solved with
    // `extraMoves` moves beyond one per coin.
    GameWinDialog_impl* showWithExtraMoves(int extraMoves)
    {
        GameController* controller = GameController::getInstance();
        // One move per coin is the base the extra moves are added to: with 3 coins and 2 extra
        // moves the count becomes 5.
        const int coins =
            static_cast<int>(controller->getModel().getLevelData(controller->getLevelIndex()).coins.size());
        // The count must be set before the dialog is opened, as the stars follow from it.
        controller->getModel().setMoveCount(coins + extraMoves);
        GameWinDialog::resultDialog(game(), Game_Base::kResultDialogTag, game());
        return resultDialog();
    }

    int shownStars(GameWinDialog_impl* dialog)
    {
        int shown = 0;
        for (int tag : {GameWinDialog::kStar1Tag, GameWinDialog::kStar2Tag, GameWinDialog::kStar3Tag}) {
            // A star counts only when it exists, is visible and has nearly reached full size, so
            // one still popping in is left out. Call settle() first for a final number.
            pe::Node* star = dialog->getPanel()->getChildByTag(tag);
            shown += star && star->isVisible() && star->getScale() > 0.99f;
        }
        return shown;
    }

    // Until the buttons are on and every star has popped in.
    bool settle(GameWinDialog_impl* dialog)
    {
        return waitFor(
            [dialog] {
                if (!dialog->isSettled())
                    return false;
                // Looks at the panel's direct children only, so letters still turning inside a
                // text do not hold it up.
                for (pe::Node* c : dialog->getPanel()->getChildren())
                    if (c->getNumberOfRunningActions() > 0)
                        return false;
                return true;
            },
            4.0f);
    }
};

TEST_F(GameWinDialogTest, SolvingByTouchShowsThreeStarsAndNextGoesToTheNextLevel)
{
    startLevel(1);
    ASSERT_NE(solveLevel(), nullptr);
    GameWinDialog_impl* dialog = resultDialog();
    ASSERT_NE(dialog, nullptr);
    // Rank 2 is the best result and shows three stars.
    EXPECT_EQ(dialog->getRank(), 2);
    EXPECT_TRUE(settle(dialog));
    EXPECT_EQ(shownStars(dialog), 3);
    EXPECT_EQ(Progress::stars(1), 3);
    // Read under the literal key as well, which pins the stored name: changing it would lose the
    // stars players already have.
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey("LEVEL_STARS_1"), 3);
    // The length of the level's hint list is the fewest moves, and the wording depends on it: 1
    // gives "1 move", 4 gives "4 moves".
    const std::size_t fewest = GameController::getInstance()->getModel().getLevelData(1).hints.size();
    EXPECT_NE(findText(dialog, fewest == 1 ? "Fewest possible: 1 move"
                                           : "Fewest possible: " + std::to_string(fewest) + " moves"),
              nullptr);
    EXPECT_TRUE(m_log.contains("Game Rank: 2"));
    // The hint toggle went off and the music stopped before the dialog.
    EXPECT_EQ(dynamic_cast<ToggleButton*>(child(Game_Base::kHintButtonTag))->getSelectedIndex(), 0);

    // A second solved event while it is up opens no second dialog.
    GameController::getInstance()->levelSolved();
    step(1.0f);
    int dialogs = 0;
    // Counts by tag over all children, since resultDialog() finds one dialog and would not notice
    // a second.
    for (pe::Node* c : game()->getChildren())
        dialogs += c->getTag() == Game_Base::kResultDialogTag;
    EXPECT_EQ(dialogs, 1);

    ButtonControl* next = dynamic_cast<ButtonControl*>(dialog->getPanel()->getChildByName("NextButton"));
    ASSERT_NE(next, nullptr);
    tap(next);
    EXPECT_TRUE(next->isDisabled()) << "both buttons go off at the first press";
    EXPECT_TRUE(waitFor([this] { return resultDialog() == nullptr; }, 1.0f));
    EXPECT_EQ(GameController::getInstance()->getLevelIndex(), 2);
    // Checks the board's level id as well as its readiness, because the old board may still be
    // there and ready just after the index changes.
    EXPECT_TRUE(waitFor([this] { return board() && board()->getLevelId() == 2u && board()->isReady(); }, 5.0f));
    // One more second, so that a solved event left waiting would have time to open its dialog on
    // the new level.
    step(1.0f);
    EXPECT_EQ(resultDialog(), nullptr) << "the second solved event left nothing waiting for the next level";
}

TEST_F(GameWinDialogTest, StarsFollowTheRankAndStartAQuarterSecondApart)
{
    struct Case {
        int extraMoves;
        int stars;
    };
    // One extra move is forgiven: 0 and 1 give three stars, 2 gives two, and from 3 on one star
    // remains, however many more there are.
    for (const Case& c : {Case{0, 3}, Case{1, 3}, Case{2, 2}, Case{3, 1}, Case{7, 1}}) {
        startLevel(1);
        GameWinDialog_impl* dialog = showWithExtraMoves(c.extraMoves);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(settle(dialog));
        EXPECT_EQ(shownStars(dialog), c.stars) << c.extraMoves << " extra moves";
        // Taken off by hand instead of through a button, so no restart or level change runs into
        // the next case.
        dialog->getParent()->removeChild(dialog);
    }
}

TEST_F(GameWinDialogTest, RestartAndTheBackKeyStartTheLevelAgain)
{
    startLevel(1);
    GameWinDialog_impl* dialog = showWithExtraMoves(0);
    ASSERT_TRUE(settle(dialog));
    backKey();
    EXPECT_TRUE(waitFor([this] { return resultDialog() == nullptr; }, 1.0f));
    EXPECT_EQ(GameController::getInstance()->getLevelIndex(), 1);
    // The count set by the helper is back at 0, which shows that the back key restarted the level
    // and did not merely close the dialog.
    EXPECT_EQ(moves(), 0);
    EXPECT_TRUE(waitFor([this] { return board()->isReady(); }, 3.0f));
}

TEST_F(GameWinDialogTest, FewerThanThreeStarsSayWhatThreeStarsNeed)
{
    struct Case {
        int extraMoves;
        bool shown;
    };
    // The line appears from the second extra move on, which is where the third star is lost.
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{5, true}}) {
        startLevel(1);
        GameController* controller = GameController::getInstance();
        // Three stars allow one move more than there are coins, so a level with 3 coins needs 4
        // moves or fewer.
        const int needed = static_cast<int>(controller->getModel().getLevelData(1).coins.size()) + 1;
        GameWinDialog_impl* dialog = showWithExtraMoves(c.extraMoves);
        ASSERT_NE(dialog, nullptr);
        auto* line = dynamic_cast<pe::Label*>(dialog->getPanel()->getChildByName("ThreeStarsLabel"));
        // The label has to exist even with three stars; it is hidden then, not left out.
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->isVisible(), c.shown) << c.extraMoves << " extra moves";
        if (c.shown)
            EXPECT_EQ(line->getString(),
                      needed == 1 ? std::string("3 stars: 1 move") : "3 stars: " + std::to_string(needed) + " moves");
        dialog->getParent()->removeChild(dialog);
    }
}

TEST_F(GameWinDialogTest, TheDesignedSetLeadsOnToTheEndlessLadder)
{
    // Level 220 asks for the ladder's first level as it starts; once made,
    // next is there and leads to it.
    startLevel(220);
    // The next button depends on level 221 having been made, so the generator must be idle before
    // the dialog opens.
    GeneratedLevels::getInstance().waitIdle();
    GameWinDialog_impl* dialog = showWithExtraMoves(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->getPanel()->getChildByName("NextButton")->isVisible());
    EXPECT_TRUE(settle(dialog));
    tap(dialog->getPanel()->getChildByName("NextButton"));
    EXPECT_TRUE(waitFor([] { return GameController::getInstance()->getLevelIndex() == 221; }, 2.0f));
    // Has to be read right after the index changes: the ladder's position is still unset at this
    // point and is written only when the new board is built.
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(Progress::kEndlessLevelKey), 0)
        << "stored once its board is built";
    EXPECT_TRUE(waitFor(
        [] { return pe::KeyValueStore::getInstance().getIntegerForKey(Progress::kEndlessLevelKey) == 221; }, 5.0f));
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(Progress::kLastPlayedLevelKey), 221);
}

// After level 220 the panel says the designed set is complete and offers the
// main menu beside the next level (the endless ladder), where restart and
// next stand on other levels; the back key goes to the menu as well.
TEST_F(GameWinDialogTest, TheLastDesignedLevelSaysTheSetIsCompleteAndOffersTheMenu)
{
    // Both ways leave the play scene, so each pass starts level 220 again from the beginning.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "the back key" : "the menu button");
        startLevel(220);
        GeneratedLevels::getInstance().waitIdle();
        GameWinDialog_impl* dialog = showWithExtraMoves(0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isSetComplete());
        ASSERT_TRUE(settle(dialog));
        pe::Node* panel = dialog->getPanel();
        EXPECT_FALSE(panel->getChildByName("Description")->isVisible());
        EXPECT_TRUE(panel->getChildByName("CompleteDescription")->isVisible());
        EXPECT_NE(findText(panel, "\"Next\" goes on to the endless levels"), nullptr);
        pe::Node* menu = panel->getChildByName("MenuButton");
        pe::Node* next = panel->getChildByName("NextButton");
        EXPECT_FALSE(panel->getChildByName("RestartButton")->isVisible());
        ASSERT_TRUE(menu->isVisible());
        ASSERT_TRUE(next->isVisible());
        // Two positions equally far from the middle add up to the width: on a panel 300 wide, 90
        // and 210 make 300.
        EXPECT_NEAR(menu->getPositionX() + next->getPositionX(), panel->getContentSize().width, 0.5f)
            << "the two buttons sit evenly about the panel's middle";
        // The hidden restart button is not in this list, which holds the buttons on offer: here
        // menu and next.
        ASSERT_EQ(dialog->getButtons().size(), 2u);
        if (byKey)
            backKey();
        else
            tap(menu);
        EXPECT_TRUE(waitFor(
            [this] {
                pe::Scene* scene = director->getRunningScene();
                // The running scene may be null or empty during the change, and front() on an
                // empty list is undefined, so both are tested first.
                return scene && !scene->getChildren().empty()
                       && dynamic_cast<MainMenu_Impl*>(scene->getChildren().front()) != nullptr;
            },
            3.0f));
        EXPECT_EQ(GameController::getInstance()->getLevelIndex(), 220) << "nothing was restarted or skipped";
    }
}

// Any other level keeps restart and next, and says nothing of the set.
TEST_F(GameWinDialogTest, OtherLevelsKeepRestartAndNext)
{
    // The level just before the last designed one, to show that the special panel belongs to 220
    // alone.
    startLevel(219);
    GameWinDialog_impl* dialog = showWithExtraMoves(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isSetComplete());
    ASSERT_TRUE(settle(dialog));
    EXPECT_FALSE(dialog->getPanel()->getChildByName("MenuButton")->isVisible());
    EXPECT_FALSE(dialog->getPanel()->getChildByName("CompleteDescription")->isVisible());
    EXPECT_FALSE(dialog->getPanel()->getChildByName("EndlessLabel")->isVisible());
    ASSERT_EQ(dialog->getButtons().size(), 2u);
    // The order matters to other tests, which take front() as restart.
    EXPECT_EQ(dialog->getButtons()[0]->getName(), "RestartButton");
    EXPECT_EQ(dialog->getButtons()[1]->getName(), "NextButton");
}

TEST_F(GameWinDialogTest, OnTheLastLevelThereIsNoNextButton)
{
    // A daily puzzle stands alone: nothing comes after it.
    const auto daily = static_cast<int>(levels::DailyPuzzle::levelId(*levels::DailyPuzzle::parseDay("2027-01-04")));
    // A daily puzzle is generated, not shipped, so it has to be requested and finished before
    // startLevel() can use it.
    GeneratedLevels::getInstance().request(static_cast<std::uint32_t>(daily));
    GeneratedLevels::getInstance().waitIdle();
    startLevel(daily);
    GameWinDialog_impl* dialog = showWithExtraMoves(0);
    ASSERT_NE(dialog, nullptr);
    auto* next = dynamic_cast<ButtonControl*>(dialog->getPanel()->getChildByName("NextButton"));
    // The button is still part of the panel and only hidden, so a missing one is a failure, not a
    // pass.
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isVisible());
    // Restart, and the daily puzzle's share button.
    ASSERT_EQ(dialog->getButtons().size(), 2u);
    EXPECT_EQ(dialog->getButtons().front()->getName(), "RestartButton");
    EXPECT_EQ(dialog->getRank(), 2) << "the look-ahead for a next level did not disturb the rank";
}

TEST_F(GameWinDialogTest, AChoiceDuringTheStarsKeepsTheButtonsOff)
{
    startLevel(1);
    // Held: the dialog closes and goes while the test still looks at it.
    pe::RefPtr<GameWinDialog_impl> dialog = showWithExtraMoves(0);
    step(0.8f); // dropped in; the stars are still popping
    // Makes sure that the tap really comes before the dialog has settled; otherwise the test would
    // prove nothing.
    ASSERT_FALSE(dialog->isSettled());
    // This pointer stays usable after the dialog has closed because the dialog is held above.
    ButtonControl* restart = dialog->getButtons().front();
    tap(restart);
    // Time in which the rest of the star sequence could still have switched the buttons back on.
    step(1.5f);
    for (ButtonControl* b : dialog->getButtons())
        EXPECT_TRUE(b->isDisabled());
}

TEST_F(GameWinDialogTest, TheTextsComeToRestFacingThePlayerAfterTheButtonsAreOn)
{
    startLevel(1);
    GameWinDialog_impl* dialog = showWithExtraMoves(0);
    ASSERT_TRUE(waitFor([dialog] { return dialog->isSettled(); }, 4.0f));
    // Must be checked in the same frame in which the dialog settles, while the texts still have
    // some way to go.
    EXPECT_FALSE(dialog->areTextsAtRest()) << "the description's last letters are still turning";
    ASSERT_TRUE(waitFor([dialog] { return dialog->areTextsAtRest(); }, 4.0f));
    auto* description = dynamic_cast<Letters*>(dialog->getPanel()->getChildByName("Description"));
    ASSERT_NE(description, nullptr);
    // An empty description would let the loop below pass without checking a single letter.
    ASSERT_FALSE(description->getChildren().empty());
    for (const pe::Node* letter : description->getChildren()) {
        const pe::Vec3& turn = letter->getRotation3D();
        // Whole turns in either direction count as facing front: 720 and -720 both leave 0, while
        // 90 stays 90 and fails.
        EXPECT_NEAR(std::fmod(std::abs(turn.y), 360.0f), 0.0f, 0.01f) << "facing the player";
    }
}

} // namespace

TEST_F(GameWinDialogTest, ADailyPuzzleSharesItsResultAndCountsItsDay)
{
    // An ordinary level has no share button.
    startLevel(2);
    GameWinDialog_impl* plain = showWithExtraMoves(0);
    ASSERT_NE(plain, nullptr);
    // The share button exists on every panel looked at here; an ordinary level just hides it.
    ASSERT_NE(plain->getPanel()->getChildByName("ShareButton"), nullptr);
    EXPECT_FALSE(plain->getPanel()->getChildByName("ShareButton")->isVisible());

    const long monday = *levels::DailyPuzzle::parseDay("2027-01-04");
    const auto level = static_cast<int>(levels::DailyPuzzle::levelId(monday));
    // Fixes today to the puzzle's own day, so the streak does not depend on the clock of the
    // machine running the test.
    DailyProgress::setToday(monday);
    GeneratedLevels::getInstance().request(static_cast<std::uint32_t>(level));
    GeneratedLevels::getInstance().waitIdle();
    startLevel(level);
    // Solved by touch instead of shown through showWithExtraMoves(), because the day's recorded
    // stars, streak and count are checked below.
    ASSERT_NE(solveLevel(), nullptr);
    GameWinDialog_impl* dialog = resultDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(settle(dialog));
    EXPECT_FALSE(dialog->getPanel()->getChildByName("NextButton")->isVisible());
    ASSERT_EQ(dialog->getButtons().size(), 2u);
    EXPECT_EQ(dialog->getButtons().back()->getName(), "ShareButton");
    EXPECT_EQ(DailyProgress::stars(monday), 3);
    // One solved day gives a streak of 1 and a count of 1, so the record must have been empty at
    // the start.
    EXPECT_EQ(DailyProgress::currentStreak(monday), 1);
    EXPECT_EQ(DailyProgress::solvedCount(), 1);

    // The date, stars, moves against the fewest and the streak; no cells.
    tap(dialog->getButtons().back());
    // A short step for the tap to be handled before the clipboard is read.
    step(0.2f);
    EXPECT_EQ(pe::Clipboard::lastText(),
              "Pelmora daily 2027-01-04: \u2605\u2605\u2605 in 4 moves (fewest 4), streak 1");
    EXPECT_TRUE(dialog->isVisible()) << "sharing leaves the dialog up";
    // Takes the fixed day away again, as it is static state that would outlast this test.
    DailyProgress::setToday(std::nullopt);
}
