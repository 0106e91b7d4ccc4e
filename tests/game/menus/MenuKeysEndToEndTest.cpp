// The whole game with keys only, as a player at a keyboard goes: every
// screen and dialog the touch walk visits is reached with the arrows and
// Enter and left with Enter or the back key. No touch is made.
#include "game/game/PlaySceneTestFixture.h"

#include "engine/io/KeyValueStore.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"
#include "game/game/GameWinDialog_impl.h"
#include "game/game/OptionDialog.h"
#include "game/menus/FindNode.h"
#include "game/menus/GridNode.h"
#include "game/menus/LevelSelectDialog.h"
#include "game/menus/LocaleNode.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/PuzzleItem.h"
#include "game/menus/ThemeFrame.h"
#include "game/menus/ThemeSelect_impl.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ComponnetsNode.h"
#include "game/ui/FoldingMenu.h"

using pe::test::PlaySceneTest;

namespace {

constexpr int kContrast = 2;
constexpr unsigned kThai = 1;

class MenuKeysEndToEndTest : public PlaySceneTest {
protected:
    MenuKeysEndToEndTest() { m_installInSetUp = false; }

    MainMenu_Impl* menu() const
    {
        pe::Scene* scene = director->getRunningScene();
        return scene && scene->getChildrenCount() == 1 ? dynamic_cast<MainMenu_Impl*>(scene->getChildren().front())
                                                       : nullptr;
    }
    MainMenu_Impl* waitForMenu()
    {
        if (!waitFor([this] { return menu() != nullptr; }, 6.0f))
            return nullptr;
        step(4.0f);
        return menu();
    }
    pe::Node* menuControl(int tag) const { return menu()->getMenuNode()->getChildByTag(tag); }
    template <class Dialog = DialogBox::BasicDialogBox>
    Dialog* menuDialog(int tag) const
    {
        return menu() ? dynamic_cast<Dialog*>(menu()->getChildByTag(tag)) : nullptr;
    }
    // The page buttons sit below the level select's frame: previous at its
    // lower left, next at its lower right.
    static ButtonControl* pageButton(DialogBox::BasicDialogBox* dialog, bool next)
    {
        for (pe::Node* child : dialog->getDialog()->getChildren()) {
            auto* button = dynamic_cast<ButtonControl*>(child);
            if (button && button->getAnchorPoint() == pe::Vec2{next ? 1.0f : 0.0f, 0.0f})
                return button;
        }
        return nullptr;
    }
};

TEST_F(MenuKeysEndToEndTest, EveryScreenIsReachedAndLeftWithKeysOnly)
{
    startFromSplash();
    ASSERT_NE(waitForMenu(), nullptr);
    pe::EventDispatcher& events = director->getEventDispatcher();

    // The level select, its second page and back to the first, closed with
    // the back key.
    ASSERT_TRUE(pressWithKeys(menu()->getKeyFocus(), menuControl(MainMenu_Impl::kLevelButtonTag)));
    step(1.0f);
    auto* levels = menuDialog(MainMenu_Impl::kLevelSelectTag);
    ASSERT_NE(levels, nullptr) << "the levels button, pressed with Enter";
    auto* grid = DialogBox::LevelSelectGrid(levels);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(pressWithKeys(levels->getKeyFocus(), pageButton(levels, true)));
    step(1.0f);
    EXPECT_EQ(grid->getPageIndex(), 1);
    ASSERT_TRUE(pressWithKeys(levels->getKeyFocus(), pageButton(levels, false)));
    step(1.0f);
    EXPECT_EQ(grid->getPageIndex(), 0);
    backKey();
    step(1.0f);
    EXPECT_EQ(menuDialog(MainMenu_Impl::kLevelSelectTag), nullptr) << "the back key closes it";

    // Level 3 from the level select, solved with the board's cursor; next.
    ASSERT_TRUE(pressWithKeys(menu()->getKeyFocus(), menuControl(MainMenu_Impl::kLevelButtonTag)));
    step(1.0f);
    levels = menuDialog(MainMenu_Impl::kLevelSelectTag);
    ASSERT_NE(levels, nullptr);
    grid = DialogBox::LevelSelectGrid(levels);
    auto* third = dynamic_cast<PuzzleItem*>(grid->getChildren().at(2));
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(pressWithKeys(levels->getKeyFocus(), MenuNodes::findNamed<ButtonControl>(third, "PuzzleCoin")));
    ASSERT_TRUE(waitFor([this] { return board() && board()->isReady(); }, 6.0f));
    EXPECT_EQ(board()->getLevelId(), 3u);
    auto* result = dynamic_cast<GameWinDialog_impl*>(solveLevelWithKeys());
    ASSERT_NE(result, nullptr) << "solved with keys";
    ASSERT_TRUE(waitFor([result] { return result->isSettled(); }, 4.0f));
    ASSERT_TRUE(pressWithKeys(result->getKeyFocus(), result->getPanel()->getChildByName("NextButton")));
    ASSERT_TRUE(waitFor([this] { return board() && board()->getLevelId() == 4u && board()->isReady(); }, 6.0f));

    // A hint question opened with H and answered no with the back key; the
    // option fan from the back key, its main menu item chosen with keys.
    key(pe::KeyCode::H);
    ASSERT_NE(question(Game_Base::kUseHintQuestionTag), nullptr);
    backKey();
    ASSERT_TRUE(waitFor([this] { return child(Game_Base::kUseHintQuestionTag) == nullptr; }, 2.0f));
    ASSERT_TRUE(waitFor([this] { return board()->isReady(); }, 2.0f));
    backKey();
    step(0.5f);
    auto* fan = dynamic_cast<OptionDialog*>(child(Game_Base::kOptionDialogTag));
    ASSERT_NE(fan, nullptr) << "the back key opens the option fan";
    pe::Node* curve = fan->getChildByTag(OptionDialog::kCurveTag);
    ASSERT_NE(curve, nullptr);
    ASSERT_TRUE(pressWithKeys(fan->getKeyFocus(), curve->getChildByTag(Game_Base::kOptionMainMenuItem)));
    ASSERT_NE(waitForMenu(), nullptr);

    // The tutorial from the option menu: Enter turns its page, the back key closes it.
    auto* options = dynamic_cast<FoldingMenu*>(menuControl(MainMenu_Impl::kOptionMenuTag));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(pressWithKeys(menu()->getKeyFocus(), options->getFoldingButton()));
    step(0.5f);
    ASSERT_TRUE(pressWithKeys(menu()->getKeyFocus(), options->getMenuItemByName("Tutorial")));
    step(1.0f);
    auto* tutorial = menuDialog(MainMenu_Impl::kTutorialTag);
    ASSERT_NE(tutorial, nullptr);
    key(pe::KeyCode::Enter);
    step(1.0f);
    backKey();
    step(1.5f);
    EXPECT_EQ(menuDialog(MainMenu_Impl::kTutorialTag), nullptr) << "the tutorial closed";

    // The theme select: the next arrow, then the high-contrast frame's check.
    options = dynamic_cast<FoldingMenu*>(menuControl(MainMenu_Impl::kOptionMenuTag));
    if (options->isFolded()) {
        ASSERT_TRUE(pressWithKeys(menu()->getKeyFocus(), options->getFoldingButton()));
        step(0.5f);
    }
    ASSERT_TRUE(pressWithKeys(menu()->getKeyFocus(), options->getMenuItemByName("Theme")));
    step(1.5f);
    pe::Scene* scene = director->getRunningScene();
    auto* select = scene ? dynamic_cast<ThemeSelect_impl*>(scene->getChildren().front()) : nullptr;
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(pressWithKeys(select->getKeyFocus(), select->getNextButton()));
    step(0.5f);
    auto* frame = dynamic_cast<ThemeFrame*>(select->getChildByTag(kContrast));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    ButtonControl* check = nullptr;
    std::function<void(pe::Node*)> findCheck = [&](pe::Node* node) {
        for (pe::Node* child : node->getChildren()) {
            if (auto* button = dynamic_cast<ButtonControl*>(child))
                check = button;
            else
                findCheck(child);
        }
    };
    findCheck(frame);
    ASSERT_TRUE(pressWithKeys(select->getKeyFocus(), check));
    ASSERT_NE(waitForMenu(), nullptr);
    EXPECT_EQ(pe::KeyValueStore::getInstance().getIntegerForKey(ThemeManager_impl::kCurrentThemeKey), kContrast);

    // Thai from the language dialog's strip; the back key closes it.
    ASSERT_TRUE(pressWithKeys(menu()->getKeyFocus(), menuControl(MainMenu_Impl::kLanguageButtonTag)));
    step(1.0f);
    auto* languages = menuDialog(MainMenu_Impl::kLanguageDialogTag);
    ASSERT_NE(languages, nullptr);
    auto* list = dynamic_cast<LocaleNode*>(languages->getDialogContent());
    ASSERT_NE(list, nullptr);
    pe::TableViewCell* thai = nullptr;
    for (std::size_t i = 0; i < list->getTableView()->getNumberOfCells(); ++i)
        if (pe::TableViewCell* cell = list->getTableView()->cellAtIndex(i); cell && cell->getTag() == int(kThai))
            thai = cell;
    ASSERT_NE(thai, nullptr);
    ASSERT_TRUE(pressWithKeys(languages->getKeyFocus(), thai));
    EXPECT_EQ(LocalizeManager::getInstance()->getCurrentLanguge(), kThai);
    // The strip is built again for the new language; the next key finds the
    // focus on its cell, and past the strip's right end it scrolls to the
    // last language.
    key(pe::KeyCode::Down);
    const auto* again = dynamic_cast<const pe::TableViewCell*>(languages->getKeyFocus().getFocused());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTag(), int(kThai));
    // Three languages show at a time: the arrows scroll the strip to reach
    // the last one and back to the first.
    const auto focusedIndex = [&] {
        const auto* cell = dynamic_cast<const pe::TableViewCell*>(languages->getKeyFocus().getFocused());
        return cell ? cell->getIdx() : -1;
    };
    const auto lastIndex = static_cast<std::ptrdiff_t>(list->getTableView()->getNumberOfCells()) - 1;
    ASSERT_GT(lastIndex, 2);
    for (std::ptrdiff_t i = again->getIdx(); i < lastIndex; ++i)
        key(pe::KeyCode::Right);
    EXPECT_EQ(focusedIndex(), lastIndex);
    for (std::ptrdiff_t i = 0; i < lastIndex; ++i)
        key(pe::KeyCode::Left);
    EXPECT_EQ(focusedIndex(), 0);
    backKey();
    step(2.0f);
    ASSERT_NE(menu(), nullptr);

