/*
 * Checks the model behind the play scene: the coin looks it reads from the theme, the move count
 * it keeps, and the single level it caches. Most tests use the controller's own model, where each
 * counted move is passed on to the registered scene; one test builds models of its own to show
 * that they report only to their call-back. Looks are read by initialize, so a theme has to be
 * chosen before that call.
 */
#include "game/control/ControlTestFixture.h"

#include "game/control/MoveGameModel.h"
#include "game/model/rules/RulesBoard.h"

#include <optional>
#include <string>

using pe::test::ControlTest;

namespace {

class MoveGameModelTest : public ControlTest {
protected:
    MoveGameModel& model() { return GameController::getInstance()->getModel(); }
};

TEST_F(MoveGameModelTest, CoinLooksComeFromTheThemeInOrder)
{
    useTheme("coin_looks");
    model().initialize();
    ASSERT_EQ(model().getCoinPresents().size(), 4u); // the text element is skipped

    const _COIN_PRESENT_ first = model().getCoinPresent(0);
    EXPECT_EQ(first.sprite, "coin_a.png");
    EXPECT_EQ(first.color, pe::Color4B(255, 128, 0, 255));
    // The edge has four different bytes, so swapped channels or a dropped alpha would show.
    EXPECT_EQ(first.edge, pe::Color4B(0x10, 0x20, 0x30, 0x40));
    EXPECT_TRUE(first.isSetColor);
    EXPECT_EQ(first.poweredSprite, "coin_a_powered.png");

    // Empty or absent colours stay white; the flag is read from text.
    const _COIN_PRESENT_ second = model().getCoinPresent(1);
    EXPECT_EQ(second.sprite, "coin_b.png");
    EXPECT_EQ(second.color, pe::Color4B(255, 255, 255, 255));
    EXPECT_EQ(second.edge, pe::Color4B(255, 255, 255, 255));
    EXPECT_FALSE(second.isSetColor);
    EXPECT_EQ(second.poweredSprite, "") << "without the key powered coins keep the face sprite";
    EXPECT_TRUE(model().getCoinPresent(2).isSetColor);
    EXPECT_FALSE(model().getCoinPresent(3).isSetColor);
}

TEST_F(MoveGameModelTest, AnIndexOutsideTheLooksGivesTheFirst)
{
    useTheme("coin_looks");
    model().initialize();
    // With four looks the valid indices are 0 to 3, so 4 is the first one past the end and -1 the
    // one before the start.
    for (int index : {7, 4, -1})
        EXPECT_EQ(model().getCoinPresent(index).sprite, "coin_a.png") << index;
}

TEST_F(MoveGameModelTest, AThemeWithoutLooksGivesRedCoinsWithBlackEdges)
{
    useTheme("no_looks");
    // Set to something other than 0 first, because a reset would go unseen otherwise.
    model().setMoveCount(4);
    model().initialize();
    EXPECT_TRUE(model().getCoinPresents().empty());
    EXPECT_EQ(model().getMoveCount(), 4); // nothing read, nothing reset
    const _COIN_PRESENT_ look = model().getCoinPresent(2);
    EXPECT_EQ(look.sprite, "");
    EXPECT_EQ(look.color, pe::Color4B(255, 0, 0, 255));
    EXPECT_EQ(look.edge, pe::Color4B(0, 0, 0, 255));
    EXPECT_FALSE(look.isSetColor);
}

TEST_F(MoveGameModelTest, MoveCountTextStopsAt999)
{
    // Only the text is capped: 1000 moves read as "999", while the count itself goes on.
    const std::pair<int, const char*> cases[] = {{0, "0"}, {42, "42"}, {998, "998"}, {999, "999"}, {1000, "999"}};
    for (const auto& [count, text] : cases) {
        model().setMoveCount(count);
        EXPECT_EQ(model().getMoveCountText(), text) << count;
    }
}

TEST_F(MoveGameModelTest, CountingMovesRefreshesThePlayScene)
{
    pe::test::RecordingGame game;
    GameController::getInstance()->setGame(&game);
    EXPECT_EQ(model().incementMoveCount(true), 1);
    EXPECT_EQ(model().incementMoveCount(true), 2);
    // Passing false takes a move back, from 2 to 1, and still refreshes the scene, which makes
    // three events in all.
    EXPECT_EQ(model().incementMoveCount(false), 1);
    EXPECT_EQ(game.events.size(), 3u);
    for (_GAME_EVENTS_ event : game.events)
        EXPECT_EQ(event, GAME_EVENT_REFRESH);
    // The controller outlives this test and holds a plain pointer to the local game, so it must be
    // cleared before game goes away.
    GameController::getInstance()->setGame(nullptr);
}

TEST_F(MoveGameModelTest, AModelOfItsOwnTellsOnlyItsCallBack)
{
    pe::test::RecordingGame game;
    // A scene is registered on purpose, so that an event sent to it by mistake would be recorded.
    GameController::getInstance()->setGame(&game);
    MoveGameModel own;
    int refreshes = 0;
    own.setRefreshCallback([&refreshes] { ++refreshes; });
    own.incementMoveCount(true);
    own.incementMoveCount(false);
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(game.events.empty()); // the controller's scene hears nothing

    MoveGameModel silent; // no call-back: counting still works
    EXPECT_EQ(silent.incementMoveCount(true), 1);
    GameController::getInstance()->setGame(nullptr);
}

TEST_F(MoveGameModelTest, ALevelWithoutStoredHintsGetsThemAsItEntersTheCache)
{
    // Test databases store no hints at all. One move solves this level: the
    // coin at (1,1) to (0,1).
    writeLevelDatabase({{7, 0, 3, 2, "0:0,1,2;1:0,1,2", "2,0:L,R;1,1:R"}});
    // At the start (0,1) is neither lit nor covered. Moving the second coin there covers it, and
    // its R side then lights (1,1) and (2,1), while the coin at (2,0) lights the rest of the top
    // row.
    const _Level_Data_ level = model().getLevelData(7);
    ASSERT_EQ(level.id, 7u);
    ASSERT_EQ(level.hints.size(), 1u);
    std::string error;
    const std::optional<RulesLevel> rules = RulesLevel::create(level, &error);
    ASSERT_TRUE(rules) << error;
    RulesBoard board(*rules);
    // The hints are played on a separate rules board, so the test accepts any one-step solution
    // instead of fixing which one is found.
    EXPECT_TRUE(board.play(level.hints));
    EXPECT_TRUE(board.isSolved());
}

TEST_F(MoveGameModelTest, TheCachedLevelIsServedWithoutReadingTheDatabase)
{
    const _Level_Data_ first = model().getLevelData(2);
    ASSERT_EQ(first.id, 2u);
    // From here on a read of the database fails, so whatever is still served comes from the cache.
    breakLevelDatabase();

    const _Level_Data_ again = model().getLevelData(2);
    EXPECT_EQ(again.id, 2u);
    EXPECT_EQ(again.coins.size(), first.coins.size());
    EXPECT_TRUE(model().isPrepareLevelData(2));

    // A failed read leaves what the cache held.
    EXPECT_EQ(model().getLevelData(1).id, 2u);
    // After a failed read getLevelData(1) handed back level 2, so callers must compare the id or
    // ask here whether the level they want is loaded.
    EXPECT_FALSE(model().isPrepareLevelData(1));
}

TEST_F(MoveGameModelTest, ResultIsTheMovesBeyondOnePerCoin)
{
    // The result counts the coins of the cached level, so the level is loaded first. Level 1 has
    // five coins: 8 moves give 3, and 2 moves give -3.
    model().prepareLevelData(1);
    model().setMoveCount(8);
    EXPECT_EQ(model().getResult(), 3);
    model().setMoveCount(2);
    EXPECT_EQ(model().getResult(), -3);
}

} // namespace
