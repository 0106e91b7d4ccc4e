#include "game/board/BoardTestFixture.h"

#include "engine/nodes/DrawNode.h"

#include "game/model/rules/RulesTestFixture.h"

using pe::test::BoardTest;
using pe::test::drawLevel;
using pe::test::GridSet;

namespace {

// Two rows of five, each with a right-going coin: row 0 is full from the
// start; row 1 leaves (0, 1) and (1, 1) empty. Coin 1 to (1, 1) is a move
// that does not solve; coin 1 to (0, 1), the hint, solves.
_Level_Data_ twoRowLevel()
{
    _Level_Data_ level = drawLevel(0, {".....", "....."}, {{0, 0, DIRECTION_R}, {2, 1, DIRECTION_R}});
    // Each hint holds column, row and coin index. The first sends coin 1 to (0, 1); the second
    // names coin 0 on the cell where it already stands.
    level.hints = {{0, 1, 1}, {0, 0, 0}};
    return level;
}

class BoardMoveTest : public BoardTest {};

TEST_F(BoardMoveTest, RestartPutsCoinsOnTheirCellsWithTagsAndZOrders)
{
    BoardMove* board = play(twoRowLevel());
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getCoins().size(), 2u);
    // Coin tags are 256 plus the coin's index, while cell tags are column plus row times width:
    // (3, 1) on a board five wide gives 8.
    EXPECT_EQ(coin(0)->getTag(), 256);
    EXPECT_EQ(coin(1)->getTag(), 257);
    EXPECT_EQ(coin(0)->getLocalZOrder(), Board_prototype::kCoinZOrder);
    EXPECT_EQ(cellAt(3, 1)->pe::Node::getTag(), 3 + 1 * 5);
    EXPECT_EQ(cellAt(3, 1)->getLocalZOrder(), Board_prototype::kCellZOrder);
    // The starting position counts as one step, so 1 means that there is nothing to undo.
    EXPECT_EQ(board->undoStepNums(), 1);
    // A coin's own cell is not in the set. Coin 0 powers the rest of row 0, and coin 1 on (2, 1)
    // reaches only the two cells to its right.
    EXPECT_EQ(poweredCells(), (GridSet{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {3, 1}, {4, 1}}));
    expectMatchesRules("after restart");
}

TEST_F(BoardMoveTest, DragShowsPreviewThatJumpsAndADropCounts)
{
    play(twoRowLevel());
    press(cellPoint(2, 1));
    ASSERT_NE(board()->getDraggedCoin(), nullptr);
    EXPECT_EQ(board()->getDraggedCoin()->getLocalZOrder(), Board_prototype::kDraggedZOrder);
    // Lifted, the coin's line is gone; the preview stands on the cell it left.
    ASSERT_NE(board()->getPreviewCoin(), nullptr);
    EXPECT_EQ(board()->getPreviewCoin()->getGridPos(), (pe::Vec2{2.0f, 1.0f}));
    EXPECT_EQ(board()->getPreviewCoin()->getLocalZOrder(), Board_prototype::kPreviewZOrder);
    EXPECT_TRUE(board()->getPreviewCoin()->isPreview());
    EXPECT_FALSE(board()->isReady());

    moveTo(cellPoint(1, 1));
    ASSERT_NE(board()->getPreviewCoin(), nullptr);
    EXPECT_EQ(board()->getPreviewCoin()->getGridPos(), (pe::Vec2{1.0f, 1.0f}));
    // Over a powered cell no preview is offered and the guide line shows.
    moveTo(cellPoint(3, 0));
    // Cell (3, 0) lies on coin 0's line, so the coin cannot be dropped there.
    EXPECT_EQ(board()->getPreviewCoin(), nullptr);
    EXPECT_NE(board()->getDraggedCoin()->getChildByTag(Coin::kGuideLineTag), nullptr);
    moveTo(cellPoint(1, 1));
    release(cellPoint(1, 1));
    // Long enough for powering, which takes 1.4 s, to finish before the powered cells are read.
    seconds(1.6f);
    EXPECT_EQ(moves(), 1);
    EXPECT_EQ(board()->undoStepNums(), 2);
    EXPECT_EQ(coin(1)->getGridPos(), (pe::Vec2{1.0f, 1.0f}));
    EXPECT_EQ(poweredCells(), (GridSet{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 1}, {3, 1}, {4, 1}}));
    expectMatchesRules("after the move");
}

