/*
 * Plays random accepted drags on a real board, then walks the move history back with undo and
 * forward with redo, comparing coin positions, move count and step counts with what was recorded
 * on the way. After each of these steps the drawn board is also checked against the rules model.
 * Every action has to finish its animations before the next check, because the move count changes
 * later than the undo call itself. The fixed scenarios further down cover requests made too early,
 * restart, and redo while a hint is running.
 */
#include "game/board/BoardRandomPlay.h"

#include "game/model/rules/RulesTestFixture.h"

#include <map>

namespace {

using pe::test::drawLevel;
using pe::test::RandomPlayTest;

// Directions are bit flags, so one coin can take several, as R | DR does in the last case below.
constexpr std::uint32_t U = DIRECTION_U;
constexpr std::uint32_t R = DIRECTION_R;
constexpr std::uint32_t D = DIRECTION_D;
constexpr std::uint32_t UR = DIRECTION_UR;
constexpr std::uint32_t DR = DIRECTION_DR;
constexpr std::uint32_t DL = DIRECTION_DL;
constexpr std::uint32_t L = DIRECTION_L;

// Where every coin stands: coin index -> grid position.
using Standing = std::map<int, std::pair<int, int>>;

struct RoundTripCase {
    const char* name;
    _Level_Data_ level;
    // Random accepted drags made before the undo and redo walk.
    int moves;
    unsigned seed;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<RoundTripCase> roundTripCases()
{
    // The two numbers after each level are moves and seed: the first case tries up to 6 moves with
    // seed 3.
    return {
        // X's line triggers force-turn A, whose line triggers B.
        {"SquareForceTurnChain",
         drawLevel(0, {"....", "....", "...."}, {{1, 2, U}, {0, 0, R, true}, {3, 0, D, true}, {3, 2, L}}), 6, 3},
        // Force-turn coins that reach each other.
        {"SquareForceTurnCoinsReachingEachOther",
         drawLevel(0, {".....", ".....", "....."}, {{1, 1, U}, {1, 0, R, true}, {3, 0, L, true}, {4, 2, U}}), 6, 11},
        {"HexagonalForceTurnChain",
         drawLevel(1, {"....", "....", "....", "...."}, {{0, 3, UR}, {1, 1, DR, true}, {3, 1, DL, true}, {3, 3, L}}), 6,
         5},
        {"HexagonalWithHoles",
         drawLevel(1, {".....", ".#...", ".....", "...#."}, {{0, 0, R | DR}, {2, 1, DL, true}, {4, 2, UR, true}}), 5,
         9},
    };
}

class BoardMoveRedoTest : public RandomPlayTest, public ::testing::WithParamInterface<RoundTripCase> {
protected:
    // Keyed by coin index rather than by place in getCoins(), so two snapshots compare equal
    // whatever order the board holds its coins in.
    Standing standing() const
    {
        Standing where;
        for (const pe::RefPtr<RealCoin>& held : m_board->getCoins())
            where[held->getTag() - m_board->getCoinTagBase()] = {held->x, held->y};
        return where;
    }

    // A random accepted drag: a movable coin onto a cell the drop takes.
    bool moveRandomly(std::mt19937& random)
    {
        // A rejected drop or an occupied cell uses up one of the 40 attempts. False therefore
        // means either nothing to move or no accepted drag found in time.
        for (int attempt = 0; attempt < 40; ++attempt) {
            std::vector<RealCoin*> movable;
            for (const pe::RefPtr<RealCoin>& held : m_board->getCoins())
                if (held->isMovable())
                    movable.push_back(held.get());
            const std::vector<CellBase*>& cells = m_board->getCells();
            if (movable.empty() || cells.empty())
                return false;
            RealCoin* picked = movable[random() % movable.size()];
            auto* cell = dynamic_cast<Cell*>(cells[random() % cells.size()]);
            if (cell->isCoinPlaced())
                continue;
            const int before = moves();
            const pe::Vec2 from = worldOf(picked);
            const pe::Vec2 to = worldOf(cell);
            press(from);
            moveTo((from + to) * 0.5f);
            moveTo(to);
            // Each moveTo runs one frame, so the repeat gives the board another frame with the
            // coin over its target before the release.
            moveTo(to);
            release(to);
            settle();
            // The board does not report whether it took the drop; a count exactly one higher after
            // settling is the sign that it did.
            if (moves() == before + 1)
                return true;
        }
        return false;
    }

