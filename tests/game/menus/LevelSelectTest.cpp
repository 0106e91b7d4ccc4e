/*
 * Tests the level select dialog as a player meets it: opened from the main menu, paged, tapped,
 * and switched between the packs and the player's own levels. Most of what it shows comes from
 * stored progress and saved levels, so tests write those before they open the dialog or make
 * items. openLevels gives the dialog, and gridOf and pageButtons find its parts. What a tap
 * started is read back from GameController's level index. Some tests skip the dialog and make
 * PuzzleItems directly from small descriptions.
 */
#include "game/menus/MenuTestFixture.h"

#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "game/control/Progress.h"
#include "game/control/UserLevels.h"
#include "game/menus/FindNode.h"
#include "game/menus/GridNode.h"
#include "game/menus/LevelSelectDialog.h"
#include "game/menus/MainMenu_Impl.h"
#include "game/menus/PackMenu_Impl.h"
#include "game/menus/PuzzleItem.h"
#include "game/ui/BasicDialogBox.h"
#include "game/ui/ButtonControl.h"

#include <gtest/gtest.h>

using pe::test::MenuTest;

namespace {

class LevelSelectTest : public MenuTest {
protected:
    // The level select opened from the main menu's levels button.
    DialogBox::BasicDialogBox* openLevels()
    {
        run(MainMenu::createScene(false), 3.5f);
        auto* menu = runningLayer<MainMenu_Impl>();
        EXPECT_NE(menu, nullptr);
        // EXPECT_NE records the failure but does not return, and an ASSERT cannot be used in a
        // function that returns a value. Callers get null and assert on it themselves.
        if (!menu)
            return nullptr;
        tap(menu->getMenuNode()->getChildByTag(MainMenu_Impl::kLevelButtonTag));
        // The cast also gives null when the tap opened no dialog.
        return dynamic_cast<DialogBox::BasicDialogBox*>(menu->getChildByTag(MainMenu_Impl::kLevelSelectTag));
    }

    static GridNode* gridOf(DialogBox::BasicDialogBox* dialog) { return DialogBox::LevelSelectGrid(dialog); }

    // A level of the player's own: a row of three cells, coins at the ends.
    static std::uint32_t saveOwnLevel()
    {
        _Level_Data_ level;
        level.size = pe::Size(3, 1);
        level.cells = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
        level.coins = {{0, DIRECTION_U, 0, 0, 0, 0}, {0, DIRECTION_L, 0, 0, 2, 0}};
        // 0 stands for a failed save, so a caller can check for it before using the id.
        return UserLevels::getInstance().save(level).value_or(0);
    }

    static bool shown(const pe::Node* node)
    {
        // Visibility is inherited: a grid whose own flag is set still counts as hidden inside a
        // hidden parent. Opacity is not looked at, so a button faded to 0 counts as shown. A null
        // node yields true, as the loop has nothing to test.
        for (; node; node = node->getParent())
            if (!node->isVisible())
                return false;
        return true;
    }

    // The page buttons: the frame's children that are buttons and not the close button.
    static std::vector<ButtonControl*> pageButtons(DialogBox::BasicDialogBox* dialog)
    {
        std::vector<ButtonControl*> buttons;
        for (pe::Node* child : dialog->getDialog()->getChildren()) {
            auto* button = dynamic_cast<ButtonControl*>(child);
            // An anchor at the bottom edge is what tells the page buttons from the close button,
            // so changing anchors in the layout changes what is found here. The result is in child
            // order, not left to right, so callers compare x positions.
            if (button && button->getAnchorPoint().y == 0.0f)
                buttons.push_back(button);
        }
        return buttons;
    }
};

TEST_F(LevelSelectTest, ItOpensOnThePageOfTheLastPlayedLevel)
{
    struct Case {
        int last;
        int page;
        int firstShown;
    };
    // With 20 levels to a page, level 20 is the last on page 0 and level 21 the first on page 1;
    // level 220 is on page 10, which starts at 201. Level 221 would need page 11, so the grid
    // stays at index 0 with nothing shown, marked here by a `firstShown` of 0.
    for (const Case& c : {Case{0, 0, 1}, Case{20, 0, 1}, Case{21, 1, 21}, Case{220, 10, 201}, Case{221, 0, 0}}) {
        // Stored before the dialog is opened, because the starting page is chosen from it.
        pe::KeyValueStore::getInstance().setIntegerForKey(Progress::kLastPlayedLevelKey, c.last);
        DialogBox::BasicDialogBox* dialog = openLevels();
        ASSERT_NE(dialog, nullptr) << c.last;
        GridNode* grid = gridOf(dialog);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getMaxPages(), 11);
        EXPECT_EQ(grid->getPageIndex(), c.page) << "last played " << c.last;
        if (c.firstShown == 0) {
            EXPECT_TRUE(grid->getChildren().empty()) << "a level beyond 220 asks for a page that does not exist";
        } else {
            auto* first = dynamic_cast<PuzzleItem*>(grid->getChildren().front());
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->getLevelNo(), c.firstShown);
        }
    }
}