// The preview's own light lies ahead of a coin dragged along its line: each
// cell it reaches takes the preview at once, and a drop on the first move
// into such a cell counts.
TEST_F(BoardMoveTest, DraggingAlongItsOwnLineKeepsThePreview)
{
    play(drawLevel(0, {"....."}, {{0, 0, DIRECTION_R}}));
    press(cellPoint(0, 0));
    ASSERT_NE(board()->getPreviewCoin(), nullptr);
    for (int x = 1; x <= 3; ++x) {
        SCOPED_TRACE("over cell " + std::to_string(x));
        ASSERT_TRUE(board()->isFreeForPreview(cellAt(x, 0))) << "lit only by the preview";
        moveTo(cellPoint(x, 0));
        ASSERT_NE(board()->getPreviewCoin(), nullptr);
        EXPECT_EQ(board()->getPreviewCoin()->getGridPos(), (pe::Vec2{static_cast<float>(x), 0.0f}));
    }
    release(cellPoint(3, 0));
    seconds(1.6f);
    EXPECT_EQ(moves(), 1);
    EXPECT_EQ(coin(0)->getGridPos(), (pe::Vec2{3.0f, 0.0f}));
    EXPECT_FALSE(board()->getIsReturning());
    expectMatchesRules("dropped along its own line");

    // Another coin's light is no free cell.
    m_board->removeFromParent();
    play(drawLevel(0, {".....", "....."}, {{0, 0, DIRECTION_R}, {4, 1, DIRECTION_U}}));
    press(cellPoint(4, 1));
    EXPECT_FALSE(board()->isFreeForPreview(cellAt(2, 0)));
    release(cellPoint(4, 1));
}

// The guide line of a lifted coin and of its preview stays on the board:
// each band ends at the far edge of the last cell of its run of cells, a
// hole ends it, and a direction with no cell beyond draws nothing.
TEST_F(BoardMoveTest, GuideLinesEndAtTheirLastCell)
{
    // Row 1 has a hole at (2, 1); nothing lies above row 0.
    play(drawLevel(0, {".....", "..#..", "....."},
                   {{2, 0, DIRECTION_U | DIRECTION_R | DIRECTION_D | DIRECTION_L}, {0, 2, 0}}));
    press(cellPoint(2, 0));
    RealCoin* preview = board()->getPreviewCoin();
    ASSERT_NE(preview, nullptr);
    const auto* guide = dynamic_cast<const pe::DrawNode*>(preview->getChildByTag(Coin::kGuideLineTag));
    ASSERT_NE(guide, nullptr);
    ASSERT_FALSE(guide->getVertices().empty());
    // The band's extent in board points.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const pe::DrawVertex& vertex : guide->getVertices()) {
        const pe::Vec2 at = board()->convertToNodeSpace(guide->convertToWorldSpace(vertex.position));
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        bottom = std::min(bottom, at.y);
        top = std::max(top, at.y);
    }
    const pe::Size cell = board()->getCellSize();
    const float tolerance = 0.5f;
    EXPECT_NEAR(right, cellAt(4, 0)->getPositionX() + cell.width / 2.0f, tolerance) << "to the row's last cell";
    EXPECT_NEAR(left, cellAt(0, 0)->getPositionX() - cell.width / 2.0f, tolerance);
    EXPECT_LE(top, cellAt(2, 0)->getPositionY() + cell.height / 2.0f + tolerance) << "no cell above: no band";
    EXPECT_GE(bottom, cellAt(2, 0)->getPositionY() - cell.height / 2.0f - tolerance) << "the hole ends the band";
    EXPECT_GE(left, 0.0f);
    EXPECT_LE(right, board()->getContentSize().width);

    // Held off the board the coin shows no line at all.
    moveTo({cellPoint(2, 0).x, 470.0f});
    const auto* held = dynamic_cast<const pe::DrawNode*>(board()->getDraggedCoin()->getChildByTag(Coin::kGuideLineTag));
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->getVertices().empty());
    release(cellPoint(2, 0));
}

