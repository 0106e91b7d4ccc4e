/*
 * Drives the level editor with synthetic touches, key presses and direct calls, then checks the
 * level it holds, its proof, its messages and what reaches the saved levels, the clipboard and the
 * play scene. A test opens a scene with open(), edits, and calls settle() before it relies on a
 * finished proof, since an edit drops the previous answer and saving and playing are refused until
 * a new one is there. The editor's session and UserLevels outlive a scene, so the fixture resets
 * both around each test. EditorPlayTest adds the application, which the test of the play scene
 * needs.
 */
#include "game/editor/EditorScene.h"

#include "engine/platform/Clipboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/app/ApplicationManager.h"
#include "game/board/BoardMove.h"
#include "game/control/GameController.h"
#include "game/control/MoveGameModel.h"
#include "game/control/UserLevels.h"
#include "game/game/Game.h"
#include "game/services/LocalizeManager.h"
#include "game/services/ServicePlugins.h"
#include "game/services/SocialPlugin.h"
#include "game/services/ThemeManager.h"
#include "game/ui/ButtonControl.h"
#include "support/GoldenImage.h"
#include "support/ShippedStageTest.h"

#include <gtest/gtest.h>

namespace pe::test {
namespace {

// The editor on the shipped themes and texts, driven by touches on its board
// and its keys as a player would.
class EditorSceneTest : public ShippedStageTest {
protected:
    // The resets run inside the base fixture's lifetime: after its set-up here, and before its
    // tear-down in TearDown(). A level left by an earlier test would otherwise be the starting
    // point of the next one.
    void SetUp() override
    {
        ShippedStageTest::SetUp();
        EditorScene::resetSession();
        UserLevels::getInstance().reset();
    }

    void TearDown() override
    {
        EditorScene::resetSession();
        UserLevels::getInstance().reset();
        ShippedStageTest::TearDown();
    }

    // Gives null if no scene is made or if the scene's first child is not an EditorScene, so
    // callers assert on the result before using it. A second call puts a new scene up, and the
    // caller goes on with the new pointer.
    EditorScene* open()
    {
        pe::Scene* scene = EditorScene::createScene();
        if (!scene)
            return nullptr;
        director->runWithScene(scene);
        step(0.1f);
        return dynamic_cast<EditorScene*>(scene->getChildren().at(0));
    }

    // Press and release are each followed by a frame of their own, so the scene sees them one
    // after the other. Equal points make a tap; different ones make a drag, with no move event in
    // between.
    void touch(pe::Vec2 from, pe::Vec2 to)
    {
        director->getEventDispatcher().dispatchTouchBegan(1, from);
        director->mainLoop(kFrame);
        director->getEventDispatcher().dispatchTouchEnded(1, to);
        director->mainLoop(kFrame);
    }

    // Goes through the event dispatcher, so finding the slot under the touch is tested too. Tests
    // that call editor.tapSlot() instead skip the touch and its two frames.
    void tapSlot(EditorScene& editor, int x, int y) { touch(editor.slotCentre(x, y), editor.slotCentre(x, y)); }

    // A failed ASSERT here ends this helper but not the calling test, which goes on without the
    // press.
    void pressKey(EditorScene& editor, int tag)
    {
        auto* key = dynamic_cast<ButtonControl*>(findByTag(&editor, tag));
        ASSERT_NE(key, nullptr) << "key " << tag;
        const pe::Size size = key->getContentSize();
        // The centre is worked out in the key's own space and converted, because touches are
        // dispatched in world coordinates.
        const pe::Vec2 at = key->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
        touch(at, at);
    }

    // Searches depth first, checking a child before its descendants, and returns the first match.
    // The starting node's own tag is not looked at, and null means that no descendant carries the
    // tag.
    static pe::Node* findByTag(pe::Node* node, int tag)
    {
        for (pe::Node* child : node->getChildren()) {
            if (child->getTag() == tag)
                return child;
            if (pe::Node* found = findByTag(child, tag))
                return found;
        }
        return nullptr;
    }

    // The proof for the level as it stands, shown.
    void settle(EditorScene& editor)
    {
        // The wait comes first, so that the frame after it is run with the proof already finished.
        editor.waitForProof();
        director->mainLoop(kFrame);
    }

