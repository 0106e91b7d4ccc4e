// From a fresh data directory, as a player goes: the splash, the main menu,
// the level select, level 3 chosen and solved, on to level 4, back to the
// main menu through the option fan, the high-contrast theme applied, Thai
// chosen, and the exit question answered yes. A second start shows the
// chosen theme and language, and the play button continues at level 4.
#include "game/game/PlaySceneTestFixture.h"

#include "engine/io/KeyValueStore.h"
#include "game/app/ApplicationManager.h"
#include "game/app/Splash.h"
#include "game/game/GameWinDialog_impl.h"
#include "game/game/OptionDialog.h"
#include "game/menus/FindNode.h"
#include "game/menus/GridNode.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/PuzzleItem.h"
#include "game/menus/ThemeFrame.h"
#include "game/menus/ThemeSelect_impl.h"
#include "game/services/LocalizeManager_impl.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/FoldingMenu.h"

using pe::test::PlaySceneTest;

namespace {

constexpr int kContrast = 2;
constexpr unsigned kThai = 1;

class MenuEndToEndTest : public PlaySceneTest {
protected:
    MenuEndToEndTest() { m_installInSetUp = false; }

    MainMenu_Impl* menu() const
    {
        pe::Scene* scene = director->getRunningScene();
        return scene && scene->getChildrenCount() == 1 ? dynamic_cast<MainMenu_Impl*>(scene->getChildren().front())
                                                       : nullptr;
    }

    // Waits for the main menu and its entrance.
    MainMenu_Impl* waitForMenu()
    {
        if (!waitFor([this] { return menu() != nullptr; }, 6.0f))
            return nullptr;
        step(4.0f);
        return menu();
    }

    pe::Node* menuControl(int tag) const { return menu()->getMenuNode()->getChildByTag(tag); }
    pe::Node* menuDialog(int tag) const { return menu()->getChildByTag(tag); }
};

TEST_F(MenuEndToEndTest, APlayersRoundTripIsRememberedAtTheNextStart)
{
    startFromSplash();
    ASSERT_NE(waitForMenu(), nullptr);

    // The level select opens on the first page; level 3 is its third item.
    tap(menuControl(MainMenu_Impl::kLevelButtonTag));
    step(1.0f);
    auto* levels = dynamic_cast<DialogBox::BasicDialogBox*>(menuDialog(MainMenu_Impl::kLevelSelectTag));
    ASSERT_NE(levels, nullptr);
    auto* grid = dynamic_cast<GridNode*>(levels->getDialogContent());
    ASSERT_NE(grid, nullptr);
    auto* third = dynamic_cast<PuzzleItem*>(grid->getChildren().at(2));
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(third->getLevelNo(), 3);
    tap(third);
    ASSERT_TRUE(waitFor([this] { return board() && board()->isReady(); }, 6.0f));
    EXPECT_EQ(board()->getLevelId(), 3u);

    // Solved through the touch path; the result dialog's next button goes on.
    auto* result = dynamic_cast<GameWinDialog_impl*>(solveLevel());
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(waitFor([result] { return result->isSettled(); }, 4.0f));
    tap(result->getPanel()->getChildByName("NextButton"));
    ASSERT_TRUE(waitFor([this] { return board() && board()->getLevelId() == 4u && board()->isReady(); }, 6.0f));

    // The option fan's main menu item.
    tap(button(Game_Base::kOptionButtonTag));
    step(0.5f);
    auto* fan = dynamic_cast<OptionDialog*>(child(Game_Base::kOptionDialogTag));
    ASSERT_NE(fan, nullptr);
    pe::Node* curve = fan->getChildByTag(OptionDialog::kCurveTag);
    ASSERT_NE(curve, nullptr);
    tap(curve->getChildByTag(Game_Base::kOptionMainMenuItem));
    ASSERT_NE(waitForMenu(), nullptr);

    // The high-contrast theme, from the option menu's theme item.
    auto* options = dynamic_cast<FoldingMenu*>(menuControl(MainMenu_Impl::kOptionMenuTag));
    ASSERT_NE(options, nullptr);
    tap(options->getFoldingButton());
    step(0.5f);
    tap(options->getMenuItemByName("Theme"));
    step(1.5f);
    pe::Scene* scene = director->getRunningScene();
    auto* select = scene ? dynamic_cast<ThemeSelect_impl*>(scene->getChildren().front()) : nullptr;
    ASSERT_NE(select, nullptr);
    tap(select->getNextButton());
    step(0.5f);
    auto* frame = dynamic_cast<ThemeFrame*>(select->getChildByTag(kContrast));
    ASSERT_NE(frame, nullptr);
    touch(frame->convertToWorldSpace({ThemeFrame::kOuterSide * 0.5f, 8.0f}));
    ASSERT_NE(waitForMenu(), nullptr);
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(ThemeManager_impl::kCurrentThemeKey), kContrast);

    // Thai, from the language dialog; the dialog closes with its close button.
    tap(menuControl(MainMenu_Impl::kLanguageButtonTag));
    step(1.0f);
    auto* languages = dynamic_cast<DialogBox::BasicDialogBox*>(menuDialog(MainMenu_Impl::kLanguageDialogTag));
    ASSERT_NE(languages, nullptr);
    pe::Node* list = languages->getDialogContent();
    const float left = list->getContentSize().width * 0.5f - 105.0f;
    touch(list->convertToWorldSpace({left + 105.0f, 40.0f})); // the second of three cells
    EXPECT_EQ(LocalizeManager::getInstance()->getCurrentLanguge(), kThai);
    backKey();
    step(2.0f);
    ASSERT_NE(menu(), nullptr);

    // Quit through the exit question's yes.
    backKey();
    step(1.0f);
    auto* question = dynamic_cast<DialogBox::BasicDialogBox*>(menuDialog(MainMenu_Impl::kExitQuestionTag));
    ASSERT_NE(question, nullptr);
    tap(question->getDialogContent()->getChildByTag(DialogBox::BasicDialogBox::kMenuItemTagBase));
    step(1.0f);
    EXPECT_TRUE(director->isEnded());

    // A second start: a new process's view of the data directory.
    becomeANewProcess();
    startFromSplash();
    MainMenu_Impl* again = waitForMenu();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ThemeManager::getInstance()->getString("", "Name"), "High contrast");
    EXPECT_EQ(LocalizeManager::getInstance()->getCurrentLanguge(), kThai);
    tap(menuControl(MainMenu_Impl::kPlayButtonTag));
    ASSERT_TRUE(waitFor([this] { return board() && board()->isReady(); }, 6.0f));
    EXPECT_EQ(board()->getLevelId(), 4u) << "the play button continues at the last played level";
}

} // namespace