    // The pack menu (this build has no sign-in button: no social network),
    // left with the back key.
    ASSERT_TRUE(waitForMenu());
    ASSERT_TRUE(pressWithKeys(menu()->getKeyFocus(), menuControl(MainMenu_Impl::kPackButtonTag)));
    ASSERT_TRUE(waitFor(
        [this] { return director->getRunningScene() && director->getRunningScene()->getName() == "PackMenu"; }, 3.0f));
    step(1.0f);
    backKey();
    ASSERT_NE(waitForMenu(), nullptr) << "the back key leaves the pack menu";

    // The play button, and back out through the option fan's back key; then
    // the exit question, answered yes with keys.
    ASSERT_TRUE(pressWithKeys(menu()->getKeyFocus(), menuControl(MainMenu_Impl::kPlayButtonTag)));
    // The first Play of a fresh install shows the tutorial first; the back key closes it and play starts.
    step(1.0f);
    ASSERT_NE(menuDialog(MainMenu_Impl::kFirstPlayTutorialTag), nullptr);
    backKey();
    ASSERT_TRUE(waitFor([this] { return board() && board()->isReady(); }, 8.0f));
    backKey();
    step(0.5f);
    fan = dynamic_cast<OptionDialog*>(child(Game_Base::kOptionDialogTag));
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(pressWithKeys(fan->getKeyFocus(), fan->getChildByTag(OptionDialog::kBackItemTag)));
    EXPECT_TRUE(waitFor([this] { return child(Game_Base::kOptionDialogTag) == nullptr; }, 2.0f));
    ASSERT_TRUE(waitFor([this] { return board()->isReady(); }, 2.0f));
    backKey();
    step(0.5f);
    fan = dynamic_cast<OptionDialog*>(child(Game_Base::kOptionDialogTag));
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(
        pressWithKeys(fan->getKeyFocus(),
                      fan->getChildByTag(OptionDialog::kCurveTag)->getChildByTag(Game_Base::kOptionMainMenuItem)));
    ASSERT_NE(waitForMenu(), nullptr);
    backKey();
    step(1.0f);
    auto* exit = menuDialog(MainMenu_Impl::kExitQuestionTag);
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(pressWithKeys(exit->getKeyFocus(),
                              exit->getDialogContent()->getChildByTag(DialogBox::BasicDialogBox::kMenuItemTagBase)));
    step(1.0f);
    EXPECT_TRUE(director->isEnded());
    EXPECT_TRUE(events.isKeyInputActive()) << "no touch was made on the way";
}

} // namespace