TEST_F(BoardMoveTest, DropOnItsOwnCellCountsNothing)
{
    play(twoRowLevel());
    drag(2, 1, 2, 1);
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(board()->undoStepNums(), 1);
    expectMatchesRules("back on its own cell");
}

TEST_F(BoardMoveTest, RejectedAndCancelledDropsFlyBackAndCountNothing)
{
    // Release and cancel must end alike, so both run through the same steps.
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "released off the board");
        play(twoRowLevel());
        const pe::Vec2 offBoard{300.0f, 460.0f};
        press(cellPoint(2, 1));
        moveTo(offBoard);
        EXPECT_EQ(board()->getPreviewCoin(), nullptr);
        if (cancelled)
            cancel(offBoard);
        else
            release(offBoard);
        // While this flag is set the coin is still on its way, which is why the press that follows
        // must not pick up another one.
        EXPECT_TRUE(board()->getIsReturning());
        // A touch while it flies back is not claimed.
        press(cellPoint(0, 0));
        EXPECT_EQ(board()->getDraggedCoin(), nullptr);
        release(cellPoint(0, 0));
        seconds(0.5f);
        EXPECT_FALSE(board()->getIsReturning());
        EXPECT_EQ(coin(1)->getPosition(), cellAt(2, 1)->getPosition());
        EXPECT_EQ(moves(), 0);
        EXPECT_EQ(board()->undoStepNums(), 1);
        expectMatchesRules("after the coin flew back");
        // The next pass calls play() again, so the old board has to leave the scene first.
        m_board->removeFromParent();
    }
}

TEST_F(BoardMoveTest, UndoCountsUpThenBackDownOncePoweringHasFinished)
{
    play(twoRowLevel());
    drag(2, 1, 1, 1);
    ASSERT_EQ(moves(), 1);
    board()->undo();
    // The undo step is gone immediately, while the move count waits for powering: 0.6 s is too
    // early, 2.2 s in total is enough.
    EXPECT_EQ(board()->undoStepNums(), 1);
    seconds(0.6f);
    // Powering runs for 1.4 s; the move is counted back only after it.
    EXPECT_EQ(moves(), 1);
    EXPECT_TRUE(board()->isScheduled(BoardMove::kWaitForPoweringKey));
    seconds(1.6f);
    EXPECT_EQ(moves(), 0);
    EXPECT_FALSE(board()->isScheduled(BoardMove::kWaitForPoweringKey));
    EXPECT_EQ(coin(1)->getGridPos(), (pe::Vec2{2.0f, 1.0f}));
    EXPECT_EQ(coin(1)->getPosition(), cellAt(2, 1)->getPosition());
    expectMatchesRules("after undo");
    // With only the starting position left, another undo must change nothing; the count stays 0
    // and does not fall to -1.
    board()->undo();
    seconds(2.0f);
    EXPECT_EQ(moves(), 0);
}

// A second finger can press restart while one holds a coin, or right after
// an undo: the restart leaves no held coin behind and counts nothing back.
TEST_F(BoardMoveTest, RestartDuringADragOrAnUndoLeavesAFreshStart)
{
    play(twoRowLevel());
    press(cellPoint(2, 1));
    moveTo(cellPoint(1, 1));
    // The restart takes the held coin off the board, so a reference is needed to ask for its
    // parent afterwards.
    pe::RefPtr<RealCoin> held = board()->getDraggedCoin();
    ASSERT_NE(held.get(), nullptr);
    board()->undo();
    EXPECT_EQ(held->getParent(), board()) << "no undo while a coin is held";
    board()->restart();
    EXPECT_EQ(held->getParent(), nullptr);
    // The finger lifts after the restart. This late release belongs to a coin that is gone and
    // must not count as a move.
    release(cellPoint(1, 1));
    seconds(1.5f);
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(board()->getCoins().size(), 2u);
    expectMatchesRules("restarted during a drag");

    drag(2, 1, 1, 1);
    ASSERT_EQ(moves(), 1);
    board()->undo();
    controller()->getModel().setMoveCount(0); // the controller's restartLevel does this
    board()->restart();
    // Three seconds go well past the 1.4 s of powering, so a wait left over from the undo would
    // have lowered the count by now.
    seconds(3.0f);
    EXPECT_EQ(moves(), 0) << "the undone move is not counted off the fresh start";
    EXPECT_EQ(board()->undoStepNums(), 1);
    expectMatchesRules("restarted during an undo");
}

