#include "game/drive/BoardAutoplay.h"

#include "game/board/BoardTestFixture.h"
#include "game/control/GameEventDelegate.h"
#include "game/model/rules/RulesTestFixture.h"

namespace {

using pe::test::shippedLevels;

using pe::test::BoardTest;
using pe::test::drawLevel;

// Stands in for the play scene: a solved event is remembered, a restart
// event restarts the board.
class SceneStandIn : public GameEventDelegate {
public:
    void onEvent(_GAME_EVENTS_ event) override
    {
        if (event == GAME_EVENT_LEVEL_SOLVED)
            ++solved;
        if (event == GAME_EVENT_RESTART_LEVEL && board)
            board->restart();
    }
    int solved = 0;
    BoardMove* board = nullptr;
};

class BoardAutoplayTest : public BoardTest, public ::testing::WithParamInterface<int> {
protected:
    void start(const _Level_Data_& level) { startWithoutEntry(level, &m_standIn, m_standIn.board); }
    void TearDown() override
    {
        controller()->setGame(nullptr);
        BoardTest::TearDown();
    }

    SceneStandIn m_standIn;
};

constexpr int kLevelsPerPack = 20;

// Every shipped level, its stored hints played through the touch path,
// solves with one move per step and the top rank.
TEST_P(BoardAutoplayTest, HintsSolveEveryShippedLevelWithThreeStars)
{
    const std::vector<_Level_Data_>& levels = shippedLevels();
    ASSERT_FALSE(levels.empty());
    const std::size_t first = static_cast<std::size_t>(GetParam() * kLevelsPerPack);
    for (std::size_t i = first; i < std::min(levels.size(), first + kLevelsPerPack); ++i) {
        const _Level_Data_& level = levels[i];
        SCOPED_TRACE("level " + std::to_string(level.id));
        ASSERT_FALSE(level.hints.empty());
        start(level);
        BoardAutoplay autoplay(BoardAutoplay::Mode::Hints, 0);
        autoplay.setBoard(board());
        const int solvedBefore = m_standIn.solved;
        for (int frame = 0; frame < 60 * 60 && m_standIn.solved == solvedBefore; ++frame) {
            autoplay.update();
            frames(1);
        }
        EXPECT_EQ(m_standIn.solved, solvedBefore + 1);
        EXPECT_EQ(moves(), static_cast<int>(level.hints.size()));
        // The top rank: at most one move beyond one per coin.
        EXPECT_LE(moves() - static_cast<int>(level.coins.size()), 1);
        expectMatchesRules("solved");
        m_board->removeFromParent();
        m_board = nullptr;
        frames(1);
    }
}

class BoardAutoplayRetryTest : public BoardTest {};

// A drop the board rejects is not a step done: the autoplay plays the step
// again once the board is ready, and the level is solved with one counted
// move per step.
TEST_F(BoardAutoplayRetryTest, ARejectedStepIsPlayedAgain)
{
    const std::vector<_Level_Data_>& levels = shippedLevels();
    const auto found = std::find_if(levels.begin(), levels.end(),
                                    [](const _Level_Data_& shipped) { return shipped.hints.size() >= 3; });
    ASSERT_NE(found, levels.end());
    const _Level_Data_ level = *found;
    play(level);
    BoardAutoplay autoplay(BoardAutoplay::Mode::Hints, 0);
    autoplay.setBoard(board());
    // The first press lands on the coin; the board then moves away under
    // the finger, so the release finds no cell.
    autoplay.update();
    frames(1);
    ASSERT_NE(board()->getDraggedCoin(), nullptr);
    const pe::Vec2 home = board()->getPosition();
    board()->setPosition(home + pe::Vec2{2000.0f, 0.0f});
    for (int i = 0; i < BoardAutoplay::kMovesPerDrag + 1; ++i) {
        autoplay.update();
        frames(1);
    }
    EXPECT_TRUE(board()->getIsReturning()) << "the drop was rejected";
    board()->setPosition(home);
    EXPECT_EQ(moves(), 0);
    for (int frame = 0; frame < 60 * 60 && board()->isReadyToPlay(); ++frame) {
        autoplay.update();
        frames(1);
    }
    EXPECT_FALSE(autoplay.hasGivenUp());
    EXPECT_EQ(moves(), static_cast<int>(level.hints.size()));
    EXPECT_FALSE(board()->isReadyToPlay()) << "solved";
}

// A step the board keeps rejecting is given up after a few plays, and the
// autoplay says it is finished without having solved the level.
TEST_F(BoardAutoplayRetryTest, AStepRejectedAgainAndAgainIsGivenUp)
{
    _Level_Data_ level = drawLevel(0, {".....", "....."}, {{0, 0, DIRECTION_R}, {4, 0, 0}});
    level.hints = {{4, 0, 0}}; // onto the other coin's cell
    play(level);
    BoardAutoplay autoplay(BoardAutoplay::Mode::Hints, 0);
    autoplay.setBoard(board());
    for (int frame = 0; frame < 60 * 30 && !autoplay.isFinished(); ++frame) {
        autoplay.update();
        frames(1);
    }
    EXPECT_TRUE(autoplay.isFinished());
    EXPECT_TRUE(autoplay.hasGivenUp());
    EXPECT_EQ(moves(), 0);
    EXPECT_TRUE(board()->isReadyToPlay());
}

INSTANTIATE_TEST_SUITE_P(Packs, BoardAutoplayTest, ::testing::Range(0, 11));

} // namespace