TEST_F(LevelSelectTest, ThePageButtonsTurnPagesAndHideAtTheEnds)
{
    DialogBox::BasicDialogBox* dialog = openLevels();
    ASSERT_NE(dialog, nullptr);
    std::vector<ButtonControl*> buttons = pageButtons(dialog);
    ASSERT_EQ(buttons.size(), 2u);
    // The button further left is the one that turns back.
    ButtonControl* previous = buttons[0]->getPositionX() < buttons[1]->getPositionX() ? buttons[0] : buttons[1];
    ButtonControl* next = previous == buttons[0] ? buttons[1] : buttons[0];
    GridNode* grid = gridOf(dialog);
    // At the ends a button is faded to opacity 0 and disabled, but stays a child of the frame, so
    // pageButtons still finds it.
    EXPECT_EQ(previous->getOpacity(), 0) << "no previous page on the first";
    EXPECT_EQ(next->getOpacity(), 255);

    tap(next);
    EXPECT_EQ(grid->getPageIndex(), 1);
    EXPECT_EQ(previous->getOpacity(), 255);
    tap(previous);
    EXPECT_EQ(grid->getPageIndex(), 0);
    EXPECT_TRUE(previous->isDisabled()) << "the previous button stays off on the first page";
    // Ten taps lead from page 0 to page 10, the last of eleven.
    for (int page = 1; page <= 10; ++page)
        tap(next, 0.4f);
    EXPECT_EQ(grid->getPageIndex(), 10);
    EXPECT_EQ(next->getOpacity(), 0);
    EXPECT_TRUE(next->isDisabled());
    EXPECT_EQ(grid->getChildrenCount(), 20u) << "the old pages have left";
}

TEST_F(LevelSelectTest, PressingAnItemSelectsItsLevel)
{
    DialogBox::BasicDialogBox* dialog = openLevels();
    ASSERT_NE(dialog, nullptr);
    GridNode* grid = gridOf(dialog);
    // Children are in reading order, so index 2 on the first page is level 3.
    auto* third = dynamic_cast<PuzzleItem*>(grid->getChildren()[2]);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getLevelNo(), 3);
    tap(third);
    // The level index is the level's number, counted from 1.
    EXPECT_EQ(GameController::getInstance()->getLevelIndex(), 3);
}

TEST_F(LevelSelectTest, LockedPacksLockTheirLevelsAndTheNextLevelIsMarked)
{
    // Solving level 1 makes level 2 the next one. It has to be stored before the items are made
    // for them to show it.
    pe::KeyValueStore::getInstance().setIntegerForKey(Progress::starsKey(1), 3);
    const std::vector<PuzzleItem*> items = getLevelItems();
    ASSERT_EQ(items.size(), 220u);
    struct Case {
        int level;
        bool locked;
        bool next;
    };
    // Level 3 is unsolved too but is not marked, since the mark goes to the first unsolved level.
    // The lock starts between 40 and 41: the first two packs of 20 are open, the third and fourth
    // are not.
    for (const Case& c : {Case{1, false, false}, Case{2, false, true}, Case{3, false, false}, Case{40, false, false},
                          Case{41, true, false}, Case{61, true, false}}) {
        // Levels count from 1, the vector from 0.
        const PuzzleItem* item = items[static_cast<std::size_t>(c.level - 1)];
        EXPECT_EQ(item->isLocked(), c.locked) << "level " << c.level;
        // The lock node has to exist on a locked item and be absent from an open one, so this
        // checks both directions.
        EXPECT_EQ(item->getChildByTag(PuzzleItem::kLockTag) != nullptr, c.locked) << "level " << c.level;
        EXPECT_EQ(item->isNext(), c.next) << "level " << c.level;
    }
}