TEST_F(BoardMoveTest, CompletionRunsOnceAndItsTimerGoes)
{
    play(twoRowLevel());
    // With coin 1 on (0, 1) its line covers the other four cells of row 1, which solves the level
    // and starts the completion check.
    drag(2, 1, 0, 1, 0.0f);
    EXPECT_TRUE(board()->isScheduled(BoardMove::kCheckCompletedKey));
    seconds(1.1f);
    EXPECT_FALSE(board()->isScheduled(BoardMove::kCheckCompletedKey));
    // After completion the board no longer takes play, and half a second later the cells all hold
    // coins without arrows.
    EXPECT_FALSE(board()->isReadyToPlay());
    seconds(0.5f);
    for (const CellBase* cell : board()->getCells()) {
        const auto* placed = dynamic_cast<const Coin*>(cell->getPlacedCoin());
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->getChildByTag(Coin::kArrowTag), nullptr);
    }
    expectMatchesRules("solved");
}

TEST_F(BoardMoveTest, MakingTheBoardReadyAgainKeepsOneTouchListener)
{
    play(twoRowLevel());
    // Taken once the board is already ready, so a second listener would raise the number. It would
    // also handle one drag twice, which the move and undo counts below would show.
    const std::size_t listeners = director()->getEventDispatcher().getListenerCount();
    board()->setReadyToPlay(true);
    board()->setReadyToPlay(true);
    EXPECT_EQ(director()->getEventDispatcher().getListenerCount(), listeners);
    drag(2, 1, 1, 1);
    EXPECT_EQ(moves(), 1);
    EXPECT_EQ(board()->undoStepNums(), 2);
}

TEST_F(BoardMoveTest, TouchesBeforeTheBoardIsReadyAreNotClaimed)
{
    m_level = twoRowLevel();
    // Built by hand where other tests use play(), so that the touch arrives after the restart but
    // before the board is ready.
    m_board = dynamic_cast<BoardMove*>(Board::create(m_level));
    m_scene->addChild(m_board.get());
    seconds(1.5f);
    board()->restart();
    seconds(0.7f);
    press(cellPoint(0, 0));
    EXPECT_EQ(board()->getDraggedCoin(), nullptr);
    release(cellPoint(0, 0));
}

TEST_F(BoardMoveTest, DuringAHintOnlyTheHintedCoinMovesAndOnlyToTheHintCell)
{
    controller()->setMaxHint(1);
    ASSERT_TRUE(controller()->usingHint());
    play(twoRowLevel());
    ASSERT_NE(board()->getChildByTag(board()->getHintGuideTag()), nullptr);
    EXPECT_EQ(board()->getHintCoin(), coin(1));
    // The other coin is not picked up.
    press(cellPoint(0, 0));
    EXPECT_EQ(board()->getDraggedCoin(), nullptr);
    release(cellPoint(0, 0));
    // The hinted coin offers no preview on another cell and flies back; put
    // back on its own cell it counts nothing either: the guide stays.
    drag(2, 1, 4, 1);
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(board()->getHintIndex(), 0);
    drag(2, 1, 2, 1);
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(board()->getHintIndex(), 0);
    EXPECT_EQ(board()->getHintCoin(), coin(1));
    drag(2, 1, 0, 1);
    EXPECT_EQ(moves(), 1);
    EXPECT_EQ(board()->getHintIndex(), 1);
    EXPECT_EQ(board()->getHintCoin(), coin(0));
}