    // Turns one direction bit into the tag of its key by its place in the table, not by its value:
    // DIRECTION_R stands at index 3, which gives kFirstDirectionTag + 3. A combination such as R |
    // DL equals no entry and gives -1.
    static int directionKey(std::uint32_t bit)
    {
        // The keys stand as the compass from up-left, clockwise.
        const std::uint32_t order[] = {DIRECTION_UL, DIRECTION_U, DIRECTION_UR, DIRECTION_R,
                                       DIRECTION_DR, DIRECTION_D, DIRECTION_DL, DIRECTION_L};
        for (int i = 0; i < 8; ++i)
            if (order[i] == bit)
                return EditorScene::kFirstDirectionTag + i;
        return -1;
    }
};

TEST_F(EditorSceneTest, TapsDrawALevelAndTheProofFollowsEveryChange)
{
    EditorScene* editor = open();
    ASSERT_NE(editor, nullptr);
    editor->resize(3, 1);
    // A coin on the middle cell, a force-turn coin on the right end turned
    // to point left: the inert force-turn fixture, drawn with taps.
    tapSlot(*editor, 1, 0);
    // A tool's key tag is the first tool tag plus the tool's enum value, so the keys must keep the
    // order of the enum.
    pressKey(*editor, EditorScene::kFirstToolTag + static_cast<int>(EditorScene::Tool::ForceTurn));
    tapSlot(*editor, 2, 0);
    // A new coin points right, and a direction key toggles its own bit. R is therefore pressed to
    // clear that bit before L sets the other; L alone would leave R | L.
    pressKey(*editor, directionKey(DIRECTION_R));
    pressKey(*editor, directionKey(DIRECTION_L));
    const _Level_Data_& level = editor->getLevel().level();
    ASSERT_EQ(level.coins.size(), 2u);
    EXPECT_EQ(level.coins[0].type, EditorLevel::kOrdinaryCoin);
    EXPECT_EQ(level.coins[1].type, EditorLevel::kForceTurnCoin);
    EXPECT_EQ(level.coins[1].direction, static_cast<std::uint32_t>(DIRECTION_L));
    EXPECT_EQ(editor->getSelectedCoin(), 1);

    settle(*editor);
    ASSERT_TRUE(editor->getProof().has_value());
    EXPECT_EQ(editor->getProof()->verdict, ProofAnswer::Verdict::Solvable);
    // One move is enough: from column 0 the ordinary coin's line to the right covers the rest of
    // the row. The force-turn coin's line back to the left then adds no cell, which is why it
    // counts as inert.
    EXPECT_EQ(editor->getProof()->fewest, 1);
    EXPECT_EQ(editor->getProof()->inertForceTurnCoins, 1);
    const std::string shown = editor->proofText();
    EXPECT_NE(shown.find("Fewest moves 1"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Fixed coins that do nothing: 1"), std::string::npos) << shown;

    // An edit: the answer above no longer holds, and is not shown, not even
    // for a frame.
    editor->tapSlot(0, 0);
    EXPECT_FALSE(editor->getProof().has_value());
    EXPECT_EQ(editor->proofText(), "Proving…");
    settle(*editor);
    ASSERT_TRUE(editor->getProof().has_value());
    EXPECT_EQ(editor->getProof()->verdict, ProofAnswer::Verdict::Solvable)
        << "three coins on three cells: solved at the start";
    EXPECT_EQ(editor->getProof()->fewest, 0);
    EXPECT_NE(editor->proofText().find("Solved at the start"), std::string::npos) << editor->proofText();
}

// The editor at rest in both themes: a hexagonal board with a hole, an
// ordinary coin with a diagonal, the chosen force-turn coin, and the proof.
// Regenerate after an intended change of the screen or the themes:
//   PELMORA_UPDATE_GOLDEN=1 build-test/tests/pelmora_game_tests --gtest_filter='EditorSceneTest.Golden*'
// and look at tests/golden/editor_*.png before committing them.
TEST_F(EditorSceneTest, GoldenPicturesInBothThemes)
{
    for (const auto& [theme, name] : {std::pair{1, "editor_classic"}, std::pair{2, "editor_contrast"}}) {
        // Without this reset the second theme would start from the level drawn for the first one.
        EditorScene::resetSession();
        // The theme is set before open(), so the scene is built under it.
        ThemeManager::getInstance()->setCurrentTheme(theme);
        EditorScene* editor = open();
        ASSERT_NE(editor, nullptr) << name;
        editor->setBoardType(EditorLevel::kHexagonal);
        editor->resize(4, 3);
        editor->chooseTool(EditorScene::Tool::Hole);
        editor->tapSlot(3, 2);
        editor->chooseTool(EditorScene::Tool::Coin);
        editor->tapSlot(0, 0);
        // Acts on the selected coin, which is the one just placed. It already points right, so it
        // ends up with R and DR.
        editor->toggleDirection(DIRECTION_DR);
        editor->chooseTool(EditorScene::Tool::ForceTurn);
        editor->tapSlot(2, 1);
        settle(*editor);
        // Gives running animations time to end, so that the picture shows the screen at rest.
        step(0.5f);
        EXPECT_TRUE(pe::golden::matchesGolden(picture(), name)) << name;
        pe::AutoreleasePool::instance().drain();
    }
}

// The slots used here reach (4, 4), so the board a fresh session starts with must be at least 5 x
// 5.
TEST_F(EditorSceneTest, ToolsHolesMovesAndErasing)
{
    EditorScene* editor = open();
    ASSERT_NE(editor, nullptr);
    tapSlot(*editor, 0, 0);
    ASSERT_EQ(editor->getLevel().coinAt(0, 0), 0);
    // A drag moves a coin whatever the tool.
    touch(editor->slotCentre(0, 0), editor->slotCentre(3, 2));
    // coinAt() gives the coin's index in the level's list, so 0 means that the same coin has
    // moved, not that the cell is empty.
    EXPECT_EQ(editor->getLevel().coinAt(3, 2), 0);
    // Move: pick the coin, then the cell.
    pressKey(*editor, EditorScene::kFirstToolTag + static_cast<int>(EditorScene::Tool::Move));
    tapSlot(*editor, 3, 2);
    tapSlot(*editor, 4, 4);
    EXPECT_EQ(editor->getLevel().coinAt(4, 4), 0);
    // A hole is still a slot that can be tapped back into a cell.
    pressKey(*editor, EditorScene::kFirstToolTag + static_cast<int>(EditorScene::Tool::Hole));
    tapSlot(*editor, 1, 1);
    EXPECT_FALSE(editor->getLevel().isCell(1, 1));
    tapSlot(*editor, 1, 1);
    EXPECT_TRUE(editor->getLevel().isCell(1, 1));
    pressKey(*editor, EditorScene::kFirstToolTag + static_cast<int>(EditorScene::Tool::Erase));
    tapSlot(*editor, 4, 4);
    EXPECT_TRUE(editor->getLevel().level().coins.empty());
    // Erasing the selected coin must also clear the selection, for which -1 stands; a kept index
    // would point into an empty list.
    EXPECT_EQ(editor->getSelectedCoin(), -1);
}

TEST_F(EditorSceneTest, AHexagonalBoardOffersOnlyItsSixDirections)
{
    EditorScene* editor = open();
    ASSERT_NE(editor, nullptr);
    pressKey(*editor, EditorScene::kTypeKeyTag);
    EXPECT_EQ(editor->getLevel().boardType(), EditorLevel::kHexagonal);
    ASSERT_NE(editor->getBoard(), nullptr);
    EXPECT_TRUE(editor->getBoard()->isHexBoard());
    // The two vertical keys are hidden, not removed: findByTag() still has to find them, as its
    // result is used without a null check.
    EXPECT_FALSE(findByTag(editor, directionKey(DIRECTION_U))->isVisible());
    EXPECT_FALSE(findByTag(editor, directionKey(DIRECTION_D))->isVisible());
    EXPECT_TRUE(findByTag(editor, directionKey(DIRECTION_UR))->isVisible());
    tapSlot(*editor, 2, 2);
    pressKey(*editor, directionKey(DIRECTION_DL));
    // The new coin's default R stays set and DL is added to it.
    EXPECT_EQ(editor->getLevel().level().coins[0].direction, static_cast<std::uint32_t>(DIRECTION_R | DIRECTION_DL));
}

TEST_F(EditorSceneTest, TheSessionOutlivesTheScene)
{
    EditorScene* editor = open();
    ASSERT_NE(editor, nullptr);
    editor->resize(6, 7);
    tapSlot(*editor, 5, 6);
    // The proof has to finish in the first scene, because the second one is expected to have it
    // without a settle() of its own.
    settle(*editor);
    const std::uint64_t revision = editor->getLevel().revision();
    EditorScene* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getLevel().revision(), revision);
    EXPECT_EQ(again->getLevel().columns(), 6);
    EXPECT_EQ(again->getLevel().coinAt(5, 6), 0);
    EXPECT_EQ(again->getSelectedCoin(), 0);
    ASSERT_TRUE(again->getProof().has_value()) << "the answer for this revision comes back with the session";
    // A single coin pointing right can cover no more than one of the seven rows, so no move solves
    // this board.
    EXPECT_EQ(again->getProof()->verdict, ProofAnswer::Verdict::Unsolvable);
}

TEST_F(EditorSceneTest, KeysReachTheSlotsAndTheFocusStaysOnAnEditedSlot)
{
    EditorScene* editor = open();
    ASSERT_NE(editor, nullptr);
    pe::EventDispatcher& events = director->getEventDispatcher();
    // Sends a full press and release and then runs one frame, so that the focus has moved before
    // the next key arrives.
    const auto key = [&](pe::KeyCode code) {
        events.dispatchKeyPressed(code);
        events.dispatchKeyReleased(code);
        director->mainLoop(kFrame);
    };
    // From the top-left key down through the tools to the board's first
    // row, and Enter places a coin there; the focus is still on that slot,
    // so the next arrow goes on from it.
    key(pe::KeyCode::Down);
    key(pe::KeyCode::Down);
    key(pe::KeyCode::Down);
    key(pe::KeyCode::Enter);
    ASSERT_EQ(editor->getLevel().level().coins.size(), 1u);
    // Taken as a copy, so that it still holds the first coin's values after the second Enter has
    // added to the list.
    const _Coin_Data_ first = editor->getLevel().level().coins[0];
    EXPECT_EQ(first.gridY, 0u);
    key(pe::KeyCode::Right);
    key(pe::KeyCode::Enter);
    ASSERT_EQ(editor->getLevel().level().coins.size(), 2u);
    // The column where the focus enters the board is left open; what matters is that the second
    // coin lands one column to the right of the first.
    EXPECT_EQ(editor->getLevel().level().coins[1].gridX, first.gridX + 1);
    EXPECT_EQ(editor->getLevel().level().coins[1].gridY, 0u);
}

// The editor inside the application as at start-up, so that it can open
// the play scene.
class EditorPlayTest : public EditorSceneTest {
protected:
    void SetUp() override
    {
        EditorSceneTest::SetUp();
        ApplicationManager::getInstance();
    }

    void TearDown() override
    {
        // The listener is taken off before the application exits, so that no social callback can
        // reach it during or after the exit.
        ServicePlugins::social().setListener(nullptr);
        ApplicationManager::getInstance()->exit();
        EditorSceneTest::TearDown();
    }
};

TEST_F(EditorPlayTest, TryingALevelPlaysItWithTheProofsSolutionAsItsHints)
{
    EditorScene* editor = open();
    ASSERT_NE(editor, nullptr);
    editor->resize(3, 1);
    // The coin points right from the right end of a three-cell row, so the solution is the single
    // move to the left end.
    editor->tapSlot(2, 0);
    EXPECT_FALSE(editor->tryLevel()) << "not proved yet";
    settle(*editor);
    ASSERT_TRUE(editor->tryLevel());
    GameController* controller = GameController::getInstance();
    EXPECT_EQ(controller->getLevelIndex(), static_cast<std::int32_t>(MoveGameModel::kPlayedRecordId));
    const _Level_Data_ played = controller->getModel().getLevelData(controller->getLevelIndex());
    ASSERT_EQ(played.hints.size(), editor->getProof()->steps.size());
    EXPECT_EQ(played.hints[0].x, 0);
    // The played level keeps the coin on its starting cell; the solution is added as hints and is
    // not applied to the board.
    EXPECT_EQ(played.coins[0].gridX, 2u);
    // The play scene's way out makes the editor again, on this session.
    ASSERT_TRUE(controller->getLeaveScene());
    // The first pair of brackets fetches the stored function and the second calls it. The scene it
    // makes is only inspected, never run.
    pe::Scene* back = controller->getLeaveScene()();
    ASSERT_NE(back, nullptr);
    auto* again = dynamic_cast<EditorScene*>(back->getChildren().at(0));
    ASSERT_NE(again, nullptr);
    // The first editor is read before the step below, by the end of which the play scene is the
    // running one.
    EXPECT_EQ(again->getLevel().revision(), editor->getLevel().revision());
    step(1.0f);
    EXPECT_EQ(director->getRunningScene()->getName(), Game::kSceneName);
}

TEST_F(EditorSceneTest, OnlyAProvedLevelIsSavedAndSavingAgainReplacesIt)
{
    EditorScene* editor = open();
    ASSERT_NE(editor, nullptr);
    editor->resize(3, 1);
    editor->tapSlot(1, 0);
    EXPECT_FALSE(editor->saveLevel()) << "not proved yet";
    EXPECT_EQ(editor->statusText(), "Wait for the proof to finish");
    settle(*editor);
    ASSERT_TRUE(editor->saveLevel());
    ASSERT_EQ(UserLevels::getInstance().list().size(), 1u);
    // Copied, because the second save replaces this entry and its id is compared afterwards.
    const _Level_Data_ first = UserLevels::getInstance().list().front();
    EXPECT_EQ(first.hints.size(), 1u) << "the proof's solution goes with it";
    EXPECT_EQ(editor->statusText(), "Saved in My levels as level 1");

    editor->chooseTool(EditorScene::Tool::Move);
    editor->tapSlot(1, 0);
    editor->tapSlot(2, 0);
    // Moving the coin is an edit like any other, so the level needs a new proof before it can be
    // saved again.
    settle(*editor);
    ASSERT_TRUE(editor->saveLevel());
    ASSERT_EQ(UserLevels::getInstance().list().size(), 1u) << "the same entry";
    EXPECT_EQ(UserLevels::getInstance().list().front().id, first.id);
    EXPECT_EQ(UserLevels::getInstance().list().front().coins[0].gridX, 2u);

    // An unsolvable level is neither saved nor played.
    editor->toggleDirection(DIRECTION_R);
    editor->toggleDirection(DIRECTION_U);
    settle(*editor);
    ASSERT_EQ(editor->getProof()->verdict, ProofAnswer::Verdict::Unsolvable);
    EXPECT_FALSE(editor->saveLevel());
    EXPECT_FALSE(editor->tryLevel());
    EXPECT_EQ(editor->statusText(), "Only a level proved solvable can be played");
    // The refused save must leave the stored entry as it was, with the coin still pointing right.
    EXPECT_EQ(UserLevels::getInstance().list().front().coins[0].direction, static_cast<std::uint32_t>(DIRECTION_R));
}

TEST_F(EditorSceneTest, ACopiedCodeReadsBackAndABadOneChangesNothing)
{
    EditorScene* editor = open();
    ASSERT_NE(editor, nullptr);
    editor->setBoardType(EditorLevel::kHexagonal);
    editor->resize(4, 3);
    editor->chooseTool(EditorScene::Tool::Hole);
    editor->tapSlot(3, 2);
    editor->chooseTool(EditorScene::Tool::ForceTurn);
    editor->tapSlot(1, 1);
    editor->toggleDirection(DIRECTION_UL);
    // A copy is needed here: level() follows the editor, and the resize below changes it.
    const _Level_Data_ drawn = editor->getLevel().level();
    editor->copyCode();
    EXPECT_EQ(editor->statusText(), "The code is on the clipboard");
    EXPECT_FALSE(editor->codeText().empty());

    // Makes the level differ from the copied one, so that the checks after the paste cannot pass
    // on a level that was never replaced.
    editor->resize(2, 2);
    editor->pasteCode();
    EXPECT_EQ(editor->statusText(), "Level read from the code");
    const _Level_Data_& read = editor->getLevel().level();
    EXPECT_EQ(read.type, drawn.type);
    EXPECT_EQ(read.size.width, drawn.size.width);
    EXPECT_EQ(read.cells.size(), drawn.cells.size());
    ASSERT_EQ(read.coins.size(), 1u);
    EXPECT_EQ(read.coins[0].type, EditorLevel::kForceTurnCoin);
    EXPECT_EQ(read.coins[0].direction, static_cast<std::uint32_t>(DIRECTION_R | DIRECTION_UL));

    // A code with a letter changed fails its checksum: the player is told,
    // and the level stays.
    std::string code = pe::Clipboard::lastText();
    // Writes A, or B where an A already stands, so the letter changes whatever it was. A fixed
    // letter might match the old one and leave the code valid.
    code[code.size() / 2] = code[code.size() / 2] == 'A' ? 'B' : 'A';
    const std::uint64_t revision = editor->getLevel().revision();
    EXPECT_FALSE(editor->readCode(code));
    EXPECT_FALSE(editor->statusText().empty());
    EXPECT_NE(editor->statusText(), "Level read from the code");
    EXPECT_EQ(editor->statusText().find("LEVEL_CODE_"), std::string::npos) << "the message, not its key";
    // An unchanged revision shows that the level was not touched at all, which comparing a few of
    // its fields would not.
    EXPECT_EQ(editor->getLevel().revision(), revision);
    EXPECT_FALSE(editor->readCode("not a code"));
    EXPECT_EQ(editor->getLevel().revision(), revision);
}

} // namespace
} // namespace pe::test
