#include "game/drive/BoardAutoplay.h"

#include "game/board/BoardTestFixture.h"
#include "game/control/GameEventDelegate.h"

namespace {

using boardtest::shippedLevels;

using boardtest::BoardTest;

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

INSTANTIATE_TEST_SUITE_P(Packs, BoardAutoplayTest, ::testing::Range(0, 11));

} // namespace