    void undoAndSettle()
    {
        // undo() starts the step, but the move is counted back only once powering has finished.
        // Without settle() the checks would still read the old count.
        m_board->undo();
        settle();
    }
    void redoAndSettle()
    {
        m_board->redo();
        settle();
    }
};

// Every step back and forth lands on the position the move history had,
// powers what the rules model powers there, and counts as the moves did.
TEST_P(BoardMoveRedoTest, UndoAndRedoRoundTripsAgreeWithTheRulesAfterEveryStep)
{
    const RoundTripCase& c = GetParam();
    std::string error;
    // Fails early with the model's own message if the level is not valid for the rules, before a
    // board is built from it.
    ASSERT_TRUE(RulesLevel::create(c.level, &error).has_value()) << error;
    start(c.level);
    // A fixed seed makes mt19937 give the same sequence on every run, so a failing walk can be
    // repeated.
    std::mt19937 random(c.seed);
    // history[0] is the start and history[k] the position after k moves, so it holds one entry
    // more than there are moves.
    std::vector<Standing> history{standing()};
    // c.moves is an upper limit: a solved level or a failed search for a drag ends the loop
    // sooner.
    for (int i = 0; i < c.moves && !allCellsCompleted(); ++i) {
        if (!moveRandomly(random))
            break;
        history.push_back(standing());
        expectMatchesRules("move " + std::to_string(i));
    }
    const int made = static_cast<int>(history.size()) - 1;
    // Two is the least that works, since the end of the test undoes twice and expects two steps to
    // redo.
    ASSERT_GE(made, 2) << "the case needs moves to walk back over";
    EXPECT_EQ(m_board->redoStepNums(), 0) << "nothing undone yet";

    for (int back = 1; back <= made; ++back) {
        undoAndSettle();
        const std::string context = "undo " + std::to_string(back);
        // With 6 moves made, the first undo must match history[5] and the sixth history[0].
        EXPECT_EQ(standing(), history[static_cast<std::size_t>(made - back)]) << context;
        EXPECT_EQ(moves(), made - back) << context;
        EXPECT_EQ(m_board->redoStepNums(), back) << context;
        expectMatchesRules(context);
    }
    for (int forth = 1; forth <= made; ++forth) {
        redoAndSettle();
        const std::string context = "redo " + std::to_string(forth);
        EXPECT_EQ(standing(), history[static_cast<std::size_t>(forth)]) << context;
        EXPECT_EQ(moves(), forth) << context;
        EXPECT_EQ(m_board->redoStepNums(), made - forth) << context;
        // undoStepNums() counts the start position too: it is 1 before any move and 3 after the
        // second redo.
        EXPECT_EQ(m_board->undoStepNums(), forth + 1) << context;
        expectMatchesRules(context);
    }
    redoAndSettle();
    EXPECT_EQ(moves(), made) << "a redo with nothing undone does nothing";
    EXPECT_EQ(standing(), history.back());

    // A new move after an undo: what was undone cannot be replayed any more.
    undoAndSettle();
    undoAndSettle();
    ASSERT_EQ(m_board->redoStepNums(), 2);
    // This uses the same generator as the walk, so the new drag is a further draw and not a repeat
    // of an earlier one.
    ASSERT_TRUE(moveRandomly(random));
    EXPECT_EQ(m_board->redoStepNums(), 0);
    const Standing afterNewMove = standing();
    redoAndSettle();
    EXPECT_EQ(standing(), afterNewMove);
    expectMatchesRules("redo after a new move");
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardMoveRedoTest, ::testing::ValuesIn(roundTripCases()),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique within the suite.
                             return std::string(info.param.name);
                         });

class BoardMoveRedoBasicsTest : public RandomPlayTest {};

// A redo asked for while an undo still counts back, or twice at once, is
// refused rather than counted with it; and a restart forgets what was undone.
TEST_F(BoardMoveRedoBasicsTest, RedoWaitsForTheUndoAndARestartForgetsIt)
{
    start(drawLevel(0, {"...", "...", "..."}, {{1, 2, U}, {0, 0, R, true}, {2, 0, D, true}}));
    // A settle time of 0 skips drag's fixed wait; settle() then runs only as many frames as the
    // board needs.
    drag(1, 2, 0, 1, 0.0f);
    settle();
    ASSERT_EQ(moves(), 1);
    // No frame runs between these three calls, so the redo and the second undo arrive while the
    // first undo is still pending.
    m_board->undo();
    m_board->redo();
    m_board->undo();
    settle();
    EXPECT_EQ(moves(), 0) << "one undo counted, the redo and second undo refused meanwhile";
    EXPECT_EQ(m_board->redoStepNums(), 1);
    m_board->redo();
    m_board->redo();
    settle();
    EXPECT_EQ(moves(), 1);
    EXPECT_EQ(m_board->redoStepNums(), 0);
    expectMatchesRules("after the redo");

    m_board->undo();
    settle();
    ASSERT_EQ(m_board->redoStepNums(), 1);
    // Goes through the controller, whose restart event reaches the board by way of the scene
    // object that start() registered.
    controller()->restartLevel();
    settle();
    EXPECT_EQ(m_board->redoStepNums(), 0);
    // The undo had already brought this back to 1, so it is the redo count above that shows the
    // restart's effect.
    EXPECT_EQ(m_board->undoStepNums(), 1);
}

// Coin 1 of two rows of five: to (1, 1) first (not solved), then to (0, 1).
_Level_Data_ twoStepHintLevel()
{
    // Coin 1 shines right from (2, 1). On (1, 1) it still leaves (0, 1) dark; on (0, 1) it fills
    // the row.
    _Level_Data_ level = drawLevel(0, {".....", "....."}, {{0, 0, R}, {2, 1, R}});
    level.hints = {{1, 1, 1}, {0, 1, 1}};
    return level;
}

// Redoing the hinted move advances the hint as the move did; a move undone
// before the hint began is not the hinted one and cannot be replayed.
TEST_F(BoardMoveRedoBasicsTest, RedoOfTheHintedMoveAdvancesTheHint)
{
    // The hint is switched on before play(), so the board is already in hint mode when it becomes
    // ready.
    controller()->setMaxHint(1);
    ASSERT_TRUE(controller()->usingHint());
    play(twoStepHintLevel());
    ASSERT_EQ(board()->getHintIndex(), 0);
    drag(2, 1, 1, 1);
    ASSERT_EQ(moves(), 1);
    ASSERT_EQ(board()->getHintIndex(), 1);
    board()->undo();
    // 2.5 s outlasts the powering that delays the count, so the undo is complete when the hint is
    // read.
    seconds(2.5f);
    EXPECT_EQ(board()->getHintIndex(), 0);
    EXPECT_EQ(board()->getHintCell(), cellAt(1, 1));
    ASSERT_EQ(board()->redoStepNums(), 1);
    board()->redo();
    seconds(2.5f);
    EXPECT_EQ(moves(), 1);
    EXPECT_EQ(board()->getHintIndex(), 1);
    // Both hint steps use coin 1, so only the cell tells the second step from the first.
    EXPECT_EQ(board()->getHintCell(), cellAt(0, 1));
    EXPECT_EQ(board()->getHintCoin(), coin(1));
    expectMatchesRules("after the redo");
}

TEST_F(BoardMoveRedoBasicsTest, AMoveUndoneBeforeTheHintIsNotReplayedDuringIt)
{
    _Level_Data_ level = twoStepHintLevel();
    // Keeps only the solving step, so the drag to (1, 1) below is a move the hint does not ask
    // for.
    level.hints = {{0, 1, 1}};
    // No hint is in use yet, which is why the drag to (1, 1) is accepted and leaves a step to
    // redo.
    play(level);
    drag(2, 1, 1, 1);
    board()->undo();
    seconds(2.5f);
    ASSERT_EQ(moves(), 0);
    ASSERT_EQ(board()->redoStepNums(), 1);
    controller()->setMaxHint(1);
    ASSERT_TRUE(controller()->usingHint());
    // Making the board ready again lets it take up the hint that was enabled after play().
    board()->setReadyToPlay(true);
    ASSERT_EQ(board()->getHintCell(), cellAt(0, 1));
    EXPECT_EQ(board()->redoStepNums(), 0) << "the undone move went to (1, 1), the hint goes to (0, 1)";
    board()->redo();
    seconds(2.5f);
    EXPECT_EQ(moves(), 0);
    // The coin still stands on its starting cell, so the refused redo moved nothing as well as
    // counting nothing.
    EXPECT_EQ(coin(1)->getGridPos(), (pe::Vec2{2.0f, 1.0f}));
}

} // namespace
