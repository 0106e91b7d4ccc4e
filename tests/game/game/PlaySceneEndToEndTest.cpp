// From a fresh data directory: start, play level 1 with a hint through the
// touch path, three stars, on to level 2, quit; a second start continues at
// level 2 with the hint count as it was left.
#include "PlaySceneTestFixture.h"

#include "game/app/ApplicationManager.h"
#include "game/app/Splash.h"
#include "game/game/GameWinDialog_impl.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/ToggleButton.h"

using pe::test::PlaySceneTest;

namespace {

class PlaySceneEndToEndTest : public PlaySceneTest {
protected:
    static constexpr float kMenuEntranceSeconds = 4.0f;

    PlaySceneEndToEndTest() { m_installInSetUp = false; }

    // The application's exit path, then a new process.
    void quit()
    {
        ApplicationManager::getInstance()->exit();
        step(2.0f / kFramesPerSecond);
        becomeANewProcess();
    }
};

TEST_F(PlaySceneEndToEndTest, ASecondStartContinuesWhereThePlayerLeft)
{
    startFromSplash();
    ASSERT_EQ(hints(), 3) << "a first install";
    ASSERT_TRUE(std::filesystem::exists(m_dir.file("app.plist")));

    // The main menu's play button continues the last played level: 1.
    MainMenu_Impl* menu = nullptr;
    ASSERT_TRUE(waitFor(
        [this, &menu] {
            pe::Scene* scene = director->getRunningScene();
            menu = scene && scene->getChildrenCount() == 1 ? dynamic_cast<MainMenu_Impl*>(scene->getChildren().front())
                                                           : nullptr;
            return menu != nullptr;
        },
        3.0f));
    step(kMenuEntranceSeconds);
    tap(menu->getMenuNode()->getChildByTag(MainMenu_Impl::kPlayButtonTag));
    ASSERT_TRUE(waitFor([this] { return board() && board()->isReady(); }, 6.0f));
    EXPECT_EQ(board()->getLevelId(), 1u);
    tap(child(Game_Base::kHintButtonTag));
    answer(Game_Base::kUseHintQuestionTag, true);
    ASSERT_EQ(hints(), 2);
    ASSERT_TRUE(GameController::getInstance()->getHintActivated());

    ModalLayer* result = solveLevel();
    auto* dialog = dynamic_cast<GameWinDialog_impl*>(result);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitFor([dialog] { return dialog->isSettled(); }, 4.0f));
    int stars = 0;
    for (int tag : {GameWinDialog::kStar1Tag, GameWinDialog::kStar2Tag, GameWinDialog::kStar3Tag}) {
        pe::Node* star = dialog->getPanel()->getChildByTag(tag);
        stars += star && star->isVisible();
    }
    EXPECT_EQ(stars, 3);

    tap(dialog->getPanel()->getChildByName("NextButton"));
    ASSERT_TRUE(waitFor([this] { return board() && board()->getLevelId() == 2u && board()->isReady(); }, 5.0f));
    quit();

    startFromSplash();
    GameController* controller = GameController::getInstance();
    controller->setLevelIndex(0); // what the main menu's play button asks for
    EXPECT_EQ(controller->getLevelIndex(), 2);
    EXPECT_EQ(controller->getMaxHint(), 2) << "as left: a second start is no first install";
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey("LEVEL_STARS_1"), 3);
}

} // namespace