TEST_F(LevelSelectTest, ATapOnALockedLevelSaysWhyAndStartsNothing)
{
    // Level 41 is the first of page 2, so the dialog opens with a locked item at the front.
    pe::KeyValueStore::getInstance().setIntegerForKey(Progress::kLastPlayedLevelKey, 41);
    DialogBox::BasicDialogBox* dialog = openLevels();
    ASSERT_NE(dialog, nullptr);
    GridNode* grid = gridOf(dialog);
    ASSERT_EQ(grid->getPageIndex(), 2);
    auto* first = dynamic_cast<PuzzleItem*>(grid->getChildren().front());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isLocked());
    // Scene and level index are noted before the tap, so that either one changing would show a
    // level had started.
    const pe::Scene* scene = director->getRunningScene();
    const int before = GameController::getInstance()->getLevelIndex();
    tap(first, 0.1f);
    EXPECT_EQ(GameController::getInstance()->getLevelIndex(), before) << "the locked level did not start";
    step(1.0f);
    EXPECT_EQ(director->getRunningScene(), scene) << "no play scene";
    // The line is attached to the running scene, not to the dialog or the item.
    pe::Node* line = director->getRunningScene()->getChildByTag(PuzzleItem::kLockedLineTag);
    ASSERT_NE(line, nullptr);
    bool said = false;
    for (pe::Node* child : line->getChildren())
        if (auto* label = dynamic_cast<pe::Label*>(child))
            said = label->getString() == "Solve more first";
    EXPECT_TRUE(said) << "the translated locked line";
    // The line was still up a second after the tap; two more seconds are enough for it to leave.
    step(2.0f);
    EXPECT_EQ(director->getRunningScene()->getChildByTag(PuzzleItem::kLockedLineTag), nullptr) << "it goes away";
}

TEST_F(LevelSelectTest, ThePagesPackNameAndNumberFollowThePage)
{
    DialogBox::BasicDialogBox* dialog = openLevels();
    ASSERT_NE(dialog, nullptr);
    // This label and the name label below are looked up once and read again after the page turn,
    // so the test also relies on the dialog changing their text in place instead of replacing
    // them.
    auto* page = dynamic_cast<pe::Label*>(dialog->getDialog()->getChildByName(DialogBox::kPageLabelName));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getString(), "1 / 11");
    auto* title = MenuNodes::findNamed<ButtonControl>(dialog, DialogBox::kPackTitleName);
    ASSERT_NE(title, nullptr);
    // The pack name is a child of the title button's normal node, so it is reached through the
    // button.
    auto* name = dynamic_cast<pe::Label*>(title->getNormalNode()->getChildByName("Name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Sunrise");
    std::vector<ButtonControl*> buttons = pageButtons(dialog);
    ASSERT_EQ(buttons.size(), 2u);
    // The button with the larger x turns forward.
    tap(buttons[0]->getPositionX() > buttons[1]->getPositionX() ? buttons[0] : buttons[1]);
    EXPECT_EQ(page->getString(), "2 / 11");
    EXPECT_EQ(name->getString(), "PACK_NAME_2");
    // The pack title leads to the pack menu.
    tap(title, 1.0f);
    EXPECT_NE(runningLayer<PackMenu_Impl>(), nullptr);
}

TEST_F(LevelSelectTest, ItemsShowTheStoredStars)
{
    pe::KeyValueStore::getInstance().setIntegerForKey(Progress::starsKey(2), 2);
    // Both items are made from the same description, so the stored stars are what makes them
    // differ.
    const pe::Value description = ThemeManager::getInstance()->getDict("", "PuzzleItem");
    // These items get no parent, so the RefPtrs keep them alive for the test.
    pe::RefPtr<PuzzleItem> unsolved = PuzzleItem::create(description, 1);
    pe::RefPtr<PuzzleItem> solved = PuzzleItem::create(description, 2);
    EXPECT_EQ(unsolved->getChildByTag(PuzzleItem::kStarsTag), nullptr) << "no mark on an unsolved level";
    pe::Node* stars = solved->getChildByTag(PuzzleItem::kStarsTag);
    ASSERT_NE(stars, nullptr);
    // Level 2 has two stars stored, yet there are three children: two earned and one missing.
    ASSERT_EQ(stars->getChildrenCount(), 3u) << "earned and missing stars (the fixture theme has no plate)";
}

