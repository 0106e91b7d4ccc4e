#include "game/control/ControlTestFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/io/PlistReader.h"
#include "engine/io/SaveWriter.h"
#include "game/board/Board.h"
#include "game/control/GameController.h"
#include "game/services/AnalyticsPlugin.h"
#include "game/services/ServicePlugins.h"

#include <memory>

using pe::test::ControlTest;
using pe::test::RecordingGame;

namespace {

class GameControllerTest : public ControlTest {
protected:
    GameController* controller() { return GameController::getInstance(); }
    // Makes `moves` moves on the model (each also refreshes the play scene).
    void makeMoves(int moves)
    {
        for (int i = 0; i < moves; ++i)
            controller()->getModel().incementMoveCount(true);
    }
};

// Records the analytics events the controller sends.
class RecordingAnalytics : public AnalyticsPlugin {
public:
    explicit RecordingAnalytics(std::vector<std::string>& events) : m_events(events) {}
    void init(const pe::ValueDictionary*) override {}
    void logScreen(const std::string&) override {}
    void logEvent(const std::string& category, const std::string& action, const std::string& label, int value) override
    {
        m_events.push_back(category + "/" + action + "/" + label + "/" + std::to_string(value));
    }
    void logException(const std::string&, bool) override {}
    void logTiming(const std::string&, int, const std::string&, const std::string&) override {}
    void logSocial(const std::string&, const std::string&, const std::string&) override {}

private:
    std::vector<std::string>& m_events;
};

TEST_F(GameControllerTest, FirstInstallStoresThreeHintsAndLevelOneThenSelectsIt)
{
    EXPECT_EQ(stored(Progress::kMaxHintKey), -1);
    controller()->firstInstall();
    EXPECT_TRUE(logged("Controller::First Install"));
    EXPECT_EQ(stored(Progress::kMaxHintKey), 3);
    EXPECT_EQ(stored(Progress::kLastPlayedLevelKey), 1);

    controller()->nextLevel(true); // level index 2, so that selecting 1 shows
    controller()->setLevelIndex(0);
    EXPECT_EQ(controller()->getLevelIndex(), 1);
    EXPECT_EQ(controller()->getModel().getCachedLevelId(), 1u);
}

// A kill between two saves of a first install left the hints without the
// level, and the next start, seeing the hints, never stored the level: the
// first install is one save, so the settings file never holds one alone.
TEST_F(GameControllerTest, FirstInstallIsOneSaveOfBothSettings)
{
    GameController* made = controller();
    pe::SaveWriter& writer = pe::SaveWriter::getInstance();
    writer.flush();
    const std::uint64_t before = writer.getSubmittedCount();
    made->firstInstall();
    EXPECT_EQ(writer.getSubmittedCount() - before, 1u) << "one save, not one per setting";
    writer.flush();
    const pe::Value onDisk = pe::PlistReader::readFile(pe::KeyValueStore::getInstance().filePath());
    EXPECT_EQ(onDisk[Progress::kMaxHintKey].asText(), "3");
    EXPECT_EQ(onDisk[Progress::kLastPlayedLevelKey].asText(), "1");
}

TEST_F(GameControllerTest, SelectingContinuesTheLastPlayedLevel)
{
    pe::KeyValueStore::getInstance().setIntegerForKey(Progress::kLastPlayedLevelKey, 2);
    controller()->setLevelIndex(-5);
    EXPECT_EQ(controller()->getLevelIndex(), 2);
}

TEST_F(GameControllerTest, SelectingALevelWithoutRowChangesNothing)
{
    controller()->setLevelIndex(2);
    makeMoves(2);
    controller()->setLevelIndex(99);
    EXPECT_EQ(controller()->getLevelIndex(), 2);
    EXPECT_EQ(controller()->getModel().getMoveCount(), 2);

    // Nothing stored (no first install yet): selecting "the last played"
    // level has nothing to select and must not land on a level 0.
    controller()->setLevelIndex(0);
    EXPECT_EQ(controller()->getLevelIndex(), 2);
}

TEST_F(GameControllerTest, SelectingALevelResetsTheMoveCount)
{
    useTheme("coin_looks");
    makeMoves(3);
    controller()->setLevelIndex(2);
    EXPECT_EQ(controller()->getModel().getMoveCount(), 0);
}

TEST_F(GameControllerTest, SelectingALevelResetsTheMoveCountWithoutCoinLooks)
{
    // No theme: the model keeps its count when re-reading the looks, so the
    // controller must clear it itself.
    controller()->setLevelIndex(1);
    makeMoves(3);
    controller()->setLevelIndex(2);
    EXPECT_EQ(controller()->getModel().getMoveCount(), 0);
}

TEST_F(GameControllerTest, UsingHintWithNoneLeftChangesNothing)
{
    RecordingGame game;
    controller()->setGame(&game);
    controller()->setMaxHint(0);
    game.events.clear();

    EXPECT_FALSE(controller()->usingHint());
    EXPECT_EQ(stored(Progress::kMaxHintKey), 0);
    EXPECT_FALSE(controller()->getHintActivated());
    EXPECT_TRUE(game.events.empty());
    controller()->setGame(nullptr);
}

TEST_F(GameControllerTest, UsingTheLastHintStoresZeroAndActivatesIt)
{
    RecordingGame game;
    controller()->setGame(&game);
    controller()->setMaxHint(1);
    game.events.clear();

    EXPECT_TRUE(controller()->usingHint());
    EXPECT_EQ(stored(Progress::kMaxHintKey), 0);
    EXPECT_TRUE(controller()->getHintActivated());
    // No move made: refreshed, not restarted.
    EXPECT_EQ(game.events, std::vector<_GAME_EVENTS_>{GAME_EVENT_REFRESH});
    controller()->setGame(nullptr);
}

TEST_F(GameControllerTest, UsingAHintAfterAMoveRestartsTheLevel)
{
    RecordingGame game;
    controller()->setMaxHint(1);
    makeMoves(2);
    controller()->setGame(&game);

    EXPECT_TRUE(controller()->usingHint());
    EXPECT_EQ(controller()->getModel().getMoveCount(), 0);
    EXPECT_EQ(game.events, (std::vector<_GAME_EVENTS_>{GAME_EVENT_REFRESH, GAME_EVENT_RESTART_LEVEL}));
    controller()->setGame(nullptr);
}

TEST_F(GameControllerTest, HintCountTextAndStoredCounts)
{
    struct Case {
        int set;
        int stored;
        const char* text;
    };
    const Case cases[] = {{0, 0, "0"}, {-4, 0, "0"}, {7, 7, "7"}, {9999, 9999, "9999"}, {123456, 123456, "9999"}};
    for (const Case& c : cases) {
        controller()->setMaxHint(c.set);
        EXPECT_EQ(controller()->getMaxHint(), c.stored) << c.set;
        EXPECT_EQ(controller()->getHintCountText(), c.text) << c.set;
    }
    controller()->initMaxHint();
    EXPECT_EQ(stored(Progress::kMaxHintKey), 3);
}

TEST_F(GameControllerTest, RankForFiveCoinsByMoves)
{
    controller()->setLevelIndex(1);
    ASSERT_EQ(controller()->getModel().getLevelData(1).coins.size(), 5u);
    const std::pair<int, int> movesToRank[] = {{5, 2}, {6, 2}, {7, 1}, {8, 0}, {12, 0}};
    for (const auto& [moves, rank] : movesToRank) {
        controller()->getModel().setMoveCount(moves);
        EXPECT_EQ(controller()->getCurrentLevelRank(), rank) << moves << " moves";
    }
}

TEST_F(GameControllerTest, LastLevelIsTheHighestIdAndTheCurrentLevelStaysReadable)
{
    controller()->setLevelIndex(2);
    EXPECT_FALSE(controller()->isLastLevel());
    // The look-ahead left level 3 in the cache; level 2 is read again on demand.
    EXPECT_EQ(controller()->getModel().getLevelData(2).coins.size(), 2u);

    controller()->setLevelIndex(3);
    makeMoves(1);
    EXPECT_TRUE(controller()->isLastLevel());
    EXPECT_EQ(controller()->getLevelIndex(), 3);
    EXPECT_EQ(controller()->getModel().getMoveCount(), 1);
    EXPECT_EQ(controller()->getModel().getCachedLevelId(), 3u);
}

TEST_F(GameControllerTest, EventsReachTheRegisteredPlaySceneOnly)
{
    // None registered: every sender runs and nothing is delivered anywhere.
    controller()->setLevelIndex(1);
    controller()->gameRefresh();
    controller()->restartLevel();
    controller()->nextLevel(true);
    controller()->levelSolved();
    EXPECT_EQ(controller()->getLevelIndex(), 2);

    RecordingGame game;
    controller()->setGame(&game);
    EXPECT_EQ(controller()->getGame(), &game);
    makeMoves(1);
    controller()->restartLevel();
    EXPECT_EQ(controller()->getModel().getMoveCount(), 0);
    controller()->nextLevel(false);
    controller()->levelSolved();
    EXPECT_EQ(controller()->getLevelIndex(), 1);
    EXPECT_EQ(game.events, (std::vector<_GAME_EVENTS_>{GAME_EVENT_REFRESH, GAME_EVENT_RESTART_LEVEL,
                                                       GAME_EVENT_LEVEL_CHANGED, GAME_EVENT_LEVEL_SOLVED}));

    controller()->setGame(nullptr);
    controller()->gameRefresh();
    EXPECT_EQ(game.events.size(), 4u);
}

TEST_F(GameControllerTest, SolvingClearsTheActiveHint)
{
    controller()->setMaxHint(2);
    ASSERT_TRUE(controller()->usingHint());
    controller()->levelSolved();
    EXPECT_FALSE(controller()->getHintActivated());

    ASSERT_TRUE(controller()->usingHint());
    controller()->deactivateHint();
    EXPECT_FALSE(controller()->getHintActivated());
}

TEST_F(GameControllerTest, LevelTitleNamesTheIndex)
{
    controller()->setLevelIndex(3);
    EXPECT_EQ(controller()->getLevelTitle(), "Level 3");
}

// The board is built from the cached record of the current level; the level
// is remembered and reported.
TEST_F(GameControllerTest, CreateBoardBuildsTheLevelAndRecordsIt)
{
    std::vector<std::string> events;
    ServicePlugins::setAnalytics(std::make_unique<RecordingAnalytics>(events));
    controller()->setLevelIndex(3);

    {
        pe::RefPtr<Board> board = Board::createBoard(*controller());
        ASSERT_NE(board.get(), nullptr);
        EXPECT_TRUE(board->isHexBoard());
        EXPECT_EQ(board->getCells().size(), 3u);
    }
    // The board was handed out autoreleased.
    pe::AutoreleasePool::instance().drain();
    EXPECT_EQ(controller()->getBoardType(), 1);
    EXPECT_EQ(stored(Progress::kLastPlayedLevelKey), 3);
    EXPECT_EQ(events, std::vector<std::string>{"Board/createBoard/Level/3"});
    ServicePlugins::setAnalytics(nullptr);
}

} // namespace
