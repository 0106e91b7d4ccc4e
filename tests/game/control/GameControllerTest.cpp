#include "game/control/ControlTestFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/io/PlistReader.h"
#include "engine/io/SaveWriter.h"
#include "game/board/Board.h"
#include "game/control/GameController.h"
#include "game/control/UserLevels.h"
#include "game/services/AnalyticsPlugin.h"
#include "game/services/ServicePlugins.h"

#include <memory>

using pe::test::ControlTest;
using pe::test::RecordingGame;

namespace {

class GameControllerTest : public ControlTest {
protected:
    // Fetched anew on each call, because the fixture destroys the instance before and after each
    // test and a kept pointer would dangle.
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
    // The plugin is handed over in a unique_ptr, so the events go to a vector the test owns and
    // can still read. That vector must outlive the plugin.
    explicit RecordingAnalytics(std::vector<std::string>& events) : m_events(events) {}
    void init(const pe::ValueDictionary*) override {}
    void logScreen(const std::string&) override {}
    void logEvent(const std::string& category, const std::string& action, const std::string& label, int value) override
    {
        // Joins the four values with slashes, so a whole event compares as one string, such as
        // "Board/createBoard/Level/3".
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
    // The test table ends at id 3, so 99 finds no row; both the index and the two moves must
    // survive the attempt.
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
    // Registered after the two moves, so their refresh events are not in the list compared below.
    controller()->setGame(&game);

    EXPECT_TRUE(controller()->usingHint());
    EXPECT_EQ(controller()->getModel().getMoveCount(), 0);
    // The order matters too: the refresh comes first, then the restart that the moves already made
    // call for.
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
    // The rank depends on the moves beyond one per coin. With five coins, 5 and 6 moves are 0 and
    // 1 beyond and give 2; 7 is 2 beyond and gives 1; from 8 on it is 0.
    const std::pair<int, int> movesToRank[] = {{5, 2}, {6, 2}, {7, 1}, {8, 0}, {12, 0}};
    for (const auto& [moves, rank] : movesToRank) {
        controller()->getModel().setMoveCount(moves);
        EXPECT_EQ(controller()->getCurrentLevelRank(), rank) << moves << " moves";
    }
}

TEST_F(GameControllerTest, RankCountsThisLevelsCoinsAfterTheResultsLookAhead)
{
    // The result dialog asks isLastLevel, which leaves level 2 (two coins) in
    // the cache; "again" then replays level 1 (five coins) on the same board.
    controller()->setLevelIndex(1);
    ASSERT_FALSE(controller()->isLastLevel());
    ASSERT_EQ(controller()->getModel().getCachedLevelId(), 2u);
    controller()->restartLevel();
    controller()->getModel().setMoveCount(5);
    EXPECT_EQ(controller()->getCurrentLevelRank(), 2);
    controller()->getModel().setMoveCount(7);
    EXPECT_EQ(controller()->getCurrentLevelRank(), 1);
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
    // Asking for the last level looks for a further one, and that must leave the move count and
    // the cached level as they were.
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
    // One event per call, in call order: the move, the restart, the level change and the solved
    // level.
    EXPECT_EQ(game.events, (std::vector<_GAME_EVENTS_>{GAME_EVENT_REFRESH, GAME_EVENT_RESTART_LEVEL,
                                                       GAME_EVENT_LEVEL_CHANGED, GAME_EVENT_LEVEL_SOLVED}));

    controller()->setGame(nullptr);
    controller()->gameRefresh();
    // Still the four events from before: the refresh after unregistering did not reach the scene.
    EXPECT_EQ(game.events.size(), 4u);
}

TEST_F(GameControllerTest, SolvingClearsTheActiveHint)
{
    // Two hints, because usingHint is called twice below and each call spends one.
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

// A square of four cells, not among the stored levels: the coin on (0, 0)
// powers nothing; moved down to (0, 1) it powers (0, 0) and solves it.
_Level_Data_ recordLevel()
{
    _Level_Data_ level;
    level.id = 2; // a stored level's id: playing the record must not touch level 2
    level.size = pe::Size(2, 2);
    level.cells = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    level.coins = {{0, DIRECTION_U, 0, 0, 0, 0}, {0, DIRECTION_U, 0, 0, 1, 1}};
    return level;
}

TEST_F(GameControllerTest, APlayedRecordIsPlayedOnItsOwnWithTheSolversHints)
{
    controller()->setLevelIndex(1);
    controller()->boardBuilt();
    ASSERT_TRUE(controller()->selectLevelRecord(recordLevel()));
    EXPECT_EQ(controller()->getLevelIndex(), static_cast<std::int32_t>(MoveGameModel::kPlayedRecordId));
    const _Level_Data_ played = controller()->beginBoard();
    EXPECT_EQ(played.id, MoveGameModel::kPlayedRecordId);
    ASSERT_EQ(played.coins.size(), 2u);
    EXPECT_EQ(played.coins[0].direction, DIRECTION_U);
    // One move solves it.
    ASSERT_EQ(played.hints.size(), 1u);
    EXPECT_EQ(played.hints[0].value, 0);
    EXPECT_EQ(played.hints[0].y, 1);
    EXPECT_TRUE(controller()->isLastLevel());
    controller()->boardBuilt();
    EXPECT_EQ(stored(Progress::kLastPlayedLevelKey), 1) << "the main menu's continue stays on a stored level";

    // Reading stored levels does not lose it, and level 2 is still level 2.
    EXPECT_EQ(controller()->getModel().getLevelData(2).coins[0].direction, DIRECTION_R);
    const auto recordId = static_cast<std::int32_t>(MoveGameModel::kPlayedRecordId);
    EXPECT_EQ(controller()->getModel().getLevelData(recordId).coins[0].direction, DIRECTION_U);
}

TEST_F(GameControllerTest, APlayedRecordKeepsItsOwnHintsWhenTheySolveIt)
{
    struct Case {
        const char* name;
        std::vector<GridData_> hints;
        std::size_t played; // steps of the hints it is played with
        bool replaced;      // by the solver's
    };
    const Case cases[] = {
        // Three legal steps that solve it the long way: its own are kept.
        {"a longer solution", {{1, 0, 1}, {0, 1, 0}, {1, 1, 1}}, 3, false},
        // Two legal steps that leave (1, 1) empty: the solver's one step instead.
        {"steps that leave it unsolved", {{1, 0, 1}, {0, 1, 0}}, 1, true},
        {"a step that is no move", {{1, 1, 0}}, 1, true},
    };
    for (const Case& c : cases) {
        _Level_Data_ level = recordLevel();
        level.hints = c.hints;
        ASSERT_TRUE(controller()->selectLevelRecord(level)) << c.name;
        EXPECT_EQ(controller()->beginBoard().hints.size(), c.played) << c.name;
        EXPECT_EQ(m_log.contains("do not solve it; the solver's are used"), c.replaced) << c.name;
        m_log.clear();
    }
}

TEST_F(GameControllerTest, ARecordNoBoardCanBeBuiltFromChangesNothing)
{
    controller()->setLevelIndex(3);
    _Level_Data_ level = recordLevel();
    level.coins[1].gridX = 7;
    EXPECT_FALSE(controller()->selectLevelRecord(level, [] { return static_cast<pe::Scene*>(nullptr); }));
    EXPECT_EQ(controller()->getLevelIndex(), 3);
    EXPECT_FALSE(controller()->getLeaveScene());
    EXPECT_TRUE(m_log.contains("the level record cannot be played"));
}

TEST_F(GameControllerTest, TheWayOutIsTheCallersUntilAnotherLevelIsSelected)
{
    int made = 0;
    ASSERT_TRUE(controller()->selectLevelRecord(recordLevel(), [&made] {
        ++made;
        return static_cast<pe::Scene*>(nullptr);
    }));
    ASSERT_TRUE(controller()->getLeaveScene());
    controller()->getLeaveScene()();
    EXPECT_EQ(made, 1);
    // A level that cannot be read leaves it; a level selected clears it.
    controller()->setLevelIndex(99);
    EXPECT_TRUE(controller()->getLeaveScene());
    controller()->setLevelIndex(1);
    EXPECT_FALSE(controller()->getLeaveScene());
}

TEST_F(GameControllerTest, APlayersLevelIsPlayedByItsIdOnItsOwn)
{
    const std::uint32_t id = UserLevels::getInstance().save(recordLevel()).value();
    controller()->setLevelIndex(static_cast<std::int32_t>(id));
    ASSERT_EQ(controller()->getLevelIndex(), static_cast<std::int32_t>(id));
    const _Level_Data_ played = controller()->beginBoard();
    EXPECT_EQ(played.id, id);
    EXPECT_EQ(played.hints.size(), 1u);
    EXPECT_TRUE(controller()->isLastLevel());
    controller()->boardBuilt();
    EXPECT_EQ(stored(Progress::kLastPlayedLevelKey), -1);
}

} // namespace