TEST_F(LevelSelectTest, ANumberZeroLeavesAnItemUnnumbered)
{
    // A description with just a size is enough to make an item; the number 0 is kept as its level.
    pe::ValueDictionary bare;
    bare.set("Size", pe::Value("40,40"));
    pe::RefPtr<PuzzleItem> item = PuzzleItem::create(pe::Value(bare), 0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getLevelNo(), 0);
    EXPECT_EQ(item->getAnchorPoint(), (pe::Vec2{0.5f, 0.5f}));
}

TEST_F(LevelSelectTest, AnItemWithoutANumberStillStartsItsLevelAndOneWithoutACoinCannot)
{
    // The items need a running scene to be added to, since they are tapped outside the dialog.
    run(MainMenu::createScene(false), 0.1f);
    pe::ValueDictionary coinOnly;
    coinOnly.set("Size", pe::Value("40,40"));
    pe::Value components = pe::Value(pe::Value::Array{});
    pe::ValueDictionary coin;
    // The item's one component is a button, with no label for the number. The level to start comes
    // from the number given to create(), not from anything displayed.
    coin.set("Type", pe::Value("Button"));
    coin.set("Name", pe::Value("PuzzleCoin"));
    coin.set("Normal", pe::Value("face.png"));
    coin.set("Selected", pe::Value("face.png"));
    components.arrayRef().push_back(pe::Value(coin));
    coinOnly.set("Components", components);
    PuzzleItem* item = PuzzleItem::create(pe::Value(coinOnly), 2);
    ASSERT_NE(item, nullptr);
    item->setPosition(100.0f, 100.0f);
    director->getRunningScene()->addChild(item, 30);
    // Set to another level first, so that the 2 read after the tap can only have come from the
    // item.
    GameController::getInstance()->setLevelIndex(1);
    step(0.1f);
    tap(item);
    EXPECT_EQ(GameController::getInstance()->getLevelIndex(), 2);

    // Without the coin button there is nothing to take the press, so the index stays at 2 and does
    // not become 3.
    pe::ValueDictionary bare;
    bare.set("Size", pe::Value("40,40"));
    PuzzleItem* still = PuzzleItem::create(pe::Value(bare), 3);
    still->setPosition(200.0f, 100.0f);
    director->getRunningScene()->addChild(still, 30);
    step(0.1f);
    tap(still);
    EXPECT_EQ(GameController::getInstance()->getLevelIndex(), 2) << "nothing to press";
}

TEST_F(LevelSelectTest, TwentyLevelsOrFewerMakeNoPageButtons)
{
    run(MainMenu::createScene(false), 0.1f);
    auto* menu = runningLayer<MainMenu_Impl>();
    std::vector<PuzzleItem*> items = getLevelItems();
    // The list opened from the menu has all 220 levels, so the dialog is built directly here with
    // a list cut to exactly one page.
    items.resize(20);
    DialogBox::BasicDialogBox* dialog = DialogBox::LevelSelectDialog(777, menu, menu, items);
    ASSERT_NE(dialog, nullptr);
    step(1.0f);
    // With one page of pack levels the buttons are not made at all, unlike the My levels page,
    // where existing ones are faded and disabled.
    EXPECT_TRUE(pageButtons(dialog).empty());
    EXPECT_EQ(gridOf(dialog)->getMaxPages(), 1);
}