// Once the guide's target has reached its cell, a dotted link runs from the
// hinted coin to that cell, its light moving towards the cell, and the
// target pulses. A counted drop of the hinted coin takes them away.
TEST_F(BoardMoveTest, TheHintLinksTheCoinToItsTargetAndThePulsingTargetLeadsOn)
{
    controller()->setMaxHint(1);
    ASSERT_TRUE(controller()->usingHint());
    play(twoRowLevel());
    seconds(0.9f); // the guide's spin and the target's flight are over
    const pe::Node* link = board()->getChildByTag(board()->getHintLinkTag());
    ASSERT_NE(link, nullptr);
    const pe::Vec2 from = cellAt(2, 1)->getPosition();
    const pe::Vec2 to = cellAt(0, 1)->getPosition();
    ASSERT_GE(link->getChildrenCount(), 3u);
    float lastX = from.x;
    for (const pe::Node* dot : link->getChildren()) {
        EXPECT_NEAR(dot->getPositionY(), from.y, 0.01f) << "on the straight path";
        EXPECT_LT(dot->getPositionX(), lastX) << "in order, from the coin towards the cell";
        EXPECT_GT(dot->getPositionX(), to.x);
        lastX = dot->getPositionX();
    }
    // The light runs: which dot is brightest moves from the coin's end on.
    auto brightest = [link] {
        std::size_t index = 0;
        std::uint8_t most = 0;
        for (std::size_t i = 0; i < link->getChildren().size(); ++i) {
            if (link->getChildren()[i]->getOpacity() > most) {
                most = link->getChildren()[i]->getOpacity();
                index = i;
            }
        }
        return index;
    };
    const std::size_t lit = brightest();
    frames(6);
    EXPECT_GT(brightest(), lit);
    const pe::Node* target = board()->getChildByTag(board()->getHintTargetTag());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getPosition(), to);
    const float scale = target->getScaleX();
    seconds(0.3f);
    EXPECT_NE(target->getScaleX(), scale) << "the target pulses";

    // Picked up, the coin leaves the link in place to lead it; dropped on
    // the target, the link and the target go with the step.
    const pe::RefPtr<pe::Node> first(const_cast<pe::Node*>(link));
    const pe::RefPtr<pe::Node> firstTarget(const_cast<pe::Node*>(target));
    press(from);
    EXPECT_EQ(first->getParent(), board());
    moveTo(to);
    release(to);
    EXPECT_EQ(moves(), 1);
    EXPECT_EQ(board()->getHintIndex(), 1);
    EXPECT_EQ(first->getParent(), nullptr) << "the step's link is gone";
    EXPECT_EQ(firstTarget->getParent(), nullptr) << "the step's target is gone";
}

TEST_F(BoardMoveTest, ExitAnimationSendsCoinsLeftAndRightOfTheMiddle)
{
    // Five coins without directions fill a single row, which puts the middle at column 2 with two
    // coins on either side.
    play(drawLevel(0, {"....."}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
    std::vector<float> startX;
    for (int i = 0; i < 5; ++i)
        startX.push_back(coin(i)->getPositionX());
    // destroy() empties the board's own lists at once while the coins are still flying, so the
    // test keeps references of its own.
    std::vector<pe::RefPtr<RealCoin>> coins(board()->getCoins().begin(), board()->getCoins().end());
    board()->destroy();
    EXPECT_TRUE(board()->getCells().empty());
    EXPECT_TRUE(board()->getCoins().empty());
    seconds(0.3f);
    EXPECT_LT(coins[0]->getPositionX(), startX[0]);
    EXPECT_LT(coins[1]->getPositionX(), startX[1]);
    // The middle coin may leave on either side, so it is only required to have moved.
    EXPECT_NE(coins[2]->getPositionX(), startX[2]);
    EXPECT_GT(coins[3]->getPositionX(), startX[3]);
    EXPECT_GT(coins[4]->getPositionX(), startX[4]);
    seconds(0.5f);
    for (const pe::RefPtr<RealCoin>& flown : coins)
        EXPECT_EQ(flown->getParent(), nullptr);
    EXPECT_EQ(board()->getChildrenCount(), 0u);
}

} // namespace