TEST_F(LevelSelectTest, MyLevelsListsThePlayersOwnWithTheirStarsAndTurnsBack)
{
    const std::uint32_t first = saveOwnLevel();
    const std::uint32_t second = saveOwnLevel();
    ASSERT_TRUE(first != 0 && second != 0);
    // Stars are stored under the level's id, while the list numbers levels by position. Giving
    // them to the second level alone shows that each item looks up its own id.
    Progress::recordStars(static_cast<int>(second), 2);
    DialogBox::BasicDialogBox* dialog = openLevels();
    ASSERT_NE(dialog, nullptr);
    auto* toggle = MenuNodes::findNamed<ButtonControl>(dialog, DialogBox::kMyLevelsButtonName);
    GridNode* mine = DialogBox::MyLevelsGrid(dialog);
    ASSERT_TRUE(toggle && mine);
    // The grid for the player's levels exists from the start and is merely hidden, so switching
    // changes visibility.
    EXPECT_FALSE(shown(mine)) << "it opens on the packs";

    tap(toggle);
    EXPECT_TRUE(shown(mine));
    EXPECT_FALSE(shown(gridOf(dialog)));
    EXPECT_FALSE(shown(MenuNodes::findNamed<ButtonControl>(dialog, DialogBox::kPackTitleName)));
    EXPECT_TRUE(shown(dialog->getDialogContent()->getChildByName(DialogBox::kMyLevelsTitleName)));
    EXPECT_FALSE(shown(dialog->getDialogContent()->getChildByName(DialogBox::kMyLevelsEmptyName)));
    ASSERT_EQ(mine->getChildrenCount(), 2u);
    auto* one = dynamic_cast<PuzzleItem*>(mine->getChildren()[0]);
    auto* two = dynamic_cast<PuzzleItem*>(mine->getChildren()[1]);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->getLevelNo(), 1) << "numbered in the list, not by id";
    EXPECT_EQ(two->getLevelNo(), 2);
    EXPECT_EQ(one->getChildByTag(PuzzleItem::kStarsTag), nullptr);
    EXPECT_NE(two->getChildByTag(PuzzleItem::kStarsTag), nullptr) << "the stars of its own id";
    // One page label serves both lists: it reads "1 / 1" here and "1 / 11" once the packs are
    // back.
    auto* page = dynamic_cast<pe::Label*>(dialog->getDialog()->getChildByName(DialogBox::kPageLabelName));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getString(), "1 / 1");
    // The buttons exist because the packs fill eleven pages; for a single page of own levels both
    // are turned off.
    for (ButtonControl* button : pageButtons(dialog)) {
        EXPECT_EQ(button->getOpacity(), 0) << "one page: nothing to turn";
        EXPECT_TRUE(button->isDisabled());
    }

    // The same button leads back, so a second tap restores the packs.
    tap(toggle);
    EXPECT_FALSE(shown(mine));
    EXPECT_TRUE(shown(gridOf(dialog)));
    EXPECT_EQ(page->getString(), "1 / 11");
}

TEST_F(LevelSelectTest, AnEmptyMyLevelsPageSaysHowToMakeOne)
{
    DialogBox::BasicDialogBox* dialog = openLevels();
    ASSERT_NE(dialog, nullptr);
    // No level is saved in this test, so the list behind the button is empty and the text takes
    // its place.
    tap(MenuNodes::findNamed<ButtonControl>(dialog, DialogBox::kMyLevelsButtonName));
    auto* text = dynamic_cast<pe::Label*>(dialog->getDialogContent()->getChildByName(DialogBox::kMyLevelsEmptyName));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(shown(text));
    EXPECT_EQ(text->getString(), "None of your own yet") << "the translated text";
    EXPECT_EQ(DialogBox::MyLevelsGrid(dialog)->getChildrenCount(), 0u);
}

TEST_F(LevelSelectTest, APlayersLevelIsPlayedFromMyLevelsAndLeavesBackToThem)
{
    const std::uint32_t id = saveOwnLevel();
    // The second argument makes the menu open the dialog on My levels by itself, so no tap on the
    // levels button is needed.
    run(MainMenu::createScene(false, DialogBox::LevelSelectPage::MyLevels), 3.5f);
    auto* menu = runningLayer<MainMenu_Impl>();
    ASSERT_NE(menu, nullptr);
    auto* dialog = dynamic_cast<DialogBox::BasicDialogBox*>(menu->getChildByTag(MainMenu_Impl::kLevelSelectTag));
    ASSERT_NE(dialog, nullptr);
    GridNode* mine = DialogBox::MyLevelsGrid(dialog);
    ASSERT_TRUE(mine && shown(mine)) << "it opens on My levels";
    ASSERT_EQ(mine->getChildrenCount(), 1u);

    tap(mine->getChildren().front());
    GameController* controller = GameController::getInstance();
    // The controller gets the level's id, not the 1 it is numbered with in the list.
    EXPECT_EQ(controller->getLevelIndex(), static_cast<std::int32_t>(id));
    ASSERT_TRUE(controller->getLeaveScene()) << "the way out leads back to My levels";
    // getLeaveScene() returns a callable, and calling that builds the scene to go back to.
    pe::Scene* back = controller->getLeaveScene()();
    ASSERT_NE(back, nullptr);
    director->replaceScene(back);
    step(1.0f);
    // The menu and dialog found earlier belong to the replaced scene, so both are looked up again
    // in the new one.
    auto* again = runningLayer<MainMenu_Impl>();
    ASSERT_NE(again, nullptr);
    auto* reopened = dynamic_cast<DialogBox::BasicDialogBox*>(again->getChildByTag(MainMenu_Impl::kLevelSelectTag));
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(shown(DialogBox::MyLevelsGrid(reopened)));
}

} // namespace
